#include "AudioDevice/SndFile/SndFileSource.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

namespace audiere {

namespace {

// Decodes to the end; the file is left at its end.
int64_t CountFrames(SNDFILE* file, int channels)
{
    std::vector<float> scratch(4096 * static_cast<size_t>(channels));
    int64_t total = 0;
    sf_count_t got;
    while ((got = sf_readf_float(file, scratch.data(), 4096)) > 0)
        total += got;
    return total;
}

} // namespace

SndFileSource* SndFileSource::Open(const char* path)
{
    if (!path)
        return nullptr;
    // Only regular files: a pipe or a device node would block the caller or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "Cannot open sound file %s: not a file", path);
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "Cannot open sound file %s: %s", path, sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "Sound file %s has %d channels at %d Hz; only mono and stereo play", path,
                    info.channels, info.samplerate);
        sf_close(file);
        return nullptr;
    }
    int64_t length = info.frames;
    if (length <= 0 || length == SF_COUNT_MAX) {
        // Some MP3s come without a frame count: count them, since the end of a stream and
        // the callers' timing rest on an exact length.
        length = CountFrames(file, info.channels);
        if (sf_seek(file, 0, SEEK_SET) != 0) {
            sf_close(file);
            file = sf_open(path, SFM_READ, &info);
            if (!file)
                return nullptr;
        }
    }
    if (length <= 0 || length > INT_MAX) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "Sound file %s has no frames to play", path);
        sf_close(file);
        return nullptr;
    }
    return new SndFileSource(file, info, length);
}

SndFileSource::SndFileSource(SNDFILE* file, const SF_INFO& info, int64_t length)
    : m_file(file), m_channels(info.channels), m_rate(info.samplerate), m_length(length),
      m_lapped((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS ||
               (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS)
{
}

SndFileSource::~SndFileSource()
{
    sf_close(m_file);
}

void SndFileSource::getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat)
{
    channelCount = m_channels;
    sampleRate = m_rate;
    sampleFormat = SF_F32;
}

int SndFileSource::read(int frameCount, float* buffer)
{
    int64_t want = std::min<int64_t>(std::max(frameCount, 0), m_length - m_position);
    if (want <= 0)
        return 0;
    sf_count_t got = sf_readf_float(m_file, buffer, want);
    if (got <= 0)
        return 0;
    m_position += got;
    return static_cast<int>(got);
}

void SndFileSource::setPosition(int position)
{
    int64_t target = std::clamp<int64_t>(position, 0, m_length);
    // A Vorbis or Opus decoder that lands mid-stream lacks the previous block's overlap,
    // so its first frames differ from a straight decode: land early and decode up to the
    // target (one largest block is enough).
    int64_t landing = m_lapped ? std::max<int64_t>(0, target - kLappedBlockFrames) : target;
    sf_count_t at = sf_seek(m_file, landing, SEEK_SET);
    if (at < 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "Cannot seek a sound file to frame %lld", static_cast<long long>(target));
        return;
    }
    m_position = at;
    if (at < target) {
        std::vector<float> scratch(static_cast<size_t>(target - at) * m_channels);
        m_position += std::max<sf_count_t>(0, sf_readf_float(m_file, scratch.data(), target - at));
    }
}

} // namespace audiere
