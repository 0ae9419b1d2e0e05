// Mixing on the manual device: gain ramps, panning, sums of streams, resampling and the
// pitch shift.
#include "AudioDevice/AudioApi.h"
#include "AudioDevice/ManualDevice.h"
#include "AudioDevice/MixerDevice.h"

#include "Support/TempDir.h"
#include "SoundFiles.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace audiere;

namespace {

constexpr int kBlock = MixerDevice::kBlockFrames;

// Gives each test a directory of its own for generated sounds and a 44100 Hz device. Files written
// at that rate are mixed one source frame per output frame, which is why many tests can compare
// samples exactly.
class MixerFixture : public ::testing::Test
{
protected:
    // A float WAV (values stored exactly) of frames frames made by sample(frame, channel).
    template <typename F> std::string MakeFile(const char* name, int channels, int rate, int frames, F sample)
    {
        std::string path = m_dir / name;
        EXPECT_TRUE(SoundFiles::Write(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, channels, rate, frames, sample));
        return path;
    }
    OutputStreamPtr Open(const std::string& path, bool streaming)
    {
        OutputStreamPtr stream = OpenSound(m_device, OpenSampleSource(path.c_str()), streaming);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a stream cannot do.
        EXPECT_TRUE(stream);
        return stream;
    }

