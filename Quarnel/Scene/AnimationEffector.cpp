/*
 * Moves properties of the parent entity along key frames. Play sorts and trims the keys, jumps to
 * one end and starts; from then on Update moves m_time and steps the tracks, or at the end of a
 * run turns, restarts or stops. The steps rely on sorted keys, so keys added during a run need
 * PrepareKeys again. A track's index is the key it reached last: -1 means a forward run has not
 * reached the first key, the key count that a backward run has not reached the last.
 */
#include "Quarnel/Scene/AnimationEffector.h"

#include <algorithm>

namespace PelfroFramework {

namespace {

const std::vector<std::pair<float, float>> kNoKeys;

} // namespace

CAnimationEffector::CAnimationEffector()
{
    Stop();
}

CAnimationEffector::STrack* CAnimationEffector::Track(int track)
{
    return track >= 1 && track <= kTrackCount ? &m_tracks[track - 1] : nullptr;
}

const std::vector<std::pair<float, float>>& CAnimationEffector::GetKeys(int track) const
{
    return track >= 1 && track <= kTrackCount ? m_tracks[track - 1].keys : kNoKeys;
}

int CAnimationEffector::GetKeyIndex(int track) const
{
    return track >= 1 && track <= kTrackCount ? m_tracks[track - 1].index : -1;
}

bool CAnimationEffector::IsSmoothMode(int track) const
{
    return track >= 1 && track <= kTrackCount && m_tracks[track - 1].smooth;
}

void CAnimationEffector::SetSmoothMode(int track, bool smooth)
{
    if (STrack* t = Track(track))
        t->smooth = smooth;
}

void CAnimationEffector::SetKey(int track, float time, float value)
{
    STrack* t = Track(track);
    if (!t)
        return;
    // Erasing first keeps one key per time. Times are compared exactly, so two that differ by a
    // rounding error make two keys.
    EraseKeyAt(track, time);
    t->keys.emplace_back(time, value);
    if (time > m_length)
        m_length = time;
}

void CAnimationEffector::EraseKeyAt(int track, float time)
{
    STrack* t = Track(track);
    if (!t)
        return;
    t->keys.erase(std::remove_if(t->keys.begin(), t->keys.end(),
                                 [time](const std::pair<float, float>& key) { return key.first == time; }),
                  t->keys.end());
}

// The length and the clock keep their values: erasing keys does not lower the length.
void CAnimationEffector::EraseAllKeys()
{
    for (STrack& t : m_tracks) {
        t.keys.clear();
        t.index = -1;
    }
}

void CAnimationEffector::PrepareKeys()
{
    for (STrack& t : m_tracks) {
        std::vector<std::pair<float, float>>& keys = t.keys;
        if (keys.empty())
            continue;
        std::stable_sort(
            keys.begin(), keys.end(),
            [](const std::pair<float, float>& a, const std::pair<float, float>& b) { return a.first < b.first; });
        if (keys.front().first >= 0.0f)
            continue;
        auto found = std::find_if(keys.begin(), keys.end(),
                                  [](const std::pair<float, float>& key) { return key.first >= 0.0f; });
        if (found == keys.end())
            continue; // every key is negative: they stay
        // With a key exactly at 0 nothing is interpolated: the negative keys are simply cut.
        auto first = found;
        if (found->first > 0.0f) {
            // The last negative key becomes the value on the line to the first later one, at 0.
            auto p = found - 1;
            // Keys (-1, 10) and (3, 50) give 10 + 40 * 1 / 4 = 20, so (-1, 10) becomes (0, 20).
            // There is a key before found because the front key is negative.
            float z = p->second + (found->second - p->second) * (0.0f - p->first) / (found->first - p->first);
            *p = std::make_pair(0.0f, z);
            first = p;
        }
        keys.erase(keys.begin(), first);
    }
}

void CAnimationEffector::Apply(int track, float value)
{
    CEntity* target = GetParent();
    if (!target)
        return;
    switch (track + 1) {
    case kKeyX:
        target->SetX(value);
        break;
    case kKeyY:
        target->SetY(value);
        break;
    case kKeyAngle:
        target->SetAngle(value);
        break;
    case kKeyOpacity:
        target->SetOpacity(value); // clamped to 0..1
        break;
    case kKeyScale:
        target->SetScale(value);
        break;
    case kKeyScaleX:
        target->SetScaleX(value);
        break;
    case kKeyScaleY:
        target->SetScaleY(value);
        break;
    }
}

void CAnimationEffector::ApplyEndValues(bool last)
{
    // A track without keys is skipped, so that property of the parent is left alone.
    for (int i = 0; i < kTrackCount; ++i)
        if (!m_tracks[i].keys.empty())
            Apply(i, last ? m_tracks[i].keys.back().second : m_tracks[i].keys.front().second);
}

void CAnimationEffector::SetToStart()
{
    for (STrack& t : m_tracks)
        t.index = -1;
    // The first value applies at once, even when its key lies later than time 0.
    ApplyEndValues(false);
    m_time = 0.0f;
    Stop();
}

void CAnimationEffector::SetToFinish()
{
    for (STrack& t : m_tracks)
        t.index = int(t.keys.size());
    ApplyEndValues(true);
    m_time = m_length;
    Stop();
}

void CAnimationEffector::Play()
{
    if (!GetParent())
        return;
    PrepareKeys();
    if (m_mode & kEffectorBackwards)
        SetToFinish();
    else
        SetToStart();
    Go();
}

void CAnimationEffector::Resume()
{
    if (!GetParent())
        return;
    // Time and indexes stay, so the run goes on from where it stood; SetKey may have appended keys
    // since, hence the sort.
    PrepareKeys();
    Go();
}

void CAnimationEffector::StepForwards()
{
    for (int i = 0; i < kTrackCount; ++i) {
        STrack& t = m_tracks[i];
        const int count = int(t.keys.size());
        if (t.index == -1 && count > 0 && t.keys[0].first <= m_time)
            t.index = 0;
        if (t.index < 0 || t.index >= count - 1)
            continue;
        const std::pair<float, float>& key = t.keys[t.index];
        const std::pair<float, float>& next = t.keys[t.index + 1];
        float value = key.second;
        // Keys (0, 0) and (2, 10) at time 1 give 0 + 1 * 10 / 2 = 5.
        if (t.smooth)
            value += (m_time - key.first) * (next.second - key.second) / (next.first - key.first);
        Apply(i, value);
        // When the clock has passed next, the line overshoots: the same keys at 2.5 give 12.5.
        // Applying the reached key's own value brings it back to 10.
        if (next.first <= m_time) {
            ++t.index;
            Apply(i, t.keys[t.index].second);
        }
    }
}

void CAnimationEffector::StepBackwards()
{
    for (int i = 0; i < kTrackCount; ++i) {
        STrack& t = m_tracks[i];
        const int count = int(t.keys.size());
        if (t.index == count && count > 0 && t.keys[count - 1].first >= m_time)
            t.index = count - 1;
        if (t.index <= 0 || t.index >= count)
            continue;
        const std::pair<float, float>& key = t.keys[t.index];
        const std::pair<float, float>& previous = t.keys[t.index - 1];
        float value = key.second;
        // The same line walked from the later key: from (2, 10) towards (0, 0), time 1.5 gives 10
        // + (-0.5) * (-10) / (-2) = 7.5.
        if (t.smooth)
            value += (m_time - key.first) * (previous.second - key.second) / (previous.first - key.first);
        Apply(i, value);
        if (previous.first >= m_time) {
            --t.index;
            Apply(i, t.keys[t.index].second);
        }
    }
}

void CAnimationEffector::EndRun(bool atLength)
{
    ApplyEndValues(atLength);
    m_time = atLength ? m_length : 0.0f;
    Stop();
    if (m_destroyOnEnd)
        Destroy();
}

void CAnimationEffector::Update(float elapsed)
{
    if (!GetParent())
        return;
    const int mode = m_mode; // read once: a turn below changes it
    const bool forwards = !(mode & kEffectorBackwards);
    m_time += forwards ? elapsed : -elapsed;
    // Landing exactly on an end still counts as inside, so a step handles it and the end of the
    // run waits for a later update.
    if (forwards ? m_time <= m_length : m_time >= 0.0f) {
        if (forwards)
            StepForwards();
        else
            StepBackwards();
        return;
    }
    // Past the end: the time beyond it is dropped at a turn.
    if (mode & kEffectorPingPong) {
        // Mode 8 becomes 9 at the length and 8 again at the start; other bits, loop among them,
        // are dropped. With length 2, a clock moved from 1.9 to 2.2 is set back to 2.
        m_mode = forwards ? (kEffectorPingPong | kEffectorBackwards) : kEffectorPingPong;
        if (forwards)
            SetToFinish();
        else
            SetToStart();
        // SetToFinish and SetToStart stop the effector, so the run has to be started again.
        Go();
    } else if (mode & kEffectorLoop) {
        if (forwards)
            SetToStart();
        else
            SetToFinish();
        Go();
    } else {
        EndRun(forwards);
    }
}

} // namespace PelfroFramework
