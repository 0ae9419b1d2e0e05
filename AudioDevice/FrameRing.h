#pragma once
// Fixed-capacity ring of interleaved float frames between a streaming stream's feeder and
// its mixer. Not synchronised: the owner guards it (the device's mixing lock).

#include <cstdint>
#include <vector>

namespace audiere {

class FrameRing
{
public:
    // The capacity is rounded up to a power of two.
    FrameRing(int capacityFrames, int channels);

    int Size() const { return m_size; }
    int Free() const { return m_capacity - m_size; }
    int Capacity() const { return m_capacity; }
    void Clear();
    // Appends up to Free() frames; returns how many were taken.
    int Push(const float* frames, int count);
    // The frame at offset from the front (offset < Size()).
    const float* Peek(int offset) const { return &m_data[((m_read + offset) & m_mask) * m_channels]; }
    // Frames from the front that lie in one piece of memory.
    int Contiguous() const { return m_size < m_capacity - m_read ? m_size : m_capacity - m_read; }
    void Pop(int count);

private:
    std::vector<float> m_data;
    int m_capacity;
    int m_mask;
    int m_channels;
    int m_read = 0;
    int m_size = 0;
};

} // namespace audiere
