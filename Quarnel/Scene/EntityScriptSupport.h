#pragma once
// Shared by the entity classes' script registrations. Scripts hold plain references to
// entities that the entity manager deletes; every bound operation first checks that the
// entity still lives, so a stale reference is a script error rather than a crash.

#include "Quarnel/Scene/Entity.h"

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

// A colour string: "0x" and hexadecimal digits (either case), else a decimal number.
inline uint32_t ColorFromText(const std::string& text)
{
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return static_cast<uint32_t>(std::strtoul(text.c_str() + 2, nullptr, 16));
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

} // namespace ScriptSupport
} // namespace Quarnel
