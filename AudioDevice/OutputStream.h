#pragma once
// A sound playing on a device, decoded into memory up front (preloaded) or fed while it
// plays (streaming). Called from the program's thread; the device mixes on its own.
// - play on a playing stream changes nothing; isPlaying is true as soon as play returns and
//   turns false only through stop or at the end of a stream that does not repeat.
// - At its end a stream rewinds itself, so the next play starts at frame 0; with repeat on
//   it goes on at frame 0 without a gap.
// - stop keeps the position; reset moves it to frame 0 and keeps playing or not as it was.
// - A streaming stream whose feed falls behind plays silence, keeping its position and
//   its playing state, until frames arrive.
// - setVolume (0..1), setPan (-1 left .. 1 right) and setPitchShift (0.5..2) are cheap and
//   take effect over the next mixing block; values out of range are clamped.
// - Length and positions are in frames of the source.

#include "AudioDevice/RefCounted.h"
#include "AudioDevice/RefPtr.h"

namespace audiere {

class OutputStream : public RefCounted
{
public:
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    virtual void reset() = 0;

    virtual void setRepeat(bool repeat) = 0;
    virtual bool getRepeat() = 0;
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    virtual void setPan(float pan) = 0;
    virtual float getPan() = 0;
    virtual void setPitchShift(float shift) = 0;
    virtual float getPitchShift() = 0;

    virtual bool isSeekable() = 0;
    virtual int getLength() = 0;
    virtual void setPosition(int position) = 0;
    virtual int getPosition() = 0;
};

using OutputStreamPtr = RefPtr<OutputStream>;

} // namespace audiere
