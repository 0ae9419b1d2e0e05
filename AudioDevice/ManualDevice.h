#pragma once
// A device without output: the caller renders frames on demand and reads them back, and
// decides when streaming streams are fed. Used by tests and benchmarks. Render and Feed may
// run on threads of their own while the program's thread drives the streams.

#include "AudioDevice/MixerDevice.h"
#include "AudioDevice/RefPtr.h"

#include <atomic>
#include <vector>

namespace audiere {

class ManualDevice final : public MixerDevice
{
public:
    static RefPtr<ManualDevice> Create(int rate);

    // Mixes frames frames into out (2 * frames floats, left and right, overwritten), block
    // by block; with auto feed on, every streaming stream is fed before each block, as a
    // feeder that keeps up would.
    void Render(float* out, int frames);
    std::vector<float> Render(int frames);
    // Fills every streaming stream's ring now.
    void Feed() { FeedAll(); }
    // Off: streams are fed only through Feed, so a feeder that stalls can be shown.
    void SetAutoFeed(bool on) { m_autoFeed.store(on); }

private:
    explicit ManualDevice(int rate);

    std::atomic<bool> m_autoFeed{true};
};

} // namespace audiere
