// The device over SDL2: the default open path on the dummy driver with its real threads,
// and real output through the disk driver.
#include "AudioDevice/AudioApi.h"

#include "Support/TempDir.h"
#include "SoundFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace audiere;

namespace {

// Waits for a condition the device's own threads bring about; the limit only keeps a
// broken build from hanging.
template <typename F> bool WaitFor(F condition)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlDeviceTest, DefaultOpenPlaysAndFeedsOnItsOwnThreads)
{
    TempDir dir;
    std::string path = dir / "music.ogg";
    const int frames = 44100;
    ASSERT_TRUE(SoundFiles::Write(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, frames,
                                  [](int i, int ch) { return SoundFiles::Tone(i, ch, frames); }));
    AudioDevicePtr device = OpenDevice(nullptr, "global=false");
    ASSERT_TRUE(device) << "the dummy driver should always open";
    OutputStreamPtr music = OpenSound(device, OpenSampleSource(path.c_str()), true);
    OutputStreamPtr effect = OpenSound(device, OpenSampleSource(path.c_str()), false);
    ASSERT_TRUE(music);
    ASSERT_TRUE(effect);
    // The stream keeps the device alive.
    device = AudioDevicePtr();

    music->setRepeat(true);
    music->play();
    effect->play();
    // Past the first ring's worth, so the feeder thread has refilled it.
    int volumeSteps = 0;
    ASSERT_TRUE(WaitFor([&] {
        music->setVolume((++volumeSteps % 100) / 100.0f);
        return music->getPosition() > 30000;
    }));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(WaitFor([&] { return !effect->isPlaying(); }));
    EXPECT_EQ(effect->getPosition(), 0);
    music->stop();
    int stoppedAt = music->getPosition();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->getPosition(), stoppedAt);
}

TEST(SdlDeviceTest, OutputThatCannotOpenMeansNoDevice)
{
    if (SDL_WasInit(SDL_INIT_AUDIO))
        GTEST_SKIP() << "SDL audio is already up with a driver of its own";
    EXPECT_FALSE(OpenDevice("no-such-driver", "global=false"));
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    EXPECT_EQ(AdrOpenSound(nullptr, nullptr, false), nullptr);
}

TEST(SdlDeviceTest, DiskDriverWritesTheMixedSound)
{
    TempDir dir;
    std::string output = dir / "out.raw";
    std::string path = dir / "tone.wav";
    const int frames = 11025;
    const float amplitude = 0.5f;
    ASSERT_TRUE(SoundFiles::Write(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, frames, [=](int i, int) {
        return amplitude * static_cast<float>(std::sin(2.0 * M_PI * 441.0 * i / 44100.0));
    }));
    std::vector<float> reference = SoundFiles::Decode(path);
    SDL_setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        AudioDevicePtr device = OpenDevice("disk", "rate=44100,buffer=512");
        ASSERT_TRUE(device);
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        OutputStreamPtr tone = OpenSound(device, OpenSampleSource(path.c_str()), false);
        ASSERT_TRUE(tone);
        tone->setPan(-0.5f);
        tone->play();
        ASSERT_TRUE(WaitFor([&] { return !tone->isPlaying(); }));
    }
    unsetenv("SDL_DISKAUDIOFILE");

    // The file holds float stereo as mixed: silence until the tone starts, then the tone.
    std::string bytes = TempDir::Read(output);
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    size_t start = 0;
    while (start < out.size() && out[start] == 0.0f)
        ++start;
    ASSERT_LT(start, out.size()) << "nothing but silence was written";
    // The tone's first frame is 0, so the first value written is the second frame's left.
    size_t first = start / 2 - 1;
    ASSERT_GE(out.size() / 2, first + frames) << "the tone was cut short";
    std::vector<float> written(out.begin() + 2 * first, out.begin() + 2 * (first + frames));
    EXPECT_TRUE(SoundFiles::MatchesSource(written, 0, reference, 1, 0, 1, 1.0f));
    for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(written[2 * i], reference[i]) << "frame " << i;
        ASSERT_EQ(written[2 * i + 1], 0.5f * reference[i]) << "frame " << i;
    }
}

} // namespace
