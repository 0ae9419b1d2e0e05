/*
 * Stores frames in a circle described by a read index and a size, so pushing and popping move
 * indices and leave stored frames where they are.
 */
#include "AudioDevice/FrameRing.h"

#include <algorithm>
#include <cstring>

namespace audiere {

namespace {

// The ring wraps with a bit mask, which works only for a power of two; 5 gives 8.
int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

} // namespace

FrameRing::FrameRing(int capacityFrames, int channels)
    : m_data(static_cast<size_t>(PowerOfTwoAtLeast(capacityFrames)) * channels),
      m_capacity(PowerOfTwoAtLeast(capacityFrames)), m_mask(m_capacity - 1), m_channels(channels)
{
}

void FrameRing::Clear()
{
    m_read = 0;
    m_size = 0;
}

int FrameRing::Push(const float* frames, int count)
{
    count = std::min(count, Free());
    // With capacity 8, read 6 and size 1, three frames split into one at slot 7 and two at slot 0.
    int write = (m_read + m_size) & m_mask;
    int first = std::min(count, m_capacity - write);
    std::memcpy(&m_data[write * m_channels], frames, sizeof(float) * first * m_channels);
    std::memcpy(&m_data[0], frames + first * m_channels, sizeof(float) * (count - first) * m_channels);
    m_size += count;
    return count;
}

void FrameRing::Pop(int count)
{
    count = std::min(count, m_size);
    m_read = (m_read + count) & m_mask;
    m_size -= count;
}

} // namespace audiere
