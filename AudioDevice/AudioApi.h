#pragma once
// Entry points of the audio adapter. Every function returns a new object without
// references (wrap it in a RefPtr) or null on failure, with a warning in the SDL log.

#include "AudioDevice/AudioDevice.h"
#include "AudioDevice/OutputStream.h"
#include "AudioDevice/RefPtr.h"
#include "AudioDevice/SampleSource.h"

namespace audiere {

enum FileFormat
{
    FF_AUTODETECT, // the decoder is chosen from the file's content
    FF_WAV,
    FF_OGG,
    FF_FLAC,
    FF_MP3,
};

// name: null, "" or "autodetect" for SDL's default output, otherwise an SDL audio driver
// name ("disk", "dummy", "pulseaudio", ...). parameters: "key=value" pairs separated by
// commas; "rate" (mixing rate) and "buffer" (frames per device callback) are honoured,
// others (such as "global=false") are accepted and ignored. Null means no audio device.
AudioDevice* AdrOpenDevice(const char* name, const char* parameters);
// A decoder for the file (WAV, Ogg Vorbis, FLAC, MP3, ...). The format argument is a hint
// only: the content decides. Null for a missing or unreadable file, one without frames
// or with more than two channels.
SampleSource* AdrOpenSampleSource(const char* fileName, FileFormat fileFormat);
OutputStream* AdrOpenSound(AudioDevice* device, SampleSource* source, bool streaming);

inline AudioDevicePtr OpenDevice(const char* name = nullptr, const char* parameters = "")
{
    return AdrOpenDevice(name, parameters);
}
inline SampleSourcePtr OpenSampleSource(const char* fileName, FileFormat fileFormat = FF_AUTODETECT)
{
    return AdrOpenSampleSource(fileName, fileFormat);
}
inline OutputStreamPtr OpenSound(const AudioDevicePtr& device, const SampleSourcePtr& source, bool streaming)
{
    return AdrOpenSound(device.get(), source.get(), streaming);
}

} // namespace audiere
