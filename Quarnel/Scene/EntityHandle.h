#pragma once
// What a script holds for an entity: its address and its serial. Every entity pointer
// handed to Lua becomes one (the converter below), and every conversion back checks both,
// so a reference kept after the entity was deleted is the script error "the entity no
// longer exists", also when a new entity now lives at the same address.
//
// luabind's own metamethods (__eq, __tostring) also reach the object, outside any place a
// C++ exception may leave: there a stale handle gives null, and only the converter, which
// runs inside luabind's call, raises the error.

#include "Quarnel/Scene/Entity.h"

#include <luabind/detail/policy.hpp>

#include <cstdint>
#include <stdexcept>

namespace Quarnel {
namespace ScriptSupport {

template <typename T> class EntityHandle
{
public:
    // Also the holder Lua keeps for an entity its script constructor makes: the entity
    // manager owns it, so collecting the script value deletes nothing.
    explicit EntityHandle(T* entity = nullptr) : m_entity(entity), m_serial(entity ? entity->GetSerial() : 0) {}

    // Null once the entity is gone (and for an empty handle).
    T* Get() const { return m_entity && PelfroFramework::CEntity::IsLive(m_entity, m_serial) ? m_entity : nullptr; }

private:
    T* m_entity;
    uint64_t m_serial;
};

// luabind reaches the object through this at every conversion from Lua.
template <typename T> T* get_pointer(const EntityHandle<T>& handle)
{
    return handle.Get();
}

} // namespace ScriptSupport
} // namespace Quarnel

namespace luabind {

// Entity pointers go to Lua as handles; from Lua a stale one is an error (luabind turns the
// exception into a Lua error of the call), nil stays null.
template <class T> struct default_converter<T*, PelfroFramework::EnableIfScriptEntity<T>> : detail::pointer_converter
{
    using detail::pointer_converter::apply;

    T* apply(lua_State* L, detail::by_pointer<T>, int index)
    {
        T* entity = detail::pointer_converter::apply(L, detail::by_pointer<T>(), index);
        if (!entity && !lua_isnil(L, index))
            throw std::runtime_error("the entity no longer exists");
        return entity;
    }

    void apply(lua_State* L, T* entity)
    {
        if (!entity) {
            lua_pushnil(L);
            return;
        }
        detail::make_instance(L, Quarnel::ScriptSupport::EntityHandle<T>(entity));
    }
};

// luabind's push and object(L, value) convert the pointer as a const value.
template <class T>
struct default_converter<T* const, PelfroFramework::EnableIfScriptEntity<T>>
    : default_converter<T*, PelfroFramework::EnableIfScriptEntity<T>>
{
};

} // namespace luabind
