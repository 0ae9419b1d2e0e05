#pragma once
// What a script holds for a timer: its address and its serial. Every timer pointer handed to
// Lua becomes one (the converter below), and every conversion back checks both, so a timer
// kept after its owner deleted it is a script error, also when a new timer now lives at the
// same address. As for entities, luabind's own metamethods get null for a stale handle and
// only the converter, inside luabind's call, raises the error.

#include "Quarnel/Core/Timer/Timer.h"

#include <luabind/detail/policy.hpp>

#include <cstdint>
#include <stdexcept>

namespace Quarnel {

class TimerHandle
{
public:
    explicit TimerHandle(Timer* timer) : m_timer(timer), m_serial(timer->GetSerial()) {}

    // Null once the timer is gone.
    Timer* Get() const { return Timer::IsLive(m_timer, m_serial) ? m_timer : nullptr; }

private:
    Timer* m_timer;
    uint64_t m_serial;
};

inline Timer* get_pointer(const TimerHandle& handle)
{
    return handle.Get();
}

} // namespace Quarnel

namespace luabind {

template <> struct default_converter<Quarnel::Timer*, void> : detail::pointer_converter
{
    using detail::pointer_converter::apply;

    void apply(lua_State* L, Quarnel::Timer* timer)
    {
        if (!timer) {
            lua_pushnil(L);
            return;
        }
        detail::make_instance(L, Quarnel::TimerHandle(timer));
    }

    Quarnel::Timer* apply(lua_State* L, detail::by_pointer<Quarnel::Timer>, int index)
    {
        Quarnel::Timer* timer = detail::pointer_converter::apply(L, detail::by_pointer<Quarnel::Timer>(), index);
        if (!timer && !lua_isnil(L, index))
            throw std::runtime_error("the timer no longer exists");
        return timer;
    }
};

// luabind's push and object(L, value) convert the pointer as a const value.
template <> struct default_converter<Quarnel::Timer* const, void> : default_converter<Quarnel::Timer*, void>
{
};

} // namespace luabind
