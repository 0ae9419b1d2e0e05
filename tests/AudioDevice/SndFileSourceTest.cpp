// Opening sound files: what gives no source, and MP3 lengths that hold to the last frame.
#include "AudioDevice/AudioApi.h"
#include "AudioDevice/ManualDevice.h"

#include "Support/TempDir.h"
#include "SoundFiles.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <random>
#include <ostream>
#include <string>

using namespace audiere;

namespace {

// Pairs a case name with a function that makes the file. The function runs inside the test, so
// each case gets its file in that test's own temporary folder and not when the table is set up at
// start-up.
struct BadFile
{
    const char* name;
    // Makes the file in dir and returns the path to open.
    std::string (*make)(const TempDir& dir);
};

// Names the case in test listings instead of its bytes.
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

std::string Garbage(const TempDir& dir, size_t size)
{
    // The fixed seed gives the same bytes on every run, so a failure with this noise can be
    // repeated.
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    return dir.Write("noise.ogg", bytes);
}

// Each row becomes a test of its own. The name ends up in the test's name, where GoogleTest takes
// only letters, digits and underscores.
const BadFile kBadFiles[] = {
    {"Missing", [](const TempDir& dir) { return dir / "absent.wav"; }},
    {"Folder", [](const TempDir& dir) { return dir.Path(); }},
    // Opening a pipe for reading would wait for a writer that never comes.
    {"Pipe",
     [](const TempDir& dir) {
         std::string path = dir / "pipe.wav";
         mkfifo(path.c_str(), 0600);
         return path;
     }},
    {"DeviceNode", [](const TempDir&) { return std::string("/dev/zero"); }},
    {"Text", [](const TempDir& dir) { return dir.Write("notes.wav", "this is not a sound, only some words\n"); }},
    {"RandomBytes", [](const TempDir& dir) { return Garbage(dir, 20000); }},
    {"TruncatedHeader",
     [](const TempDir& dir) {
         // A whole file is written first, so the cut alone spoils it. Its first 20 bytes are the
         // 12-byte RIFF header and one 8-byte chunk header, without that chunk's data.
         std::string path = dir / "full.wav";
         SoundFiles::Write(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1000, [](int, int) { return 0.1f; });
         return dir.Write("cut.wav", TempDir::Read(path).substr(0, 20));
     }},
    {"NoFrames",
     [](const TempDir& dir) {
         // The header is well formed and only the sound is missing: a length of 0 frames counts as
         // unplayable, not as a very short sound.
         std::string path = dir / "empty.wav";
         SoundFiles::Write(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0, [](int, int) { return 0.0f; });
         return path;
     }},
    {"ThreeChannels",
     [](const TempDir& dir) {
         // The file is sound in every other way and has 1000 frames, so the channel count is the
         // one reason for refusing it.
         std::string path = dir / "three.wav";
         SoundFiles::Write(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 22050, 1000, [](int, int) { return 0.1f; });
         return path;
     }},
};

class UnplayableFile : public ::testing::TestWithParam<BadFile>
{
};

// The empty source is handed on to OpenSound on purpose: callers may chain the two calls without a
// check between them, and must get an empty stream in both modes.
TEST_P(UnplayableFile, GivesNoSourceAndNoSound)
{
    TempDir dir;
    std::string path = GetParam().make(dir);
    SampleSourcePtr source = OpenSampleSource(path.c_str());
    EXPECT_FALSE(source);
    RefPtr<ManualDevice> device = ManualDevice::Create(22050);
    EXPECT_FALSE(OpenSound(device, source, false));
    EXPECT_FALSE(OpenSound(device, source, true));
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST(SndFileSourceTest, NullNameGivesNoSource)
{
    // A null name is a permitted argument that gives an empty pointer.
    EXPECT_FALSE(OpenSampleSource(nullptr));
}

// MP3 lengths are where decoders disagree: the stated length has to be where the sound
// really ends, in both modes.
class Mp3Length : public ::testing::TestWithParam<bool>
{
};

TEST_P(Mp3Length, IsWhereTheDecodedSoundEnds)
{
    TempDir dir;
    std::string path = dir / "tone.mp3";
    const int frames = 30000;
    // MP3 writing depends on how libsndfile was built, so a failed write skips the test and does
    // not count against the device.
    if (!SoundFiles::Write(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 44100, frames,
                           [](int i, int ch) { return SoundFiles::Tone(i, ch, frames); }))
        GTEST_SKIP() << "this libsndfile writes no MP3";
    // The reference decode sets the expected length, not the 30000 frames written: MP3 codes sound
    // in blocks of 1152 samples, so the decoded count may differ.
    std::vector<float> reference = SoundFiles::Decode(path);
    ASSERT_FALSE(reference.empty());
    const int length = static_cast<int>(reference.size());

    // The device runs at the file's own 44100 Hz, so output frames can be compared with source
    // frames one to one.
    RefPtr<ManualDevice> device = ManualDevice::Create(44100);
    SampleSourcePtr source = OpenSampleSource(path.c_str());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getLength(), length);
    OutputStreamPtr stream = OpenSound(device, source, GetParam());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->getLength(), length);
    stream->play();
    // Rendering 500 frames past the end shows both sides of it: the last source frame must still
    // be heard, then silence, and the stream must stop by itself.
    std::vector<float> out = device->Render(length + 500);
    EXPECT_TRUE(SoundFiles::MatchesSource(out, 0, reference, 1, 0, length, 1.0f));
    EXPECT_TRUE(SoundFiles::IsSilent(out, length, 500));
    EXPECT_FALSE(stream->isPlaying());
}

