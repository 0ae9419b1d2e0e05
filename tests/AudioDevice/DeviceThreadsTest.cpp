// The program's thread driving streams while another thread mixes and a third feeds, as on
// a real device; run under ThreadSanitizer to check the locking.
#include "AudioDevice/AudioApi.h"
#include "AudioDevice/ManualDevice.h"

#include "Support/TempDir.h"
#include "SoundFiles.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace audiere;

namespace {

TEST(DeviceThreadsTest, StreamsChangeWhileMixingAndFeedingGoOn)
{
    TempDir dir;
    std::string path = dir / "loop.flac";
    const int frames = 20000;
    ASSERT_TRUE(SoundFiles::Write(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, frames,
                                  [](int i, int ch) { return SoundFiles::Tone(i, ch, frames); }));
    RefPtr<ManualDevice> device = ManualDevice::Create(44100);
    // Rendering no longer refills the rings itself, so the feeder thread below does that work and
    // really competes with the mixer.
    device->SetAutoFeed(false);

    // Atomic because several threads touch them: a plain flag would be a data race of the test's
    // own, which ThreadSanitizer would report.
    std::atomic<bool> done{false};
    std::atomic<long> mixed{0};
    std::thread mixer([&] {
        std::vector<float> out(2 * 256);
        while (!done.load()) {
            device->Render(out.data(), 256);
            mixed.fetch_add(256);
            // Spinning threads would starve the program's thread of the locks.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread feeder([&] {
        while (!done.load()) {
            device->Feed();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });

    OutputStreamPtr music = OpenSound(device, OpenSampleSource(path.c_str()), true);
    ASSERT_TRUE(music);
    music->setRepeat(true);
    music->play();
    // Even rounds open a streaming effect and odd rounds a preloaded one, so both kinds join and
    // leave the mix.
    for (int round = 0; round < 200; ++round) {
        // Streams come and go while they play.
        OutputStreamPtr effect = OpenSound(device, OpenSampleSource(path.c_str()), round % 2 == 0);
        ASSERT_TRUE(effect);
        effect->play();
        for (int step = 0; step < 20; ++step) {
            // Over the 20 steps the volume runs from 0 to 0.95, the pan from -1 to 0.9 and the
            // requested pitch from 0.5 to 2.4, which passes the upper limit of 2.
            music->setVolume(step / 20.0f);
            music->setPan(step / 10.0f - 1.0f);
            effect->setPitchShift(0.5f + step / 10.0f);
            EXPECT_TRUE(music->isPlaying());
            // The music repeats, so its position wraps at the length and must never be seen at
            // 20000 itself.
            EXPECT_LT(music->getPosition(), frames);
        }
        // The furthest jump is in round 196, to frame 9800, well inside the file.
        if (round % 7 == 0)
            music->setPosition(round * 50);
        if (round % 11 == 0) {
            music->stop();
            music->reset();
            music->play();
        }
        effect->stop();
    }
    // Both threads use the device and the atomics by reference, so they must have ended before
    // these locals go.
    done.store(true);
    mixer.join();
    feeder.join();
    EXPECT_GT(mixed.load(), 0);
    EXPECT_TRUE(music->isPlaying());
}

} // namespace
