#pragma once
// How Lua holds an entity its script constructor makes: the entity manager owns every such
// entity, so collecting the script value deletes nothing.

namespace Quarnel {

template <class T> struct CManagerOwned
{
    explicit CManagerOwned(T* object = nullptr) : entity(object) {}
    T* entity;
};

template <class T> T* get_pointer(const CManagerOwned<T>& held)
{
    return held.entity;
}

} // namespace Quarnel
