#pragma once
// An output stream mixed by a MixerDevice. Preloaded: every frame is decoded when the
// stream opens. Streaming: the stream keeps its source and a ring of frames that the
// device's feeder keeps full; the ring is read as the source repeats (after the last frame
// comes frame 0 again), so the end of the sound and a gapless repeat need no seek in the
// mixer. Resampling to the device rate (and the pitch shift) is linear interpolation.
// The stream holds a reference to its device.

#include "AudioDevice/FrameRing.h"
#include "AudioDevice/MixerDevice.h"
#include "AudioDevice/OutputStream.h"
#include "AudioDevice/RefPtr.h"
#include "AudioDevice/SampleSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace audiere {

class MixerStream final : public OutputStream
{
public:
    // Frames a streaming stream holds ahead of its position.
    static constexpr int kRingFrames = 16384;

    // Null when the source has no frames or more than two channels.
    static MixerStream* Open(MixerDevice* device, SampleSource* source, bool streaming);

    void play() override;
    void stop() override;
    bool isPlaying() override { return m_playing.load(std::memory_order_acquire); }
    void reset() override { setPosition(0); }

    void setRepeat(bool repeat) override { m_repeat.store(repeat, std::memory_order_relaxed); }
    bool getRepeat() override { return m_repeat.load(std::memory_order_relaxed); }
    void setVolume(float volume) override;
    float getVolume() override { return m_volume.load(std::memory_order_relaxed); }
    void setPan(float pan) override;
    float getPan() override { return m_pan.load(std::memory_order_relaxed); }
    void setPitchShift(float shift) override;
    float getPitchShift() override { return m_pitch.load(std::memory_order_relaxed); }

    bool isSeekable() override { return true; }
    int getLength() override { return static_cast<int>(m_length); }
    void setPosition(int position) override;
    int getPosition() override;

    // Device side. Adds this stream's next frames to out (stereo); the mix lock is held.
    void MixInto(float* out, int frames, int deviceRate);
    // Device side. Tops the ring up from the source; the feed lock is held.
    void Feed();
    bool IsStreaming() const { return m_streaming; }

private:
    MixerStream(MixerDevice* device, int channels, int rate, int64_t length, bool streaming);
    ~MixerStream() override;

    bool Preload(SampleSource* source);
    // Reads from the source into the ring until it is full; the source lock is held.
    void FillRing();
    // Current and next frame for interpolation; false when the ring has run dry.
    bool Frames(const float*& current, const float*& next) const;
    // Moves the position on by count frames (not past the end); at the end the stream
    // rewinds and, without repeat, stops.
    void Advance(int count);
    // Mixes interpolated frames while the current and next frame are known to lie before
    // the end and inside the ring; returns the output frame reached.
    int MixResampled(float* out, int first, int frames, double step, const float gains[4], float perFrame);
    // Mixes count source frames that need no interpolation into output frames first on.
    void MixSpan(float* out, const float* frames, int first, int count, const float gains[4], float perFrame) const;

    RefPtr<MixerDevice> m_device;
    const int m_channels;
    const int m_rate;
    int64_t m_length;
    const bool m_streaming;

    std::atomic<bool> m_playing{false};
    std::atomic<bool> m_repeat{false};
    std::atomic<float> m_volume{1.0f};
    std::atomic<float> m_pan{0.0f};
    std::atomic<float> m_pitch{1.0f};

    // Under the mix lock.
    int64_t m_position = 0; // source frame being played
    double m_fraction = 0.0;
    float m_gainLeft = 0.0f;
    float m_gainRight = 0.0f;
    bool m_gainFromTarget = true; // a stream that starts takes its gain at once

    // Preloaded frames (channels floats each).
    std::vector<float> m_frames;

    // Streaming: the ring and where its back is in the source, under the mix lock; a seek
    // bumps the generation so that frames read before it are dropped.
    std::unique_ptr<FrameRing> m_ring;
    int64_t m_feedPosition = 0;
    uint64_t m_generation = 0;
    // Streaming: the source and its read position, under the source lock.
    std::mutex m_sourceMutex;
    RefPtr<SampleSource> m_source;
    int64_t m_sourcePosition = -1; // -1: unknown, seek before reading
    std::vector<float> m_scratch;
};

} // namespace audiere
