/*
 * Samples a cubic Bezier curve and stores each point as an X key and a Y key at the same time.
 */
#include "Quarnel/Scene/PositionSpline.h"

#include "Kit/hgeVector.h"
#include "Quarnel/Scene/AnimationEffector.h"

namespace Quarnel {

void MakePositionKeysBySpline(PelfroFramework::CAnimationEffector* effector, const hgeVector& p0, const hgeVector& c1,
                              const hgeVector& p3, const hgeVector& c2, unsigned steps, float duration, float start)
{
    if (!effector)
        return;
    // t accumulates in single precision, so the last point lands near, not exactly on, 1.
    const float step = steps ? 1.0f / static_cast<float>(steps) : 0.0f;
    float t = 0.0f;
    // Counting by i fixes the number of keys whatever t rounds to. With 4 steps, duration 2 and
    // start 1, the times are 1, 1.5, 2, 2.5 and 3.
    for (unsigned i = 0; i <= steps; ++i, t += step) {
        const float u = 1.0f - t;
        const float x = u * u * u * p0.x + 3 * t * u * u * c1.x + 3 * t * t * u * c2.x + t * t * t * p3.x;
        const float y = u * u * u * p0.y + 3 * t * u * u * c1.y + 3 * t * t * u * c2.y + t * t * t * p3.y;
        const float time = t * duration + start;
        effector->SetKey(PelfroFramework::kKeyX, time, x);
        effector->SetKey(PelfroFramework::kKeyY, time, y);
    }
}

} // namespace Quarnel
