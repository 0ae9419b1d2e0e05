#pragma once
// Script class "SpriteEntity": the plain sprite entity, base "CEntity", with no constructor
// and no methods of its own (scripts reach its entity operations). Part of the global game
// API, which declares it in its module.

#include <luabind/scope.hpp>

luabind::scope SpriteEntityScriptClass();
