/*
 * Exposes the slider to Lua by adding one class and one factory function to the script host's
 * state. No constructor is registered, so scripts make a slider through CreateSlider. The slider's
 * own methods are bound through the Live wrapper, while GetNumbersAnimation needs the Lua state
 * and so has a function of its own.
 */
#include "Quarnel/GUI/SliderScript.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/Slider.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using Quarnel::CGUIControl;
using Quarnel::CSlider;
using Quarnel::ScriptSupport::Live;

CSlider* CreateSlider()
{
    return Quarnel::ScriptSupport::CreateManaged<CSlider>("CreateSlider");
}

// The slider's own animation, as a handle: a new texture replaces it, and the slider may go.
luabind::object GetNumbersAnimation(CSlider* self, lua_State* L)
{
    // The getter is passed instead of a pointer read now, because SetNumbersTexture can replace
    // the animation. luabind supplies L itself; scripts pass only the slider.
    return Quarnel::ScriptSupport::OwnedByEntity<Quarnel::CAnimation>(
        L, self, [](CSlider* slider) { return slider->GetNumbersAnimation(); });
}

} // namespace

bool RegisterSliderScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // luabind looks up the base while registering the class, so CGUIControl has to be registered
    // earlier.
    module(L)[class_<CSlider, CGUIControl>("Slider")
                  .def("GetValue", &Live<&CSlider::GetValue>::Call)
                  .def("SetValue", &Live<&CSlider::SetValue>::Call)
                  .def("GetKnobSize", &Live<&CSlider::GetKnobSize>::Call)
                  .def("SetKnobSize", &Live<&CSlider::SetKnobSize>::Call)
                  .def("IsContinuous", &Live<&CSlider::IsContinuous>::Call)
                  .def("SetContinuous", &Live<&CSlider::SetContinuous>::Call)
                  .def("IsDragging", &Live<&CSlider::IsDragging>::Call)
                  .def("SetBackgroundTexture", &Live<&CSlider::SetBackgroundTexture>::Call)
                  .def("SetFillTexture", &Live<&CSlider::SetFillTexture>::Call)
                  .def("SetKnobTexture", &Live<&CSlider::SetKnobTexture>::Call)
                  .def("SetNumbersTexture", &Live<&CSlider::SetNumbersTexture>::Call)
                  .def("GetNumbersAnimation", &GetNumbersAnimation),
              def("CreateSlider", &CreateSlider)];
    return true;
}
