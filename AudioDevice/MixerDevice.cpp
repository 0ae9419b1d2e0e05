/*
 * Keeps the list of open streams and walks it for mixing and for feeding under two separate locks.
 * Streams add themselves once built and leave in their destructor, so the raw pointers in the list
 * stay valid while either lock is held.
 */
#include "AudioDevice/MixerDevice.h"

#include "AudioDevice/MixerStream.h"

#include <algorithm>

namespace audiere {

MixerDevice::MixerDevice(std::string name, int rate) : m_name(std::move(name)), m_rate(rate) {}

MixerDevice::~MixerDevice() = default;

OutputStream* MixerDevice::openStream(SampleSource* source, bool streaming)
{
    if (!source)
        return nullptr;
    return MixerStream::Open(this, source, streaming);
}

void MixerDevice::Attach(MixerStream* stream)
{
    std::lock_guard<std::mutex> feed(m_feedMutex);
    std::lock_guard<std::mutex> mix(m_mixMutex);
    m_streams.push_back(stream);
}

void MixerDevice::Detach(MixerStream* stream)
{
    std::lock_guard<std::mutex> feed(m_feedMutex);
    std::lock_guard<std::mutex> mix(m_mixMutex);
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
}

void MixerDevice::RequestFeed()
{
    // Only the first request since the last TakeFeedRequest reaches the hook; repeats are merged
    // into it.
    if (!m_feedRequested.exchange(true))
        OnFeedRequested();
}

void MixerDevice::MixBlock(float* out, int frames)
{
    // Streams add to the buffer, so it must start silent, even with none playing.
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard<std::mutex> mix(m_mixMutex);
    for (MixerStream* stream : m_streams) {
        if (stream->isPlaying())
            stream->MixInto(out, frames, m_rate);
    }
}

void MixerDevice::FeedAll()
{
    std::lock_guard<std::mutex> feed(m_feedMutex);
    for (MixerStream* stream : m_streams) {
        if (stream->IsStreaming())
            stream->Feed();
    }
}

} // namespace audiere
