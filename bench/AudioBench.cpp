// Audio adapter figures: mixing 32 voices for one 1,024-frame buffer, decoding Ogg Vorbis
// (as a real-time factor) and a volume change on 100 tracks, as the audio manager makes
// every frame; the audio manager's own frame update over 50 tracks; and opening then closing
// the SDL output by buffer size (0: the adapter's default), most of which is SDL's drain
// wait at the close.
#include "AudioDevice/AudioApi.h"
#include "AudioDevice/ManualDevice.h"
#include "Quarnel/Audio/AudioManager.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace audiere;

namespace {

constexpr int kDeviceRate = 44100;

// Test sounds, written once into a temporary folder that goes at exit.
class BenchFiles
{
public:
    BenchFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarnel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_dir = pattern;
    }
    ~BenchFiles()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Get(const std::string& name, int sfFormat, int channels, int rate, double seconds)
    {
        std::string path = m_dir + "/" + name;
        if (std::filesystem::exists(path))
            return path;
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = sfFormat;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        if (!file)
            return path;
        int frames = static_cast<int>(seconds * rate);
        std::vector<float> data(static_cast<size_t>(frames) * channels);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                data[static_cast<size_t>(i) * channels + c] =
                    0.4f * static_cast<float>(std::sin(2.0 * M_PI * (220.0 + 110.0 * c) * i / rate));
        sf_writef_float(file, data.data(), frames);
        sf_close(file);
        return path;
    }

private:
    std::string m_dir;
};

BenchFiles& Files()
{
    static BenchFiles files;
    return files;
}

// range(0) 0: every voice preloaded, mono and stereo, at the device rate. 1: the game's
// mix: rates 22050, 44100 and 48000 (resampled), a quarter of the voices streaming Vorbis.
void BM_Mix32Voices(benchmark::State& state)
{
    const bool mixed = state.range(0) == 1;
    RefPtr<ManualDevice> device = ManualDevice::Create(kDeviceRate);
    device->SetAutoFeed(false);
    std::vector<OutputStreamPtr> voices;
    for (int v = 0; v < 32; ++v) {
        int channels = 1 + v % 2;
        int rate = mixed ? (v % 3 == 0 ? 22050 : v % 3 == 1 ? 44100 : 48000) : kDeviceRate;
        bool streaming = mixed && v % 4 == 0;
        std::string name =
            "voice" + std::to_string(channels) + "_" + std::to_string(rate) + (streaming ? ".ogg" : ".wav");
        int format = streaming ? SF_FORMAT_OGG | SF_FORMAT_VORBIS : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        OutputStreamPtr voice =
            OpenSound(device, OpenSampleSource(Files().Get(name, format, channels, rate, 2.0).c_str()), streaming);
        if (!voice) {
            state.SkipWithError("cannot open a voice");
            return;
        }
        voice->setRepeat(true);
        voice->setVolume(0.5f);
        voice->setPan(v % 5 * 0.2f - 0.4f);
        voice->play();
        voices.push_back(voice);
    }
    std::vector<float> out(2 * 1024);
    int untilFeed = 8;
    for (auto _ : state) {
        device->Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        if (--untilFeed == 0) {
            // The feeder's decoding is measured on its own (BM_DecodeOggVorbis).
            state.PauseTiming();
            device->Feed();
            state.ResumeTiming();
            untilFeed = 8;
        }
    }
    // Seconds of sound mixed per second: the real-time factor of the mixer.
    state.counters["realtime_x"] =
        benchmark::Counter(1024.0 / kDeviceRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Mix32Voices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DecodeOggVorbis(benchmark::State& state)
{
    const double seconds = 10.0;
    std::string path = Files().Get("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kDeviceRate, seconds);
    std::vector<float> buffer(2 * 4096);
    for (auto _ : state) {
        SampleSourcePtr source = OpenSampleSource(path.c_str());
        if (!source) {
            state.SkipWithError("cannot open the Ogg Vorbis file");
            return;
        }
        while (source->read(4096, buffer.data()) > 0)
            benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeOggVorbis)->Unit(benchmark::kMillisecond);

void BM_SetVolume100Tracks(benchmark::State& state)
{
    RefPtr<ManualDevice> device = ManualDevice::Create(kDeviceRate);
    std::string path = Files().Get("effect.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.2);
    std::vector<OutputStreamPtr> tracks;
    for (int t = 0; t < 100; ++t)
        tracks.push_back(OpenSound(device, OpenSampleSource(path.c_str()), t % 2 == 0));
    float volume = 0.0f;
    for (auto _ : state) {
        volume = volume > 0.99f ? 0.0f : volume + 0.01f;
        for (OutputStreamPtr& track : tracks)
            track->setVolume(volume);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SetVolume100Tracks)->Unit(benchmark::kNanosecond);

// One frame of the audio manager with 50 tracks, as a scene might hold them: 30 effects
// (a few looping, some fading), 20 music pieces (one current and fading in, the rest
// stopped); the update walks every track whether it plays or not.
void BM_ManagerUpdate50Tracks(benchmark::State& state)
{
    CAudioManager manager;
    manager.SetDevice(ManualDevice::Create(kDeviceRate));
    std::string effect = Files().Get("effect.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.2);
    std::string music = Files().Get("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, kDeviceRate, 10.0);
    for (int t = 0; t < 30; ++t) {
        std::string name = "effect" + std::to_string(t);
        if (!manager.LoadSound(name, effect, 1.0f)) {
            state.SkipWithError("cannot load an effect");
            return;
        }
        manager.FindSoundTrack(name)->SetFading(t % 3 == 0);
        if (t % 5 == 0)
            manager.PlaySound(name, t % 10 == 0);
    }
    for (int t = 0; t < 20; ++t)
        if (!manager.LoadMusic("music" + std::to_string(t), music, 1.0f)) {
            state.SkipWithError("cannot load a piece");
            return;
        }
    manager.PlayMusic("music0", true, [] {});
    for (auto _ : state) {
        manager.Update(0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_ManagerUpdate50Tracks)->Unit(benchmark::kMicrosecond);

// SDL's dummy driver: no sound hardware, the same close path in SDL's device thread.
void BM_SdlOutputOpenClose(benchmark::State& state)
{
    std::string parameters = state.range(0) ? "buffer=" + std::to_string(state.range(0)) : std::string();
    for (auto _ : state) {
        AudioDevicePtr device = OpenDevice("dummy", parameters.c_str());
        if (!device) {
            state.SkipWithError("no SDL audio output");
            return;
        }
        device = nullptr;
    }
}
BENCHMARK(BM_SdlOutputOpenClose)->Arg(0)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
