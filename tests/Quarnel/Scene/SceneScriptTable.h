#pragma once
// The script modules of the scene tests, in the documented order, with the geometry classes
// of the global game API and the render layer's classes the scene's classes use. The script
// host is made once per test program, so every scene script test installs this one table.

#include "Kit/hgeRect.h"
#include "Kit/hgeVector.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Render/AnimationScript.h"
#include "Quarnel/Render/RenderClipperScript.h"
#include "Quarnel/Scene/SceneScriptModules.h"

#include <luabind/luabind.hpp>

inline bool RegisterSceneTestGeometry()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<hgeVector>("Vector").def_readwrite("x", &hgeVector::x).def_readwrite("y", &hgeVector::y),
              class_<hgeRect>("Rect")
                  .def(constructor<float, float, float, float>())
                  .def_readwrite("x1", &hgeRect::x1)
                  .def_readwrite("y1", &hgeRect::y1)
                  .def_readwrite("x2", &hgeRect::x2)
                  .def_readwrite("y2", &hgeRect::y2)];
    return true;
}

inline const std::vector<SScriptModule>& SceneTestScriptModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back({{"Vector", "Rect"}, {}, &RegisterSceneTestGeometry});
        table.push_back({{"spr", "Animation", "CAnimation"}, {}, &RegisterAnimationScriptClasses});
        table.push_back({{"CRenderClipper"}, {}, &RegisterRenderClipperScriptClass});
        table.push_back(EntityScriptModule());
        table.push_back(SpriteExEntityScriptModule());
        table.push_back(CompositionElementScriptModule());
        table.push_back(CompositionSequenceScriptModule());
        table.push_back(MouseHolderScriptModule());
        table.push_back(AnimationEffectorScriptModule());
        table.push_back(AutoRegAnimationEffectorScriptModule());
        table.push_back(FramesEffectorScriptModule());
        table.push_back(AnimExEntityScriptModule());
        return table;
    }();
    return modules;
}
