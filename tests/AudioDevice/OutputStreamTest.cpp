// The output stream's contract, over every format, channel count, rate and mode, on the
// manual device (mixing at the file's own rate, so output and source compare exactly).
#include "AudioDevice/AudioApi.h"
#include "AudioDevice/ManualDevice.h"
#include "AudioDevice/MixerStream.h"

#include "Support/TempDir.h"
#include "SoundFiles.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <ostream>
#include <string>
#include <vector>

using namespace audiere;
using SoundFiles::IsSilent;
using SoundFiles::MatchesSource;

namespace {

struct StreamCase
{
    std::string name;
    int sfFormat;
    const char* extension;
    int channels;
    int rate;
    bool streaming;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every combination of the three formats, two channel counts, two rates and two modes: 24 cases.
// The names are built from the same values, which keeps them unique.
std::vector<StreamCase> AllCases()
{
    struct Format
    {
        const char* name;
        int sfFormat;
        const char* extension;
    };
    const Format formats[] = {
        {"Wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, "wav"},
        {"Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "ogg"},
        {"Flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "flac"},
    };
    std::vector<StreamCase> cases;
    for (const Format& format : formats)
        for (int channels : {1, 2})
            for (int rate : {22050, 44100})
                for (bool streaming : {false, true})
                    cases.push_back({std::string(format.name) + (channels == 1 ? "_Mono_" : "_Stereo_") +
                                         std::to_string(rate) + (streaming ? "_Streaming" : "_Preloaded"),
                                     format.sfFormat, format.extension, channels, rate, streaming});
    return cases;
}

// The 12 cases that play through a ring. A preloaded stream has none that could run dry.
std::vector<StreamCase> StreamingCases()
{
    std::vector<StreamCase> cases;
    for (const StreamCase& c : AllCases())
        if (c.streaming)
            cases.push_back(c);
    return cases;
}

// Writes a tone in the case's format, decodes it as the reference, and opens a stopped stream on a
// device running at the file's rate. Each test then renders frames and compares them with a
// stretch of the reference.
class OutputStreamContract : public ::testing::TestWithParam<StreamCase>
{
protected:
    void SetUp() override
    {
        const StreamCase& c = GetParam();
        // One second: longer than a streaming ring, so the feeder has to refill it.
        m_frames = c.rate;
        m_path = m_dir / (std::string("tone.") + c.extension);
        // A local copy, because the lambda can capture it by value while a member would need this.
        int frames = m_frames;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_stream
        // and m_reference without checking them again.
        ASSERT_TRUE(SoundFiles::Write(m_path, c.sfFormat, c.channels, c.rate, m_frames,
                                      [frames](int i, int ch) { return SoundFiles::Tone(i, ch, frames); }));
        // Compared with the decoded file and not with the tone itself: Vorbis is lossy, so its
        // samples differ from those written.
        m_reference = SoundFiles::Decode(m_path);
        // The samples are interleaved: one second of 44100 Hz stereo is 88200 values.
        ASSERT_EQ(m_reference.size(), static_cast<size_t>(m_frames) * c.channels);
        m_device = ManualDevice::Create(c.rate);
        m_stream = OpenSound(m_device, OpenSampleSource(m_path.c_str()), c.streaming);
        ASSERT_TRUE(m_stream);
    }

    int Channels() const { return GetParam().channels; }

    // Members are destroyed in reverse order: the stream goes first, then the device, and the
    // directory holding the sound file last.
    TempDir m_dir;
    std::string m_path;
    int m_frames = 0;
    std::vector<float> m_reference;
    RefPtr<ManualDevice> m_device;
    OutputStreamPtr m_stream;
};

TEST_P(OutputStreamContract, LengthAndRateAreExactWhenTheFileOpens)
{
    // A second source on the same file, so asking it for its format and length does not disturb
    // the one the stream reads from.
    SampleSourcePtr source = OpenSampleSource(m_path.c_str());
    ASSERT_TRUE(source);
    int channels = 0;
    int rate = 0;
    SampleFormat format = SF_U8;
    source->getFormat(channels, rate, format);
    EXPECT_EQ(channels, GetParam().channels);
    EXPECT_EQ(rate, GetParam().rate);
    EXPECT_EQ(source->getLength(), m_frames);
    EXPECT_EQ(m_stream->getLength(), m_frames);
    EXPECT_EQ(m_stream->getPosition(), 0);
    EXPECT_FALSE(m_stream->isPlaying());
}

TEST_P(OutputStreamContract, PlaysGainTimesSourceAndCountsRenderedFrames)
{
    // Set before playing, so the gain holds from the first frame; a change during play would ramp
    // and the first block would not match.
    m_stream->setVolume(0.5f);
    m_stream->play();
    EXPECT_TRUE(m_stream->isPlaying());
    const int rendered = 3001; // not a whole number of blocks
    std::vector<float> out = m_device->Render(rendered);
    EXPECT_EQ(m_stream->getPosition(), rendered);
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), 0, rendered, 0.5f));
    EXPECT_TRUE(m_stream->isPlaying());
}

TEST_P(OutputStreamContract, EndsExactlyAtTheLengthAndRewinds)
{
    m_stream->play();
    // Stops one frame short of the end: for 22050 frames the position is 22049 and the stream must
    // still be playing.
    std::vector<float> out = m_device->Render(m_frames - 1);
    EXPECT_TRUE(m_stream->isPlaying());
    EXPECT_EQ(m_stream->getPosition(), m_frames - 1);
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), 0, m_frames - 1, 1.0f));

    out = m_device->Render(100);
    // Frame 0 of this output is the last source frame. The other 99 must be silent, with no sample
    // of a second lap.
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), m_frames - 1, 1, 1.0f));
    EXPECT_TRUE(IsSilent(out, 1, 99));
    EXPECT_FALSE(m_stream->isPlaying());
    EXPECT_EQ(m_stream->getPosition(), 0);

    // The next play starts at frame 0.
    m_stream->play();
    out = m_device->Render(1000);
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), 0, 1000, 1.0f));
}

