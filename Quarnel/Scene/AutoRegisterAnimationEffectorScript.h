#pragma once
// Script class "AutoRegAnimationEffector" (base "AnimationEffector") with a script
// constructor, and the function "CreateAnimationEffector". Either way the effector belongs
// to the entity manager (its constructor registers it): the script object only refers to
// it, and a reference to one the manager has deleted raises a script error.

bool RegisterAutoRegAnimationEffectorScriptApi();
