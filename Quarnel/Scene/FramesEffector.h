#pragma once
// Steps the animation of a game object (its parent, an IAnimationHolder) frame by frame
// along time-to-frame keys: between two keys the frames advance evenly over the keys'
// interval. The mode decides what happens at the ends (see the table in FramesEffector.cpp).
// A stop, natural or by the mode, leaves "playing"; Play starts again. The animation is
// read from the parent at every use, never kept. Main thread only.

#include "Quarnel/Scene/Effector.h"

#include <map>

class hgeAnimation;

namespace Quarnel {

class CFramesEffector : public PelfroFramework::CEffector
{
public:
    void Update(float elapsed) override;

    virtual void SetMode(int mode);
    // One frame per time: a time set twice keeps the last frame.
    virtual void SetKey(float time, int frame);
    // False without keys, parent or animation; true when playing already.
    virtual bool Play();

    // Attaches to the object, stops its animation's own playing and shows the frame the
    // mode starts from. A parent that holds no animation gives nothing to step.
    void AttachToGameObject(PelfroFramework::CEntity* object);

    bool IsPlaying() const { return m_playing; }
    int GetMode() const { return m_mode; }
    // The parent's animation now, or null.
    hgeAnimation* GetTarget() const;

private:
    typedef std::map<float, int> KeyMap;

    void ShowStartFrame(hgeAnimation* target) const;
    // Frame step and step time towards the current key from the previous one.
    void SetSegment(KeyMap::const_iterator from, KeyMap::const_iterator to);
    // Leaves playing and pauses the entity.
    void Finish();

    KeyMap m_keys;
    KeyMap::const_iterator m_current;
    int m_mode = 0;
    float m_time = -1.0f;
    bool m_restartPending = false;
    bool m_playing = false;
    float m_stepTime = 0.0f;
    int m_direction = 1;
    int m_frameStep = 0;
};

} // namespace Quarnel