    TempDir m_dir;
    RefPtr<ManualDevice> m_device = ManualDevice::Create(44100);
};

// The output is interleaved stereo, so frame i has its left sample at 2 * i. After a change, frame
// i of the next block has the gain 1 - (i + 1) / kBlock: the first frame is already one step down,
// frame kBlock / 2 - 1 is at half, 0.25 here, and the last is exactly 0.
TEST_F(MixerFixture, VolumeChangeRampsOverOneBlockAndLands)
{
    std::string path = MakeFile("dc.wav", 1, 44100, 44100, [](int, int) { return 0.5f; });
    OutputStreamPtr stream = Open(path, false);
    stream->play();
    std::vector<float> out = m_device->Render(kBlock);
    EXPECT_EQ(out[0], 0.5f); // a stream that starts is at its volume at once
    EXPECT_EQ(out[2 * kBlock - 1], 0.5f);

    stream->setVolume(0.0f);
    out = m_device->Render(2 * kBlock);
    for (int i = 1; i < kBlock; ++i)
        ASSERT_LT(out[2 * i], out[2 * (i - 1)]) << "frame " << i;
    EXPECT_NEAR(out[0], 0.5f * (1.0f - 1.0f / kBlock), 1e-6);
    EXPECT_NEAR(out[2 * (kBlock / 2 - 1)], 0.25f, 1e-6);
    EXPECT_EQ(out[2 * (kBlock - 1)], 0.0f);
    EXPECT_TRUE(SoundFiles::IsSilent(out, kBlock, kBlock));
    EXPECT_TRUE(stream->isPlaying()); // silent, not stopped
    // One block at full volume and two after the change: a silent stream keeps advancing.
    EXPECT_EQ(stream->getPosition(), 3 * kBlock);
}

// Panning only turns down the side moved away from: at 0.5 the left gain is 1 - 0.5 = 0.5 and the
// right stays 1. A pan of 3 acts like 1. The gains and samples are exact binary fractions, so
// EXPECT_EQ is enough.
TEST_F(MixerFixture, PanSplitsBetweenTheChannels)
{
    struct PanCase
    {
        float pan;
        float left;
        float right;
    };
    const PanCase cases[] = {{-1.0f, 1.0f, 0.0f}, {-0.25f, 1.0f, 0.75f}, {0.0f, 1.0f, 1.0f},
                             {0.5f, 0.5f, 1.0f},  {1.0f, 0.0f, 1.0f},    {3.0f, 0.0f, 1.0f}};
    std::string mono = MakeFile("mono.wav", 1, 44100, 4000, [](int, int) { return 0.5f; });
    std::string stereo = MakeFile("stereo.wav", 2, 44100, 4000, [](int, int ch) { return ch == 0 ? 0.5f : -0.25f; });
    for (const PanCase& c : cases) {
        SCOPED_TRACE(c.pan);
        OutputStreamPtr a = Open(mono, false);
        a->setPan(c.pan);
        a->play();
        std::vector<float> out = m_device->Render(10);
        EXPECT_EQ(out[0], 0.5f * c.left);
        EXPECT_EQ(out[1], 0.5f * c.right);
        // Stopped so that the mono stream does not add to the stereo one rendered next.
        a->stop();

        OutputStreamPtr b = Open(stereo, true);
        b->setPan(c.pan);
        b->play();
        out = m_device->Render(10);
        EXPECT_EQ(out[0], 0.5f * c.left);
        // The right output comes from the right source channel alone; panning a stereo file does
        // not fold one side into the other.
        EXPECT_EQ(out[1], -0.25f * c.right);
    }
}

// The mono file goes to both sides and the stereo one is halved by its volume. At frame 331 the
// left is 0.0331 - 0.125 = -0.0919 and the right 0.0331 + 0.0331 = 0.0662.
TEST_F(MixerFixture, StreamsAddUp)
{
    std::string a = MakeFile("a.wav", 1, 44100, 4000, [](int i, int) { return i * 1e-4f; });
    std::string b = MakeFile("b.wav", 2, 44100, 4000, [](int i, int ch) { return ch == 0 ? -0.25f : i * 2e-4f; });
    OutputStreamPtr first = Open(a, false);
    OutputStreamPtr second = Open(b, true);
    second->setVolume(0.5f);
    first->play();
    second->play();
    std::vector<float> out = m_device->Render(3000);
    for (int i = 0; i < 3000; i += 331) {
        EXPECT_FLOAT_EQ(out[2 * i], i * 1e-4f - 0.125f);
        EXPECT_FLOAT_EQ(out[2 * i + 1], i * 1e-4f + i * 1e-4f);
    }
}

// One way of reading a source at another speed than the device's. The source frames per output
// frame are sourceRate / deviceRate * pitch.
struct RateCase
{
    const char* name;
    int sourceRate;
    int deviceRate;
    float pitch;
    bool streaming;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

// The steps are 0.5 for half rate and for an octave down, about 1.088 for 48000 on 44100, 2 for an
// octave up, and 0.5 * 1.5 = 0.75 for the last case.
const RateCase kRateCases[] = {
    {"HalfRatePreloaded", 22050, 44100, 1.0f, false}, {"HalfRateStreaming", 22050, 44100, 1.0f, true},
    {"Rate48kOn44k", 48000, 44100, 1.0f, true},       {"PitchUpOctave", 44100, 44100, 2.0f, false},
    {"PitchDownOctave", 44100, 44100, 0.5f, true},    {"PitchOnHalfRate", 22050, 44100, 1.5f, false},
};

// MixerFixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Resampling : public MixerFixture, public ::testing::WithParamInterface<RateCase>
{
};

// A ramp stays a ramp under linear interpolation, so every output frame is known exactly.
TEST_P(Resampling, FollowsTheSourceAtItsOwnRate)
{
    const RateCase& c = GetParam();
    const float slope = 1.0f / 65536;
    std::string path = MakeFile("ramp.wav", 1, c.sourceRate, 20000, [slope](int i, int) { return i * slope; });
    // Replaced before Open, which opens the stream on whatever m_device holds at that moment.
    m_device = ManualDevice::Create(c.deviceRate);
    OutputStreamPtr stream = Open(path, c.streaming);
    stream->setPitchShift(c.pitch);
    stream->play();
    const int rendered = 4000;
    std::vector<float> out = m_device->Render(rendered);
    // Even at the largest step, 2, the 4000 output frames reach only source frame 8000 of 20000,
    // so the end plays no part here.
    const double step = static_cast<double>(c.sourceRate) / c.deviceRate * c.pitch;
    for (int i = 0; i < rendered; ++i)
        ASSERT_NEAR(out[2 * i], i * step * slope, 1e-6) << "frame " << i;
    // The position counts whole source frames: for 48000 on 44100, 4000 * 1.0884 = 4353.7 gives
    // 4353.
    EXPECT_EQ(stream->getPosition(), static_cast<int>(std::floor(rendered * step)));
}

// The end comes after the output frame that uses the last source frame, however the
// frames are stepped over.
TEST_P(Resampling, EndsAfterTheLastSourceFrame)
{
    const RateCase& c = GetParam();
    const int length = 19999;
    std::string path = MakeFile("ramp.wav", 1, c.sourceRate, length, [](int i, int) { return 0.25f + i * 1e-5f; });
    m_device = ManualDevice::Create(c.deviceRate);
    OutputStreamPtr stream = Open(path, c.streaming);
    stream->setPitchShift(c.pitch);
    stream->play();
    const double step = static_cast<double>(c.sourceRate) / c.deviceRate * c.pitch;
    // Output frame k reads the source at k * step and is heard while that is below the length.
    // With step 2 this is ceil(19999 / 2) = 10000 frames, the last of which, 9999, reads source
    // frame 19998.
    const int audible = static_cast<int>(std::ceil(length / step));
    std::vector<float> out = m_device->Render(audible - 1);
    EXPECT_TRUE(stream->isPlaying());
    out = m_device->Render(200);
    // The last audible frame may fall between the last source frame and the end, as 39997 * 0.5 =
    // 19998.5 does, so the tolerance is one step of the ramp.
    EXPECT_NEAR(out[0], 0.25f + (length - 1) * 1e-5f, 1e-5f);
    EXPECT_TRUE(SoundFiles::IsSilent(out, 1, 199));
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(stream->getPosition(), 0);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rates, Resampling, ::testing::ValuesIn(kRateCases),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST_F(MixerFixture, SettingsAreClampedToTheirRanges)
{
    OutputStreamPtr stream = Open(MakeFile("s.wav", 1, 44100, 100, [](int, int) { return 0.1f; }), false);
    stream->setVolume(2.0f);
    EXPECT_EQ(stream->getVolume(), 1.0f);
    // NaN fails every ordered comparison, so a plain range check could let it through; the stream
    // has to turn it into 0.
    stream->setVolume(std::nanf(""));
    EXPECT_EQ(stream->getVolume(), 0.0f);
    stream->setPan(-7.0f);
    EXPECT_EQ(stream->getPan(), -1.0f);
    stream->setPitchShift(0.1f);
    EXPECT_EQ(stream->getPitchShift(), 0.5f);
    stream->setPitchShift(9.0f);
    EXPECT_EQ(stream->getPitchShift(), 2.0f);
    // The file has 100 frames, so the last valid position is 99, not the length.
    stream->setPosition(1000);
    EXPECT_EQ(stream->getPosition(), 99);
    stream->setPosition(-5);
    EXPECT_EQ(stream->getPosition(), 0);
}

// A short repeating sound in a streaming stream: the ring holds it many times over.
TEST_F(MixerFixture, ShortStreamingSoundRepeatsWithoutAGap)
{
    std::string path = MakeFile("tick.wav", 1, 44100, 37, [](int i, int) { return i * 0.01f; });
    OutputStreamPtr stream = Open(path, true);
    stream->setRepeat(true);
    stream->play();
    std::vector<float> out = m_device->Render(5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(out[2 * i], (i % 37) * 0.01f) << "frame " << i;
    // 135 whole repeats take 4995 frames, which leaves the position at 5.
    EXPECT_EQ(stream->getPosition(), 5000 % 37);
}

} // namespace
