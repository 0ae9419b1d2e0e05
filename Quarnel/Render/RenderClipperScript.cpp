/*
 * Exposes the clipper's three setters to Lua as one class, each through a free function that takes
 * the clipper by reference. Registration needs the script host's Lua state, and a class bound with
 * this one as its base has to be registered after it.
 */
#include "Quarnel/Render/RenderClipperScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Render/RenderClipper.h"

#include <luabind/luabind.hpp>

namespace {

// Through the virtual slots, so classes that override them are reached.
void SetClippingRect(Quarnel::CRenderClipper& clipper, float x, float y, float w, float h)
{
    clipper.SetClippingRect(x, y, w, h);
}

void ResetClippingRect(Quarnel::CRenderClipper& clipper)
{
    clipper.ResetClippingRect();
}

void AssignClippingRect(Quarnel::CRenderClipper& clipper, const Quarnel::CRenderClipper& other)
{
    // The base version copies the other's state at this moment; later changes to the other do not
    // follow.
    clipper.AssignClippingRect(other);
}

} // namespace

bool RegisterRenderClipperScriptClass()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(L)[luabind::class_<Quarnel::CRenderClipper>("CRenderClipper")
                           .def("SetClippingRect", &SetClippingRect)
                           .def("ResetClippingRect", &ResetClippingRect)
                           .def("AssignClippingRect", &AssignClippingRect)];
    return true;
}
