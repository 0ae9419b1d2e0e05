#pragma once
// Script class "CRenderClipper" (no base): "SetClippingRect", "ResetClippingRect",
// "AssignClippingRect", each through the virtual slot.

bool RegisterRenderClipperScriptClass();
