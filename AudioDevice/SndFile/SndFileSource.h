#pragma once
// A sample source over libsndfile. The format comes from the file's content (WAV, Ogg
// Vorbis, FLAC, MP3 and whatever else the library reads). The length is exact when the
// source opens: a file for which the library states no frame count has its frames counted,
// and a file without frames is refused.

#include "AudioDevice/SampleSource.h"

#include <sndfile.h>

#include <cstdint>
#include <string>

namespace audiere {

class SndFileSource final : public SampleSource
{
public:
    // Null (and a warning in the SDL log) when the file is missing, unreadable, holds no
    // frames or more than two channels.
    static SndFileSource* Open(const char* path);

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override;
    int read(int frameCount, float* buffer) override;
    void reset() override { setPosition(0); }
    bool isSeekable() override { return true; }
    int getLength() override { return static_cast<int>(m_length); }
    void setPosition(int position) override;
    int getPosition() override { return static_cast<int>(m_position); }

private:
    static constexpr int64_t kLappedBlockFrames = 8192;

    SndFileSource(SNDFILE* file, const SF_INFO& info, int64_t length);
    ~SndFileSource() override;

    SNDFILE* m_file;
    int m_channels;
    int m_rate;
    int64_t m_length;
    int64_t m_position = 0;
    bool m_lapped; // blocks overlap: seeks decode into place
};

} // namespace audiere
