#pragma once
// Which classes Lua holds only through handles (ObjectHandle.h), and the declarations of their
// converters: a file that converts such a class for Lua without ObjectHandle.h does not build,
// so no file hands one out as a plain pointer by accident. A class above this layer names
// itself in its own header (a specialisation of IsHandleClass there).

#include <type_traits>

class hgeSprite;
class hgeAnimation;
class hgeParticleSystem;
struct hgeParticleSystemInfo;

namespace Quarnel {

namespace ScriptSupport {

template <class T> struct IsHandleClass : std::false_type
{
};
template <> struct IsHandleClass<hgeSprite> : std::true_type
{
};
template <> struct IsHandleClass<hgeAnimation> : std::true_type
{
};
template <> struct IsHandleClass<hgeParticleSystem> : std::true_type
{
};
template <> struct IsHandleClass<hgeParticleSystemInfo> : std::true_type
{
};

template <class T> using EnableIfHandleClass = std::enable_if_t<IsHandleClass<std::remove_cv_t<T>>::value>;

} // namespace ScriptSupport
} // namespace Quarnel

namespace luabind {
template <class T, class Enable> struct default_converter;
template <class T> struct default_converter<T*, Quarnel::ScriptSupport::EnableIfHandleClass<T>>;
template <class T> struct default_converter<T* const, Quarnel::ScriptSupport::EnableIfHandleClass<T>>;
template <class T> struct default_converter<T&, Quarnel::ScriptSupport::EnableIfHandleClass<T>>;
template <class T> struct default_converter<T, Quarnel::ScriptSupport::EnableIfHandleClass<T>>;
} // namespace luabind
