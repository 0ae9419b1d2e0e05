#pragma once
// How Lua holds an entity its script constructor makes: the entity manager owns every such
// entity, so collecting the script value deletes nothing. The entity may be deleted while
// Lua still holds it (a script destroyed it, or its screen went): the holder keeps the
// serial and gives null from then on, so no conversion reaches the freed object.

#include "Quarnel/Scene/Entity.h"

#include <cstdint>

namespace Quarnel {

template <class T> struct CManagerOwned
{
    explicit CManagerOwned(T* object = nullptr) : entity(object), serial(object ? object->GetSerial() : 0) {}
    T* Get() const { return PelfroFramework::CEntity::IsLive(entity, serial) ? entity : nullptr; }
    T* entity;
    uint64_t serial;
};

template <class T> T* get_pointer(const CManagerOwned<T>& held)
{
    return held.Get();
}

} // namespace Quarnel
