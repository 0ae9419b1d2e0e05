#pragma once
// Script class "Slider" (base "GUIControl") and the factory "CreateSlider".

bool RegisterSliderScriptApi();
