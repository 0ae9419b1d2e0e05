/*
 * Turns a sample source into stereo output, either from frames decoded whole in Open or through a
 * ring that FillRing keeps supplied. MixInto runs under the mix lock and picks a path for each
 * stretch of a block: MixSpan when no interpolation is needed, MixResampled while there is room
 * ahead, and single steps through Frames near an edge. Each path moves on through Advance, so
 * repeat and the natural end are decided in one place. Streaming reads happen without the mix
 * lock, so a slow source does not hold up the mixer.
 */
#include "AudioDevice/MixerStream.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace audiere {

namespace {

// Frames read from a source at a time.
constexpr int kChunkFrames = 4096;

float Clamp(float value, float low, float high)
{
    // NaN goes to the low end rather than into the mixer.
    if (!(value >= low))
        return low;
    return std::min(value, high);
}

} // namespace

MixerStream* MixerStream::Open(MixerDevice* device, SampleSource* source, bool streaming)
{
    int channels = 0;
    int rate = 0;
    SampleFormat format = SF_F32;
    source->getFormat(channels, rate, format);
    int length = source->getLength();
    // Later code divides by the rate ratio, takes positions modulo the length and clamps to length
    // - 1, so a zero or negative value must not get past here.
    if (channels < 1 || channels > 2 || rate <= 0 || length <= 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "Cannot play a sound of %d channels, %d Hz, %d frames", channels, rate,
                    length);
        return nullptr;
    }
    auto* stream = new MixerStream(device, channels, rate, length, streaming);
    if (streaming) {
        stream->m_source = source;
        stream->m_ring = std::make_unique<FrameRing>(kRingFrames, channels);
        stream->m_scratch.resize(static_cast<size_t>(kChunkFrames) * channels);
        // The first fill happens before the stream is attached, so frames are ready for its first
        // block. The lock meets FillRing's precondition.
        std::lock_guard<std::mutex> lock(stream->m_sourceMutex);
        stream->FillRing();
    } else if (!stream->Preload(source)) {
        // The stream was never attached, so the Detach in its destructor finds nothing to remove.
        delete stream;
        return nullptr;
    }
    // Attaching comes last because the mixer and the feeder can reach the stream from here on.
    device->Attach(stream);
    return stream;
}

MixerStream::MixerStream(MixerDevice* device, int channels, int rate, int64_t length, bool streaming)
    : m_device(device), m_channels(channels), m_rate(rate), m_length(length), m_streaming(streaming)
{
}

MixerStream::~MixerStream()
{
    // Detach waits for a feed or a mix of this stream in progress to finish.
    m_device->Detach(this);
}

bool MixerStream::Preload(SampleSource* source)
{
    source->reset();
    m_frames.resize(static_cast<size_t>(m_length) * m_channels);
    int64_t decoded = 0;
    while (decoded < m_length) {
        // The last read is cut to what is left: 10000 frames are asked for as 4096, 4096 and 1808
        // when each read is filled.
        int want = static_cast<int>(std::min<int64_t>(kChunkFrames, m_length - decoded));
        int got = source->read(want, &m_frames[decoded * m_channels]);
        if (got <= 0)
            break;
        decoded += got;
    }
    if (decoded == 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "A sound gave no frames");
        return false;
    }
    // The frames really decoded are the length, so the end comes where the sound ends.
    m_length = decoded;
    m_frames.resize(static_cast<size_t>(decoded) * m_channels);
    return true;
}

void MixerStream::play()
{
    {
        std::lock_guard<std::mutex> lock(m_device->MixMutex());
        if (m_playing.load(std::memory_order_relaxed))
            return;
        // Makes the next block start at the target gain instead of ramping from the gain of an
        // earlier play.
        m_gainFromTarget = true;
        m_playing.store(true, std::memory_order_release);
    }
    if (m_streaming)
        m_device->RequestFeed();
}

void MixerStream::stop()
{
    std::lock_guard<std::mutex> lock(m_device->MixMutex());
    m_playing.store(false, std::memory_order_release);
}

