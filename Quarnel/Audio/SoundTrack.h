#pragma once
// A sound effect, preloaded. Looping effects restart themselves in the frame update when
// their stream has ended; plain ones fade in and out when fading is on. The sound master
// volume applies.

#include "Quarnel/Audio/Track.h"

namespace PelfroFramework {

class CSoundTrack : public CTrack
{
public:
    using CTrack::CTrack;

    void Update(float dt) override;
    void ApplyVolume() override;

    void Play(bool loop);
    // With fading on, a fade-out request; otherwise stops and rewinds at once.
    void Stop();
    bool IsLooping() const { return m_loop; }

private:
    bool m_loop = false;
};

} // namespace PelfroFramework
