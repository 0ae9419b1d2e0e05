#pragma once
// A decoder that yields sample frames of one sound file. Frames are interleaved floats,
// one value per channel; the length is exact and never 0. A source is used by one thread
// at a time (an output stream that owns it serialises its own use).

#include "AudioDevice/RefCounted.h"
#include "AudioDevice/RefPtr.h"

namespace audiere {

enum SampleFormat
{
    SF_U8,
    SF_S16,
    SF_F32, // what read delivers
};

class SampleSource : public RefCounted
{
public:
    virtual void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) = 0;
    // Reads up to frameCount frames into buffer (frameCount * channels floats); returns the
    // number read, 0 at the end.
    virtual int read(int frameCount, float* buffer) = 0;
    virtual void reset() = 0;
    virtual bool isSeekable() = 0;
    // Length and positions are in sample frames.
    virtual int getLength() = 0;
    virtual void setPosition(int position) = 0;
    virtual int getPosition() = 0;
};

using SampleSourcePtr = RefPtr<SampleSource>;

} // namespace audiere
