#pragma once
// The device over SDL2 audio: SDL's callback mixes float stereo at the output's own rate,
// and a feeder thread keeps the streaming streams' rings full. Owns one reference to SDL's
// audio subsystem while it lives.

#include "AudioDevice/MixerDevice.h"
#include "AudioDevice/RealTimePacer.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace audiere {

class SdlDevice final : public MixerDevice
{
public:
    // driver: an SDL audio driver name, or null for SDL's choice. rate and bufferFrames
    // are requests (0 for defaults). Null when no output can be opened.
    static SdlDevice* Open(const char* driver, int rate, int bufferFrames);

private:
    SdlDevice();
    ~SdlDevice() override;

    bool Start(const char* driver, int rate, int bufferFrames);
    static void SDLCALL Callback(void* userdata, Uint8* stream, int len);
    void FeederLoop();
    void OnFeedRequested() override;

    bool m_audioInitialised = false;
    SDL_AudioDeviceID m_output = 0;
    std::unique_ptr<RealTimePacer> m_pacer; // SDL's audio thread only
    std::atomic<bool> m_closing{false};
    std::mutex m_paceMutex; // the callback's wait, cut short by closing
    std::condition_variable m_paceWake;
    std::thread m_feeder;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_wakeRequested = false;
    bool m_quit = false;
};

} // namespace audiere
