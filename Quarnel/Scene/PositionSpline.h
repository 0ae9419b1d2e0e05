#pragma once
// Position keys along a cubic Bezier curve: steps + 1 evenly spaced points from p0 to p3
// (controls c1 and c2) set on an effector's X and Y tracks from start to start + duration.

class hgeVector;

namespace PelfroFramework {
class CAnimationEffector;
}

namespace Quarnel {

void MakePositionKeysBySpline(PelfroFramework::CAnimationEffector* effector, const hgeVector& p0, const hgeVector& c1,
                              const hgeVector& p3, const hgeVector& c2, unsigned steps, float duration, float start);

} // namespace Quarnel
