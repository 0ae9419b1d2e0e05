#pragma once
// The key-frame effector that scripts and compositions use: a start delay (the first
// update after it has run out advances the clock by the whole frame time) and a life-time
// window outside which the target is hidden. While g_insideComposition is set (a
// composition element updating or rewinding its effector) the window switches the target
// element's active flag; otherwise the target entity's visible flag. Main thread only.

#include "Quarnel/Scene/AnimationEffector.h"

namespace Quarnel {

// Set by composition elements while they update or rewind their effector.
extern bool g_insideComposition;

class CAnimationEffectorEx : public PelfroFramework::CAnimationEffector
{
public:
    void Update(float elapsed) override;

    // The delay is set even without a parent; the start needs one. The keys' start values
    // apply at once, the life-time window only when the delay has run out.
    void PlayAt(float delay);
    // Shown only while from <= time <= to; the length is raised to `to`.
    void SetLifeTime(float from, float to);
    // The base operations, then the life-time window.
    void SetToStart();
    void SetToFinish();
    void ApplyLifeTime();

    bool IsDelayActive() const { return m_delayActive; }
    float GetDelay() const { return m_delay; }
    bool IsLifeTimeActive() const { return m_lifeTimeActive; }
    float GetLifeFrom() const { return m_lifeFrom; }
    float GetLifeTo() const { return m_lifeTo; }

private:
    bool m_delayActive = false;
    bool m_lifeTimeActive = false;
    float m_delay = 0.0f;
    float m_lifeFrom = 0.0f;
    float m_lifeTo = 0.0f;
};

} // namespace Quarnel
