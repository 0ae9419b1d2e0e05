#pragma once
// Script classes "spr" (hgeSprite), "Animation" (hgeAnimation, base "spr") and
// "CAnimation" (Quarnel::CAnimation, base "Animation"), and the free functions
// "CreateAnimationByTextureName", "CloneAnimation", "SetSpriteColor" and
// "GetSpriteColorStr". Colours as strings are "0x" and eight hexadecimal digits.
// Animations the two factories make belong to the Lua object that receives them.

bool RegisterAnimationScriptClasses();
