#pragma once
// Shared by the entity classes' script registrations. Scripts hold handles to entities
// that the entity manager deletes (EntityHandle.h): a stale one fails its conversion, and
// every bound operation still refuses a null object, so a stale reference is a script error
// rather than a crash.

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ObjectHandle.h"
#include "Quarnel/Scene/Entity.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "Quarnel/Scene/EntityManager.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quarnel {
namespace ScriptSupport {

inline void RequireLive(const PelfroFramework::CEntity* entity)
{
    if (!PelfroFramework::CEntity::IsLiveAddress(entity))
        throw std::runtime_error("the entity no longer exists");
}

// A null argument is allowed; anything else must live.
inline void RequireLiveOrNull(const PelfroFramework::CEntity* entity)
{
    if (entity)
        RequireLive(entity);
}

// An object the entity owns or draws with (its sprite, its particle system), as a handle
// for Lua: alive while the entity lives and still gives that same object through get; nil
// when it gives none now.
template <class T, class E, class Getter> luabind::object OwnedByEntity(lua_State* L, E* owner, Getter get)
{
    RequireLive(owner);
    T* object = get(owner);
    const EntityHandle<E> handle(owner);
    return HandleObject<T>(L, [handle, object, get]() -> T* {
        E* live = handle.Get();
        return object && live && PelfroFramework::CEntity::IsLiveAddress(live) && get(live) == object ? object
                                                                                                      : nullptr;
    });
}

// "AttachTo" for a script class Self: both entities checked, a null parent ignored.
template <typename Self> void AttachTo(Self* self, PelfroFramework::CEntity* parent)
{
    RequireLive(self);
    RequireLiveOrNull(parent);
    self->PelfroFramework::CEntity::AttachTo(parent);
}

// A new T put into the engine's entity manager, which owns it from then on and calls its
// creation hook; null (nothing made) without a manager.
template <typename T, typename... Args> T* CreateRegistered(Args&&... args)
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    CEntityManager* manager = engine ? engine->GetEntityManager() : nullptr;
    if (!manager)
        return nullptr;
    T* entity = new T(std::forward<Args>(args)...); // owned by the entity manager
    manager->AddEntity(entity);
    return entity;
}

// The script factories' common step: CreateRegistered, and a script error when there is no
// manager.
template <typename T, typename... Args> T* CreateManaged(const char* factoryName, Args&&... args)
{
    if (T* entity = CreateRegistered<T>(std::forward<Args>(args)...))
        return entity;
    throw std::runtime_error(std::string(factoryName) + ": no entity manager");
}

// Live<&Class::Method>::Call: the method as a free function of the object, checked first.
// A virtual method is reached through the object's own class.
template <auto Method> struct Live;

template <typename C, typename R, typename... A, R (C::*Method)(A...)> struct Live<Method>
{
    static R Call(C* self, A... args)
    {
        RequireLive(self);
        return (self->*Method)(args...);
    }
};

template <typename C, typename R, typename... A, R (C::*Method)(A...) const> struct Live<Method>
{
    static R Call(const C* self, A... args)
    {
        RequireLive(self);
        return (self->*Method)(args...);
    }
};

// LiveOn<Self, &Base::Method>::Call: the same with the object typed as Self, for script
// classes that do not name the method's class among their bases.
template <typename Self, auto Method> struct LiveOn;

template <typename Self, typename C, typename R, typename... A, R (C::*Method)(A...)> struct LiveOn<Self, Method>
{
    static R Call(Self* self, A... args)
    {
        RequireLive(self);
        return (self->*Method)(args...);
    }
};

template <typename Self, typename C, typename R, typename... A, R (C::*Method)(A...) const> struct LiveOn<Self, Method>
{
    static R Call(const Self* self, A... args)
    {
        RequireLive(self);
        return (self->*Method)(args...);
    }
};

} // namespace ScriptSupport
} // namespace Quarnel
