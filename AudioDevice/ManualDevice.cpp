/*
 * Drives the shared mixer from the caller's thread, cutting a request into blocks so that gains
 * ramp as on a real output; 1000 frames become 512 and 488.
 */
#include "AudioDevice/ManualDevice.h"

#include <algorithm>

namespace audiere {

RefPtr<ManualDevice> ManualDevice::Create(int rate)
{
    return RefPtr<ManualDevice>(new ManualDevice(rate));
}

ManualDevice::ManualDevice(int rate) : MixerDevice("manual", rate) {}

void ManualDevice::Render(float* out, int frames)
{
    while (frames > 0) {
        int block = std::min(frames, kBlockFrames);
        if (m_autoFeed.load())
            FeedAll();
        // No thread waits for requests here, so the flag is just cleared.
        TakeFeedRequest();
        MixBlock(out, block);
        out += 2 * block;
        frames -= block;
    }
}

std::vector<float> ManualDevice::Render(int frames)
{
    std::vector<float> out(2 * static_cast<size_t>(frames));
    Render(out.data(), frames);
    return out;
}

} // namespace audiere
