#pragma once
// Shared by the entity classes' script registrations. Scripts hold handles to entities
// that the entity manager deletes (EntityHandle.h): a stale one fails its conversion, and
// every bound operation still refuses a null object, so a stale reference is a script error
// rather than a crash.

#include "Quarnel/Scene/Entity.h"
#include "Quarnel/Scene/EntityHandle.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Quarnel {
namespace ScriptSupport {

inline void RequireLive(const PelfroFramework::CEntity* entity)
{
    if (!PelfroFramework::CEntity::IsLiveAddress(entity))
        throw std::runtime_error("the entity no longer exists");
}

// Live<&Class::Method>::Call: the method as a free function of the object, checked first.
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

} // namespace ScriptSupport
} // namespace Quarnel
