// Sources whose stated length is not what they deliver (an estimated MP3 length, a file cut
// short after it opened): the stream still ends where its getLength says.
#include "AudioDevice/AudioApi.h"
#include "AudioDevice/ManualDevice.h"

#include "SoundFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace audiere;

namespace {

// Mono at 44100 Hz; frame i is i * 1e-4. States one length and delivers another.
class LyingSource final : public SampleSource
{
public:
    LyingSource(int stated, int delivered) : m_stated(stated), m_delivered(delivered) {}

    void getFormat(int& channelCount, int& sampleRate, SampleFormat& sampleFormat) override
    {
        channelCount = 1;
        sampleRate = 44100;
        sampleFormat = SF_F32;
    }
    int read(int frameCount, float* buffer) override
    {
        int count = std::max(0, std::min(frameCount, m_delivered - m_position));
        for (int i = 0; i < count; ++i)
            buffer[i] = (m_position + i) * 1e-4f;
        m_position += count;
        return count;
    }
    void reset() override { m_position = 0; }
    bool isSeekable() override { return true; }
    int getLength() override { return m_stated; }
    void setPosition(int position) override { m_position = position; }
    int getPosition() override { return m_position; }

private:
    int m_stated;
    int m_delivered;
    int m_position = 0;
};

struct LyingCase
{
    const char* name;
    int stated;
    int delivered;
    bool streaming;
    int length; // what the stream should report and end at
};

void PrintTo(const LyingCase& c, std::ostream* os)
{
    *os << c.name;
}

const LyingCase kCases[] = {
    // Preloading decodes every frame, so the frames found are the length.
    {"ShortPreloaded", 5000, 3000, false, 3000},
    {"LongPreloaded", 5000, 8000, false, 5000},
    // Streaming has only the stated length: silence makes up what is missing.
    {"ShortStreaming", 5000, 3000, true, 5000},
    {"LongStreaming", 5000, 8000, true, 5000},
};

class LyingSourceTest : public ::testing::TestWithParam<LyingCase>
{
};

TEST_P(LyingSourceTest, StreamEndsAtItsStatedLength)
{
    const LyingCase& c = GetParam();
    RefPtr<ManualDevice> device = ManualDevice::Create(44100);
    OutputStreamPtr stream = OpenSound(device, SampleSourcePtr(new LyingSource(c.stated, c.delivered)), c.streaming);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->getLength(), c.length);
    stream->setRepeat(true);
    stream->play();
    std::vector<float> out = device->Render(2 * c.length);
    const int real = std::min(c.length, c.delivered);
    for (int lap = 0; lap < 2; ++lap) {
        for (int i = 0; i < real; ++i)
            ASSERT_EQ(out[2 * (lap * c.length + i)], i * 1e-4f) << "lap " << lap << " frame " << i;
        EXPECT_TRUE(SoundFiles::IsSilent(out, lap * c.length + real, c.length - real));
    }
    EXPECT_EQ(stream->getPosition(), 0);
    stream->setRepeat(false);
    device->Render(c.length - 1);
    EXPECT_TRUE(stream->isPlaying());
    device->Render(1);
    EXPECT_FALSE(stream->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Lengths, LyingSourceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LyingCase>& info) { return info.param.name; });

} // namespace