void MixerStream::setVolume(float volume)
{
    // No lock is needed: MixInto loads the value once per block and ramps towards it.
    m_volume.store(Clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void MixerStream::setPan(float pan)
{
    m_pan.store(Clamp(pan, -1.0f, 1.0f), std::memory_order_relaxed);
}

void MixerStream::setPitchShift(float shift)
{
    m_pitch.store(Clamp(shift, 0.5f, 2.0f), std::memory_order_relaxed);
}

void MixerStream::setPosition(int position)
{
    // The length is at least 1 here, so the range is valid; a position past the end lands on the
    // last frame.
    int64_t target = std::clamp<int64_t>(position, 0, m_length - 1);
    if (!m_streaming) {
        std::lock_guard<std::mutex> lock(m_device->MixMutex());
        m_position = target;
        m_fraction = 0.0;
        return;
    }
    // Holding the source lock keeps the feeder out until the ring restarts at the target.
    std::lock_guard<std::mutex> source(m_sourceMutex);
    {
        std::lock_guard<std::mutex> lock(m_device->MixMutex());
        m_ring->Clear();
        m_position = target;
        m_fraction = 0.0;
        // The source itself is not moved here. FillRing sees that its read position differs from
        // this one and seeks.
        m_feedPosition = target;
    }
    FillRing();
}

int MixerStream::getPosition()
{
    std::lock_guard<std::mutex> lock(m_device->MixMutex());
    return static_cast<int>(m_position);
}

void MixerStream::Feed()
{
    std::lock_guard<std::mutex> source(m_sourceMutex);
    FillRing();
}

// Takes the mix lock only to read the ring's state and to push; the decoding between the two runs
// without it.
void MixerStream::FillRing()
{
    for (;;) {
        int64_t position;
        int free;
        {
            std::lock_guard<std::mutex> lock(m_device->MixMutex());
            position = m_feedPosition;
            free = m_ring->Free();
        }
        if (free == 0)
            return;
        // A chunk stops at the end of the sound. With length 10000, position 8192 and enough room,
        // count is 1808 and the next round starts at frame 0.
        int count = static_cast<int>(std::min<int64_t>(std::min(free, kChunkFrames), m_length - position));
        // Reads that follow on need no seek. After the last frame the read position equals the
        // length while the wanted one is 0, so the source is rewound.
        if (m_sourcePosition != position) {
            m_source->setPosition(static_cast<int>(position));
            m_sourcePosition = position;
        }
        int got = 0;
        while (got < count) {
            int read = m_source->read(count - got, &m_scratch[static_cast<size_t>(got) * m_channels]);
            if (read <= 0)
                break;
            got += read;
        }
        if (got < count) {
            // The source ended before its stated length: silence up to the length, so the
            // end still comes where getLength said.
            std::fill(m_scratch.begin() + static_cast<ptrdiff_t>(got) * m_channels,
                      m_scratch.begin() + static_cast<ptrdiff_t>(count) * m_channels, 0.0f);
            // Where the source stands after a short read is not known, so the next round must
            // seek.
            m_sourcePosition = -1;
        } else {
            m_sourcePosition += count;
        }
        // Only the mixer ran meanwhile, and it only makes room.
        std::lock_guard<std::mutex> lock(m_device->MixMutex());
        // All count frames fit, since the room measured above can only have grown.
        m_ring->Push(m_scratch.data(), count);
        // The ring goes on with frame 0 even when repeat is off, because repeat may be switched on
        // or play called again before the end has left the ring.
        m_feedPosition = (position + count) % m_length;
    }
}

bool MixerStream::Frames(const float*& current, const float*& next) const
{
    const bool last = m_position + 1 >= m_length;
    // A sound that does not repeat holds its last frame rather than leaning into frame 0.
    const bool holdLast = last && !m_repeat.load(std::memory_order_relaxed);
    if (!m_streaming) {
        current = &m_frames[static_cast<size_t>(m_position) * m_channels];
        next = holdLast ? current : &m_frames[static_cast<size_t>(last ? 0 : m_position + 1) * m_channels];
        return true;
    }
    if (m_ring->Size() < 1)
        return false;
    current = m_ring->Peek(0);
    // A fraction of 0 gives the next frame no weight, so a single frame in the ring is enough.
    if (holdLast || (m_ring->Size() < 2 && m_fraction == 0.0)) {
        next = current;
        return true;
    }
    if (m_ring->Size() < 2)
        return false;
    next = m_ring->Peek(1);
    return true;
}

// Callers keep count within m_length - m_position, so the position can reach the end but not pass
// it, and a plain rewind to 0 is exact. With repeat on, the fraction is kept and the phase runs on
// across the seam.
void MixerStream::Advance(int count)
{
    m_position += count;
    if (m_streaming)
        m_ring->Pop(count);
    if (m_position < m_length)
        return;
    // The natural end rewinds; without repeat it also ends playing.
    m_position = 0;
    if (!m_repeat.load(std::memory_order_relaxed)) {
        m_fraction = 0.0;
        m_playing.store(false, std::memory_order_release);
    }
}

int MixerStream::MixResampled(float* out, int first, int frames, double step, const float gains[4], float perFrame)
{
    // Room enough that one step from the last frame mixed cannot reach the end or the
    // ring's back, which the frame-by-frame path handles.
    const int64_t margin = static_cast<int64_t>(step) + 2;
    int64_t limit = m_length - margin;
    if (m_streaming)
        limit = std::min<int64_t>(limit, m_position + m_ring->Size() - margin);
    const int64_t start = m_position;
    if (start >= limit)
        return first;
    // The phase runs in 32.32 fixed point from the first frame: no floating-point chain
    // from one frame to the next.
    constexpr double kOne = 4294967296.0;
    // The upper 32 bits count whole source frames from start and the lower 32 hold the fraction; a
    // step of 1.5 becomes 6442450944.
    const uint64_t stepFixed = static_cast<uint64_t>(step * kOne + 0.5);
    const uint64_t end = static_cast<uint64_t>(limit - start) << 32;
    uint64_t phase = static_cast<uint64_t>(m_fraction * kOne);
    int i = first;
    while (i < frames && phase < end) {
        const int offset = static_cast<int>(phase >> 32);
        const float f = static_cast<float>(static_cast<uint32_t>(phase)) * (1.0f / 4294967296.0f);
        const float* current =
            m_streaming ? m_ring->Peek(offset) : &m_frames[static_cast<size_t>(start + offset) * m_channels];
        const float* next = m_streaming ? m_ring->Peek(offset + 1) : current + m_channels;
        // Counting from i + 1 lets the last output frame of the block reach the target gain, and
        // the first already moves one step towards it.
        const float t = static_cast<float>(i + 1) * perFrame;
        if (m_channels == 1) {
            const float s = current[0] + (next[0] - current[0]) * f;
            out[2 * i] += s * (gains[0] + gains[2] * t);
            out[2 * i + 1] += s * (gains[1] + gains[3] * t);
        } else {
            out[2 * i] += (current[0] + (next[0] - current[0]) * f) * (gains[0] + gains[2] * t);
            out[2 * i + 1] += (current[1] + (next[1] - current[1]) * f) * (gains[1] + gains[3] * t);
        }
        ++i;
        phase += stepFixed;
    }
    m_fraction = static_cast<double>(static_cast<uint32_t>(phase)) / kOne;
    // The position and the ring move only now, because the offsets in the loop are counted from
    // where both stood at the start.
    if (phase >> 32)
        Advance(static_cast<int>(phase >> 32));
    return i;
}

// Reads count frames in a row from frames, so the caller must pass a stretch that crosses neither
// the ring's wrap nor the end of the sound.
void MixerStream::MixSpan(float* out, const float* frames, int first, int count, const float gains[4],
                          float perFrame) const
{
    // gains: start left, start right, change left, change right over the block.
    if (m_channels == 1) {
        for (int k = 0; k < count; ++k) {
            const float t = static_cast<float>(first + k + 1) * perFrame;
            const float s = frames[k];
            out[2 * (first + k)] += s * (gains[0] + gains[2] * t);
            out[2 * (first + k) + 1] += s * (gains[1] + gains[3] * t);
        }
    } else {
        for (int k = 0; k < count; ++k) {
            const float t = static_cast<float>(first + k + 1) * perFrame;
            out[2 * (first + k)] += frames[2 * k] * (gains[0] + gains[2] * t);
            out[2 * (first + k) + 1] += frames[2 * k + 1] * (gains[1] + gains[3] * t);
        }
    }
}

void MixerStream::MixInto(float* out, int frames, int deviceRate)
{
    const float volume = m_volume.load(std::memory_order_relaxed);
    const float pan = m_pan.load(std::memory_order_relaxed);
    // Panning lowers the far side and leaves the near one at full volume: volume 0.8 with pan 0.25
    // gives 0.6 left and 0.8 right.
    const float targetLeft = pan > 0.0f ? volume * (1.0f - pan) : volume;
    const float targetRight = pan < 0.0f ? volume * (1.0f + pan) : volume;
    if (m_gainFromTarget) {
        m_gainLeft = targetLeft;
        m_gainRight = targetRight;
        m_gainFromTarget = false;
    }
    // Source frames per output frame: 22050 Hz on a 44100 Hz device gives 0.5, and a pitch of 2
    // brings that to 1.0.
    const double step = static_cast<double>(m_rate) / deviceRate * m_pitch.load(std::memory_order_relaxed);
    const float gains[4] = {m_gainLeft, m_gainRight, targetLeft - m_gainLeft, targetRight - m_gainRight};
    const float perFrame = 1.0f / static_cast<float>(frames);

    int i = 0;
    // Playing is tested again on each pass because Advance may end it inside the block; the rest
    // then gets nothing from this stream.
    while (i < frames && m_playing.load(std::memory_order_relaxed)) {
        // A fraction left over from an earlier pitch shift keeps the stream on the interpolating
        // paths even at step 1.
        if (step == 1.0 && m_fraction == 0.0) {
            // Same rate, no pitch: whole spans of source frames go straight through.
            int count = static_cast<int>(std::min<int64_t>(frames - i, m_length - m_position));
            const float* source;
            if (m_streaming) {
                // Only the part before the ring's wrap is taken; the next pass picks up the rest
                // from the start of its memory.
                count = std::min(count, m_ring->Contiguous());
                if (count == 0)
                    break; // dry: silence, the position stays and the stream keeps playing
                source = m_ring->Peek(0);
            } else {
                source = &m_frames[static_cast<size_t>(m_position) * m_channels];
            }
            MixSpan(out, source, i, count, gains, perFrame);
            i += count;
            Advance(count);
            continue;
        }
        // An unchanged index means there was no room for even one frame, so the code below must
        // make the progress.
        int reached = MixResampled(out, i, frames, step, gains, perFrame);
        if (reached > i) {
            i = reached;
            continue;
        }
        // Near the end, or with a ring about to run dry: frame by frame.
        const float* current;
        const float* next;
        if (!Frames(current, next))
            break; // dry, as above
        const float t = static_cast<float>(i + 1) * perFrame;
        const float gainLeft = gains[0] + gains[2] * t;
        const float gainRight = gains[1] + gains[3] * t;
        const float f = static_cast<float>(m_fraction);
        if (m_channels == 1) {
            const float s = current[0] + (next[0] - current[0]) * f;
            out[2 * i] += s * gainLeft;
            out[2 * i + 1] += s * gainRight;
        } else {
            out[2 * i] += (current[0] + (next[0] - current[0]) * f) * gainLeft;
            out[2 * i + 1] += (current[1] + (next[1] - current[1]) * f) * gainRight;
        }
        ++i;
        m_fraction += step;
        // From fraction 0.75 a step of 1.5 gives 2.25: two single advances, with 0.25 left. Going
        // one frame at a time lets Advance catch the end exactly.
        while (m_fraction >= 1.0 && m_playing.load(std::memory_order_relaxed)) {
            m_fraction -= 1.0;
            Advance(1);
        }
    }
    // The ramp counts as finished even if the stream stopped or ran dry midway, so the next block
    // starts from these gains.
    m_gainLeft = targetLeft;
    m_gainRight = targetRight;
    // Asks for more at half a ring, leaving the feeder time before it runs dry. The mix lock is
    // held here, so OnFeedRequested must not take it.
    if (m_streaming && m_ring->Size() < kRingFrames / 2)
        m_device->RequestFeed();
}

} // namespace audiere
