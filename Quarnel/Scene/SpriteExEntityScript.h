#pragma once
// Script class "Sprite" (base "CEntity", constructor without arguments: the object belongs
// to its script object) and the function "CreateSpriteEntity", whose sprite entity belongs
// to the entity manager.

bool RegisterSpriteExEntityScriptApi();
