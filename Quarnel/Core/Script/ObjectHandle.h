#pragma once
// What a script holds for an object that neither Lua nor the entity manager owns outright: a
// sprite of an entity, a task of a level, a player of the game manager. The handle keeps a
// resolver that finds the object again at every use: the same object while its owner keeps
// it, null from the moment the owner has freed it. A class named in HandleClass.h never
// reaches Lua as a plain pointer or reference (that does not build); it goes as a handle
// (PushHandle) or by value, as a copy Lua owns, and every conversion back from Lua refuses
// a handle whose object is gone with the script error "the object no longer exists".
//
// As for entities, luabind's own metamethods (__eq, __tostring) see null for a dead handle;
// only the converters below, inside luabind's call, raise the error. Main thread only.

extern "C" {
#include <lua.h>
}

#include "Quarnel/Core/Script/HandleClass.h"

#include <luabind/detail/policy.hpp>
#include <luabind/object.hpp>

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Quarnel {
namespace ScriptSupport {

template <class T> class ObjectHandle
{
public:
    // Gives the object, always the same one, or null once it is gone (and null from then on).
    using Resolver = std::function<T*()>;

    explicit ObjectHandle(Resolver resolve) : m_resolve(std::move(resolve)) {}

    T* Get() const { return m_resolve ? m_resolve() : nullptr; }

private:
    Resolver m_resolve;
};

// luabind reaches the object through this at every conversion from Lua.
template <class T> T* get_pointer(const ObjectHandle<T>& handle)
{
    return handle.Get();
}

// Pushes a handle over the resolver's object, or nil when there is none now.
template <class T> void PushHandle(lua_State* L, typename ObjectHandle<T>::Resolver resolve)
{
    if (!resolve || !resolve()) {
        lua_pushnil(L);
        return;
    }
    luabind::detail::make_instance(L, ObjectHandle<T>(std::move(resolve)));
}

// The same as a Lua value.
template <class T> luabind::object HandleObject(lua_State* L, typename ObjectHandle<T>::Resolver resolve)
{
    PushHandle<T>(L, std::move(resolve));
    luabind::object object(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return object;
}

// A handle not made yet, for ScriptHost::SetGlobal: luabind makes it inside the host's
// boundary, where a class that is not registered is a reported error, not an escape.
template <class T> struct SHandleToMake
{
    typename ObjectHandle<T>::Resolver resolve;
};

[[noreturn]] inline void ThrowGone()
{
    throw std::runtime_error("the object no longer exists");
}

// Raw pushes of handle classes do not build: this is false for every type it is asked about.
template <class T> constexpr bool kRawPushOfHandleClass = !sizeof(T*);

} // namespace ScriptSupport
} // namespace Quarnel

namespace luabind {

// From Lua: nil stays null, a dead handle is an error.
template <class T>
struct default_converter<T*, Quarnel::ScriptSupport::EnableIfHandleClass<T>>
    : std::conditional_t<std::is_const_v<T>, detail::const_pointer_converter, detail::pointer_converter>
{
    using Base = std::conditional_t<std::is_const_v<T>, detail::const_pointer_converter, detail::pointer_converter>;
    using Tag =
        std::conditional_t<std::is_const_v<T>, detail::by_const_pointer<std::remove_const_t<T>>, detail::by_pointer<T>>;

    T* apply(lua_State* L, Tag tag, int index)
    {
        T* object = Base::apply(L, tag, index);
        if (!object && !lua_isnil(L, index))
            Quarnel::ScriptSupport::ThrowGone();
        return object;
    }

    template <class U> void apply(lua_State*, U*)
    {
        static_assert(Quarnel::ScriptSupport::kRawPushOfHandleClass<U>,
                      "hand Lua this object as a handle (PushHandle) or by value");
    }
};

template <class T>
struct default_converter<T* const, Quarnel::ScriptSupport::EnableIfHandleClass<T>> : default_converter<T*>
{
};

template <class T>
struct default_converter<T&, Quarnel::ScriptSupport::EnableIfHandleClass<T>>
    : std::conditional_t<std::is_const_v<T>, detail::const_ref_converter, detail::ref_converter>
{
    using Base = std::conditional_t<std::is_const_v<T>, detail::const_ref_converter, detail::ref_converter>;
    using Tag = std::conditional_t<std::is_const_v<T>, detail::by_const_reference<std::remove_const_t<T>>,
                                   detail::by_reference<T>>;

    template <class Match> int match(lua_State* L, Match tag, int index)
    {
        // A dead handle still matches, so that the call reaches apply and fails there.
        return Base::match(L, tag, index);
    }

    T& apply(lua_State* L, Tag tag, int index)
    {
        if (!this->result)
            Quarnel::ScriptSupport::ThrowGone();
        return Base::apply(L, tag, index);
    }

    template <class U> void apply(lua_State*, U&)
    {
        static_assert(Quarnel::ScriptSupport::kRawPushOfHandleClass<U>,
                      "hand Lua this object as a handle (PushHandle) or by value");
    }
};

// By value: a copy of the live object; pushing a value gives Lua its own copy.
template <class T> struct default_converter<T, Quarnel::ScriptSupport::EnableIfHandleClass<T>> : detail::value_converter
{
    template <class U> U apply(lua_State* L, detail::by_value<U> tag, int index)
    {
        if (!this->result)
            Quarnel::ScriptSupport::ThrowGone();
        return detail::value_converter::apply(L, tag, index);
    }

    template <class U> void apply(lua_State* L, const U& value) { detail::value_converter::apply(L, value); }
};

template <class T> struct default_converter<Quarnel::ScriptSupport::SHandleToMake<T>, void>
{
    void apply(lua_State* L, const Quarnel::ScriptSupport::SHandleToMake<T>& value)
    {
        Quarnel::ScriptSupport::PushHandle<T>(L, value.resolve);
    }
};

template <class T>
struct default_converter<const Quarnel::ScriptSupport::SHandleToMake<T>, void>
    : default_converter<Quarnel::ScriptSupport::SHandleToMake<T>, void>
{
};

} // namespace luabind