// The flag goes to OpenSound as its last argument: false is the preloaded mode, true the streaming
// one.
INSTANTIATE_TEST_SUITE_P(Modes, Mp3Length, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Streaming" : "Preloaded";
});

// The content chooses the decoder, whatever the file is called.
TEST(SndFileSourceTest, FormatComesFromTheContentNotTheName)
{
    struct Misnamed
    {
        const char* name;
        int sfFormat;
    };
    const Misnamed cases[] = {
        {"really-vorbis.wav", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"really-wav.ogg", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"really-flac.mp3", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"no-extension", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    };
    TempDir dir;
    for (const Misnamed& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / c.name;
        ASSERT_TRUE(SoundFiles::Write(path, c.sfFormat, 2, 22050, 5000,
                                      [](int i, int ch) { return SoundFiles::Tone(i, ch, 5000); }));
        // No row holds an MP3, so the FF_MP3 argument is as wrong as the names are and must not
        // decide the decoder either.
        SampleSourcePtr source = OpenSampleSource(path.c_str(), FF_MP3);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->getLength(), 5000);
        std::vector<float> reference = SoundFiles::Decode(path);
        std::vector<float> read(reference.size());
        // read counts frames, while the buffer counts values: 5000 stereo frames fill 10000
        // floats.
        EXPECT_EQ(source->read(5000, read.data()), 5000);
        EXPECT_EQ(read, reference);
    }
}

TEST(SndFileSourceTest, ReadStopsAtTheLengthAndSeeksBack)
{
    TempDir dir;
    std::string path = dir / "ramp.wav";
    ASSERT_TRUE(SoundFiles::Write(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 22050, 100,
                                  [](int i, int ch) { return i * 0.01f - ch * 0.5f; }));
    SampleSourcePtr source = OpenSampleSource(path.c_str());
    ASSERT_TRUE(source);
    // Room for 200 stereo frames, twice what the file has, so the first read asks past the end and
    // gets 100; the next gets 0 and leaves the position at 100.
    float buffer[2 * 200];
    EXPECT_EQ(source->read(200, buffer), 100);
    EXPECT_EQ(source->read(200, buffer), 0);
    EXPECT_EQ(source->getPosition(), 100);
    // Having reached the end must not block a seek. Frame 40 holds about 0.4 and -0.1, and float
    // WAV keeps the values bit for bit, so they are compared exactly.
    source->setPosition(40);
    EXPECT_EQ(source->read(1, buffer), 1);
    EXPECT_EQ(buffer[0], 40 * 0.01f);
    EXPECT_EQ(buffer[1], 40 * 0.01f - 0.5f);
    source->reset();
    EXPECT_EQ(source->getPosition(), 0);
}

} // namespace
