#pragma once
// The game object a point falls on: among the listed objects that still live, are visible,
// not fully transparent and not ignored by name, the one with the highest screen z whose
// current animation frame has an opaque texel at the point; the first listed among equals.
// Null when none is, or without a kit. Main thread only.

#include <set>
#include <string>
#include <vector>

namespace Quarnel {

class CGameObjectBase;

CGameObjectBase* TopObjectAt(float x, float y, const std::vector<CGameObjectBase*>& objects,
                             const std::set<std::string>& ignored);

} // namespace Quarnel
