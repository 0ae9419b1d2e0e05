#pragma once
// The device side shared by every output: a list of streams mixed in float stereo at one
// rate, and the feeding of streaming streams. The output that derives from it decides who
// calls MixBlock (an audio callback, or a test) and who calls FeedAll (a feeder thread,
// or a test).
//
// Locks, in the order they nest: the feed lock (the stream list for feeding), a stream's
// source lock, the mix lock (the stream list for mixing and every stream's playing state).
// The list changes only with both list locks held, so either one makes it safe to walk.

#include "AudioDevice/AudioDevice.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace audiere {

class MixerStream;

class MixerDevice : public AudioDevice
{
public:
    // The gain of every stream moves from its last value to its present target over one
    // block; longer requests are mixed block by block.
    static constexpr int kBlockFrames = 512;

    const char* getName() override { return m_name.c_str(); }
    OutputStream* openStream(SampleSource* source, bool streaming) override;

    int GetRate() const { return m_rate; }
    // Used by the streams themselves.
    std::mutex& MixMutex() { return m_mixMutex; }
    void Attach(MixerStream* stream);
    void Detach(MixerStream* stream);
    // A stream's ring needs frames or a stream started: the feeder should run soon.
    void RequestFeed();

protected:
    MixerDevice(std::string name, int rate);
    ~MixerDevice() override;

    void SetRate(int rate) { m_rate = rate; }
    // Mixes up to kBlockFrames frames of every playing stream into out (2 * frames floats,
    // overwritten). Takes the mix lock.
    void MixBlock(float* out, int frames);
    // Fills the ring of every streaming stream. Takes the feed lock.
    void FeedAll();
    // Tells whether RequestFeed was called since the last call.
    bool TakeFeedRequest() { return m_feedRequested.exchange(false); }
    // Hook for outputs with a feeder thread.
    virtual void OnFeedRequested() {}

private:
    std::string m_name;
    int m_rate;
    std::mutex m_feedMutex;
    std::mutex m_mixMutex;
    std::vector<MixerStream*> m_streams;
    std::atomic<bool> m_feedRequested{false};
};

} // namespace audiere
