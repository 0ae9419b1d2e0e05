#pragma once
// Script classes "spr" (hgeSprite): "SetFlip", "GetColor"; and the free functions
// "SetSpriteColor" (sprite, colour string) and "GetSpriteColorStr" (sprite), colours
// written as "0x" and eight hexadecimal digits.

bool RegisterAnimationScriptClasses();
