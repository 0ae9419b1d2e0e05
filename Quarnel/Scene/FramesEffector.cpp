#include "Quarnel/Scene/FramesEffector.h"

#include "Kit/hgeAnimation.h"
#include "Quarnel/Scene/AnimationHolder.h"

#include <cmath>
#include <iterator>

namespace Quarnel {

namespace {

enum EEndAction
{
    kEndStop,
    kEndRestart,
    kEndTurn,
};

// What the mode does at the last key going forwards, or at the first key going backwards:
//   mode 4: restart | stop;  5: stop | restart;  8: turn | stop;  9: stop | turn;
//   12, 13: turn | turn;  any other: stop | stop.
EEndAction EndAction(int mode, bool forwards)
{
    switch (mode) {
    case 4:
        return forwards ? kEndRestart : kEndStop;
    case 5:
        return forwards ? kEndStop : kEndRestart;
    case 8:
        return forwards ? kEndTurn : kEndStop;
    case 9:
        return forwards ? kEndStop : kEndTurn;
    case 12:
    case 13:
        return kEndTurn;
    default:
        return kEndStop;
    }
}

int Sign(int value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

} // namespace

hgeAnimation* CFramesEffector::GetTarget() const
{
    auto* holder = dynamic_cast<IAnimationHolder*>(GetParent());
    return holder ? holder->GetAnimation() : nullptr;
}

void CFramesEffector::ShowStartFrame(hgeAnimation* target) const
{
    target->SetFrame((m_mode & 1) ? target->GetFrames() - 1 : 0);
}

void CFramesEffector::AttachToGameObject(PelfroFramework::CEntity* object)
{
    AttachTo(object);
    if (hgeAnimation* target = GetTarget()) {
        target->Stop();
        ShowStartFrame(target);
    }
}

void CFramesEffector::SetMode(int mode)
{
    m_mode = mode;
    m_direction = (mode & 1) ? -1 : 1;
    if (hgeAnimation* target = GetTarget())
        ShowStartFrame(target);
}

void CFramesEffector::SetKey(float time, int frame)
{
    m_keys[time] = frame; // an existing node keeps its place, so the current key stays valid
}

bool CFramesEffector::Play()
{
    if (m_playing)
        return true;
    hgeAnimation* target = GetTarget();
    if (m_keys.empty() || !GetParent() || !target)
        return false;
    const bool backwards = (m_mode & 1) != 0;
    m_direction = backwards ? -1 : 1;
    m_current = backwards ? std::prev(m_keys.end()) : m_keys.begin();
    ShowStartFrame(target);
    const int k = m_current->second;
    const int c = target->GetFrame();
    if (k == c) {
        m_frameStep = 0;
        m_stepTime = backwards && m_keys.size() > 1 ? m_current->first - std::prev(m_current)->first : m_current->first;
    } else {
        m_frameStep = Sign(k - c);
        m_stepTime = std::fabs(m_current->first / float(k - c));
    }
    m_time = -1.0f;
    m_playing = true;
    Go();
    return true;
}

void CFramesEffector::SetSegment(KeyMap::const_iterator from, KeyMap::const_iterator to)
{
    const int h = to->second;
    const int m = from->second;
    const float d = to->first - from->first;
    if (h == m) {
        m_frameStep = 0;
        m_stepTime = std::fabs(d);
    } else {
        m_frameStep = Sign(h - m);
        m_stepTime = std::fabs(d / float(h - m));
    }
}

void CFramesEffector::Finish()
{
    m_playing = false;
    Stop();
}

void CFramesEffector::Update(float elapsed)
{
    if (!m_playing)
        return;
    if (m_restartPending) {
        m_restartPending = false;
        m_playing = false;
        if (!Play())
            return;
    }
    // Asked again every update: the object may have replaced its animation meanwhile.
    hgeAnimation* target = GetTarget();
    if (!target)
        return;
    m_time = m_time == -1.0f ? 0.0f : m_time + elapsed;
    // A stop leaves the loop at once, so the key stays the last one reached. A step time of
    // 0 or less (a first key at time 0) shows the key's frame at once instead of spinning.
    while (m_playing && m_stepTime <= m_time) {
        const bool atOnce = m_stepTime <= 0.0f;
        if (atOnce) {
            target->SetFrame(m_current->second);
        } else {
            m_time -= m_stepTime;
            target->SetFrame(target->GetFrame() + m_frameStep);
            if (target->GetFrame() != m_current->second)
                continue;
        }
        const bool forwards = m_direction > 0;
        const bool atEnd = forwards ? std::next(m_current) == m_keys.end() : m_current == m_keys.begin();
        if (atEnd) {
            EEndAction action = EndAction(m_mode, forwards);
            if (action == kEndStop) {
                Finish();
                break;
            }
            if (action == kEndRestart) {
                m_restartPending = true;
                break;
            }
            m_direction = -m_direction;
        }
        if (m_keys.size() <= 1) {
            Finish();
            break;
        }
        KeyMap::const_iterator from = m_current;
        m_current = m_direction > 0 ? std::next(m_current) : std::prev(m_current);
        SetSegment(from, m_current);
    }
}

} // namespace Quarnel
