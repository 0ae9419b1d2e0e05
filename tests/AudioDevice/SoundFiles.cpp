/*
 * Writes generated sounds to files, decodes them again as a reference, and compares rendered
 * stereo output with that reference. Write and Decode go through libsndfile with interleaved
 * floats and close the file they open; they share no state. MatchesSource and IsSilent take
 * positions in frames and turn them into value indices. The comparison allows no tolerance, so it
 * suits renders that only scale the source by a gain.
 */
#include "SoundFiles.h"

#include <sndfile.h>

#include <cmath>

namespace SoundFiles {

bool Write(const std::string& path, int sfFormat, int channels, int rate, int frames,
           const std::function<float(int, int)>& sample)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = sfFormat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i) * channels + c] = sample(i, c);
    // A short write does not return at once, because the file must be closed in either case;
    // closing can fail too.
    bool ok = sf_writef_float(file, data.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

std::vector<float> Decode(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> all;
    // The chunk holds whole frames. libsndfile returns frames, so the count is multiplied by the
    // channels before copying.
    std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
    sf_count_t got;
    while ((got = sf_readf_float(file, chunk.data(), 4096)) > 0)
        all.insert(all.end(), chunk.begin(), chunk.begin() + got * info.channels);
    sf_close(file);
    return all;
}

float Tone(int frame, int channel, int frames)
{
    const double frequency = channel == 0 ? 0.0371 : 0.0523; // cycles per frame
    // The envelope rises from 0.2 towards 0.8, so the tone stays within full scale: frame 15000 of
    // 30000 has 0.5. Frame 0 is 0 in both channels.
    const double envelope = 0.2 + 0.6 * frame / frames;
    return static_cast<float>(envelope * std::sin(2.0 * M_PI * frequency * frame));
}

} // namespace SoundFiles

namespace SoundFiles {

::testing::AssertionResult MatchesSource(const std::vector<float>& out, int outStart, const std::vector<float>& ref,
                                         int channels, int refStart, int count, float gain)
{
    for (int i = 0; i < count; ++i) {
        size_t o = 2 * static_cast<size_t>(outStart + i);
        // For a mono reference both reads below hit the same value; for stereo, frame 10 gives
        // values 20 and 21.
        size_t r = static_cast<size_t>(refStart + i) * channels;
        if (o + 1 >= out.size() || r + channels - 1 >= ref.size())
            return ::testing::AssertionFailure() << "frame " << i << " lies outside the buffers";
        float left = gain * ref[r];
        float right = gain * ref[r + channels - 1];
        if (out[o] != left || out[o + 1] != right)
            return ::testing::AssertionFailure()
                   << "output frame " << outStart + i << " is (" << out[o] << ", " << out[o + 1] << "), source frame "
                   << refStart + i << " gives (" << left << ", " << right << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsSilent(const std::vector<float>& out, int outStart, int count)
{
    // Counts values, two to a frame: start 100 and count 500 cover values 200 to 1199. A range
    // past the end throws through at().
    for (int i = 2 * outStart; i < 2 * (outStart + count); ++i) {
        if (out.at(i) != 0.0f)
            return ::testing::AssertionFailure() << "output value " << i << " is " << out[i];
    }
    return ::testing::AssertionSuccess();
}

} // namespace SoundFiles
