#pragma once
// A streamed music piece. Played without an end callback it repeats; with one it plays
// once and the callback fires once near its end (CheckEnd, from the frame update), after
// being moved out of the track, so a callback may start the next piece or replay this
// one at once. Fading is on from construction. The music master volume applies.

#include "Quarnel/Audio/Track.h"

#include <functional>

namespace PelfroFramework {

class CMusicTrack : public CTrack
{
public:
    using EndCallback = std::function<void()>;

    CMusicTrack(const std::string& name, audiere::OutputStream* stream, CAudioManager* owner, int sampleRate);

    void Update(float dt) override;
    void ApplyVolume() override;

    // Plays repeating, without a callback.
    void Play();
    // Stores the callback (replacing any) and plays; an empty one repeats.
    void Play(EndCallback callback);
    // Plays again with the callback the track holds.
    void Replay();
    // Drops the callback; with fading on, a fade-out request, otherwise stop and rewind.
    void Stop();
    // Fires the stored callback once when the piece has reached its end.
    void CheckEnd();

    bool HasEndCallback() const { return static_cast<bool>(m_endCallback); }
    const EndCallback& GetEndCallback() const { return m_endCallback; }
    void ClearEndCallback() { m_endCallback = nullptr; }

private:
    EndCallback m_endCallback;
};

} // namespace PelfroFramework
