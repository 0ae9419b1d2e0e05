#pragma once
// An open audio output. Streams opened on it keep it alive; it mixes them on its own
// thread(s). Opening streams is done from the program's thread.

#include "AudioDevice/OutputStream.h"
#include "AudioDevice/RefCounted.h"
#include "AudioDevice/RefPtr.h"
#include "AudioDevice/SampleSource.h"

namespace audiere {

class AudioDevice : public RefCounted
{
public:
    virtual const char* getName() = 0;
    // A stream over the source: preloaded (decoded whole now; the source is no longer
    // needed) or streaming (the stream keeps the source and reads it as it plays).
    // Null when the source cannot be played (no frames, more than two channels).
    // A source given to a streaming stream belongs to it from then on.
    virtual OutputStream* openStream(SampleSource* source, bool streaming) = 0;
};

using AudioDevicePtr = RefPtr<AudioDevice>;

} // namespace audiere
