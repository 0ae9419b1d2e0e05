#pragma once
// Script class "AnimEntity" (base "CEntity", constructor without arguments: the object
// belongs to its script object) and the function "CreateAnimationEntity", whose entity
// belongs to the entity manager.

bool RegisterAnimExEntityScriptApi();