TEST_P(OutputStreamContract, RepeatLoopsWithoutAGap)
{
    m_stream->setRepeat(true);
    m_stream->play();
    const int extra = 2000;
    // Two full laps and a bit: at 44100 Hz this renders 90200 frames. Each lap is compared from
    // source frame 0, so a gap or a lost frame at either seam would shift what follows and fail.
    std::vector<float> out = m_device->Render(2 * m_frames + extra);
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), 0, m_frames, 1.0f));
    EXPECT_TRUE(MatchesSource(out, m_frames, m_reference, Channels(), 0, m_frames, 1.0f));
    EXPECT_TRUE(MatchesSource(out, 2 * m_frames, m_reference, Channels(), 0, extra, 1.0f));
    EXPECT_TRUE(m_stream->isPlaying());
    // The position counts within the current lap, not from the first play.
    EXPECT_EQ(m_stream->getPosition(), extra);
}

TEST_P(OutputStreamContract, StopKeepsThePositionAndPlayDoesNotRestart)
{
    m_stream->play();
    m_device->Render(700);
    m_stream->play(); // already playing: goes on
    m_device->Render(300);
    // 700 + 300: a second play that restarted the sound would leave 300 here.
    EXPECT_EQ(m_stream->getPosition(), 1000);

    m_stream->stop();
    EXPECT_FALSE(m_stream->isPlaying());
    // The device goes on rendering while the stream is stopped; the stream adds nothing and its
    // position stands still.
    std::vector<float> out = m_device->Render(500);
    EXPECT_TRUE(IsSilent(out, 0, 500));
    EXPECT_EQ(m_stream->getPosition(), 1000);

    m_stream->play();
    out = m_device->Render(500);
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), 1000, 500, 1.0f));
}

TEST_P(OutputStreamContract, ResetAndSetPositionMoveWherePlayingGoesOn)
{
    m_stream->play();
    m_device->Render(1500);
    m_stream->reset();
    EXPECT_TRUE(m_stream->isPlaying());
    EXPECT_EQ(m_stream->getPosition(), 0);
    // A streaming ring may still hold frames from beyond 1500. They must be dropped on reset, or
    // they would be heard here in place of the start.
    std::vector<float> out = m_device->Render(600);
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), 0, 600, 1.0f));

    m_stream->stop();
    // 11042 for the 22050 Hz files and 22067 for the 44100 Hz ones; both leave more than the 800
    // frames rendered below.
    const int target = m_frames / 2 + 17;
    m_stream->setPosition(target);
    EXPECT_FALSE(m_stream->isPlaying());
    EXPECT_EQ(m_stream->getPosition(), target);
    m_stream->play();
    out = m_device->Render(800);
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), target, 800, 1.0f));
}

// Runs each contract test once for every case, listed under the case's own name.
INSTANTIATE_TEST_SUITE_P(Formats, OutputStreamContract, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// A feeder that falls behind: the stream plays what its ring holds, then silence, without
// moving its position or ending; fed again, it goes on where it stood.
class StalledFeeder : public OutputStreamContract
{
};

TEST_P(StalledFeeder, PlaysSilenceInPlaceUntilFedAgain)
{
    // Turned off only after SetUp has opened the stream, so the ring is already full and holds
    // exactly kRingFrames frames.
    m_device->SetAutoFeed(false);
    m_stream->play();
    const int held = MixerStream::kRingFrames;
    // The file is longer than the ring, so the silence after the held frames comes from the
    // missing refill and not from the end of the sound.
    std::vector<float> out = m_device->Render(held + 1000);
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), 0, held, 1.0f));
    EXPECT_TRUE(IsSilent(out, held, 1000));
    // Frames of silence are not counted. If they were, the sound would skip 1000 source frames
    // once it is fed again.
    EXPECT_EQ(m_stream->getPosition(), held);
    EXPECT_TRUE(m_stream->isPlaying());

    m_device->Feed();
    out = m_device->Render(1000);
    // The first frame after the gap is source frame held, the one that was due when the ring ran
    // empty.
    EXPECT_TRUE(MatchesSource(out, 0, m_reference, Channels(), held, 1000, 1.0f));
    EXPECT_EQ(m_stream->getPosition(), held + 1000);
}

// Deriving from the contract fixture reuses its SetUp but not its tests, so only the stall test
// runs here, over the streaming cases.
INSTANTIATE_TEST_SUITE_P(Formats, StalledFeeder, ::testing::ValuesIn(StreamingCases()),
                         [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

} // namespace
