#include "AudioDevice/SDL/SdlDevice.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

namespace audiere {

namespace {

constexpr int kDefaultRate = 44100;
// Closing a device waits twice for two buffers to drain (SDL's thread, then its ALSA close):
// 512 frames keep that wait near 45 ms at the end of the game.
constexpr int kDefaultBufferFrames = 512;
// The feeder also wakes on its own, in case a request came between its checks.
constexpr std::chrono::milliseconds kFeedPeriod(20);

double SecondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

SdlDevice* SdlDevice::Open(const char* driver, int rate, int bufferFrames)
{
    auto* device = new SdlDevice();
    if (!device->Start(driver, rate, bufferFrames)) {
        delete device;
        return nullptr;
    }
    return device;
}

SdlDevice::SdlDevice() : MixerDevice("sdl", kDefaultRate) {}

bool SdlDevice::Start(const char* driver, int rate, int bufferFrames)
{
    if (driver && *driver && !SDL_WasInit(SDL_INIT_AUDIO)) {
        // The driver asked for wins over the environment, for this start only.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        m_audioInitialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        m_audioInitialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!m_audioInitialised) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "No audio output: %s", SDL_GetError());
        return false;
    }
    if (driver && *driver && SDL_strcmp(SDL_GetCurrentAudioDriver(), driver) != 0)
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "Audio driver %s asked for, %s in use", driver,
                    SDL_GetCurrentAudioDriver());

    SDL_AudioSpec want{};
    want.freq = rate > 0 ? rate : kDefaultRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(bufferFrames > 0 ? bufferFrames : kDefaultBufferFrames, 64, 8192));
    want.callback = &SdlDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Mixing at the output's own rate spares SDL a second resampling.
    m_output = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_output == 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "No audio output: %s", SDL_GetError());
        return false;
    }
    SetRate(have.freq);
    // Up to four buffers ahead of the clock: what a device that plays in real time holds.
    m_pacer.reset(new RealTimePacer(have.freq, 4.0 * have.samples / have.freq));
    m_feeder = std::thread(&SdlDevice::FeederLoop, this);
    SDL_PauseAudioDevice(m_output, 0);
    return true;
}

SdlDevice::~SdlDevice()
{
    // Closing waits for a callback in progress, so no mixing outlives the device.
    {
        std::lock_guard<std::mutex> lock(m_paceMutex);
        m_closing = true;
    }
    m_paceWake.notify_all();
    if (m_output)
        SDL_CloseAudioDevice(m_output);
    if (m_feeder.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_wakeMutex);
            m_quit = true;
        }
        m_wake.notify_one();
        m_feeder.join();
    }
    if (m_audioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL SdlDevice::Callback(void* userdata, Uint8* stream, int len)
{
    auto* device = static_cast<SdlDevice*>(userdata);
    // SDL holds the device's lock around each callback, and closing needs it: while the
    // device closes, callbacks return at once so that a device which does not block in
    // between (ALSA's null device) leaves the lock free most of the time.
    if (device->m_closing.load()) {
        std::memset(stream, 0, size_t(len));
        return;
    }
    auto* out = reinterpret_cast<float*>(stream);
    int frames = len / static_cast<int>(2 * sizeof(float));
    while (frames > 0) {
        int block = std::min(frames, kBlockFrames);
        device->MixBlock(out, block);
        for (int i = 0; i < 2 * block; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
        out += 2 * block;
        frames -= block;
    }
    double delay = device->m_pacer->Delay(len / static_cast<int>(2 * sizeof(float)), SecondsNow());
    if (delay > 0.0) {
        std::unique_lock<std::mutex> lock(device->m_paceMutex);
        device->m_paceWake.wait_for(lock, std::chrono::duration<double>(delay),
                                    [device] { return device->m_closing.load(); });
    }
}

void SdlDevice::OnFeedRequested()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_wakeRequested = true;
    }
    m_wake.notify_one();
}

void SdlDevice::FeederLoop()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wake.wait_for(lock, kFeedPeriod, [this] { return m_quit || m_wakeRequested; });
            if (m_quit)
                return;
            m_wakeRequested = false;
        }
        TakeFeedRequest();
        FeedAll();
    }
}

} // namespace audiere
