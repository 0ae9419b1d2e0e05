#pragma once
// Key frames on seven tracks of the parent entity (EAnimationKeyType: x, y, angle,
// opacity, uniform scale, scale x, scale y), linear or stepped per track, played forwards
// or backwards (mode bit 1), once, looping (bit 4) or ping-pong (bit 8, which wins over
// loop). A new effector is stopped; Play needs a parent. At the end of a run that does not
// turn back the effector stops at its end values and stays attached, or destroys itself
// with destroy-on-end. A track moves at most one key per update, however long the update.
// Main thread only.

#include "Quarnel/Scene/Effector.h"

#include <utility>
#include <vector>

namespace PelfroFramework {

enum EAnimationKeyType
{
    kKeyX = 1,
    kKeyY = 2,
    kKeyAngle = 3,
    kKeyOpacity = 4,
    kKeyScale = 5,
    kKeyScaleX = 6,
    kKeyScaleY = 7,
};

enum EAnimationEffectorMode
{
    kEffectorBackwards = 1,
    kEffectorLoop = 4,
    kEffectorPingPong = 8,
};

class CAnimationEffector : public CEffector
{
public:
    static const int kTrackCount = 7;

    // Stopped until played.
    CAnimationEffector();

    void Update(float elapsed) override;

    // Replaces a key at the same time, appends (keys stay unsorted until PrepareKeys) and
    // raises the length to the time. A track outside 1..7 is ignored.
    void SetKey(int track, float time, float value);
    void EraseKeyAt(int track, float time);
    void EraseAllKeys();
    // Sorts every track by time and cuts keys before time 0, with a key interpolated at 0.
    void PrepareKeys();
    void SetToStart();
    void SetToFinish();
    void Play();
    void Resume();

    void SetCurrentTime(float time) { m_time = time; }
    float GetCurrentTime() const { return m_time; }
    void SetAnimationTime(float length) { m_length = length; }
    float GetAnimationTime() const { return m_length; }
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    bool IsSmoothMode(int track) const;
    void SetSmoothMode(int track, bool smooth);
    bool IsDestroysOnEnd() const { return m_destroyOnEnd; }
    void SetDestroysOnEnd(bool destroy) { m_destroyOnEnd = destroy; }

    // Tests: a track's keys (time, value) and its current index.
    const std::vector<std::pair<float, float>>& GetKeys(int track) const;
    int GetKeyIndex(int track) const;

private:
    struct STrack
    {
        std::vector<std::pair<float, float>> keys;
        int index = -1;
        bool smooth = true;
    };

    STrack* Track(int track);
    // Applies a value of track 0..6 (an index into m_tracks) to the parent.
    void Apply(int track, float value);
    void StepForwards();
    void StepBackwards();
    // Every track with keys applies its last (or first) value.
    void ApplyEndValues(bool last);
    // The end of a run that does not turn: the last (or first) values, stopped.
    void EndRun(bool atLength);

    STrack m_tracks[kTrackCount];
    float m_length = 0.0f;
    float m_time = 0.0f;
    int m_mode = 2;
    bool m_destroyOnEnd = false;
};

} // namespace PelfroFramework
