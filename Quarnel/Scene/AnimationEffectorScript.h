#pragma once
// Script classes "PelfroAnimationEffector" (the key-frame effector, no base) and
// "AnimationEffector" (the effector with delay and life-time window, base
// "PelfroAnimationEffector"). Scripts hold plain references; a reference to an effector
// that is gone raises a script error.

bool RegisterAnimationEffectorScriptApi();
