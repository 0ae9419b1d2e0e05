#pragma once
// A fixture for tests of the audio manager: a manual device at a low rate (so frames and
// seconds convert exactly), the manager on it, generated sound files in a temporary
// folder, and a frame step that renders the frame's sound and then runs the manager's
// update, as the device and the main thread do.

#include "AudioDevice/ManualDevice.h"
#include "Quarnel/Audio/AudioManager.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A mono file holding value in every one of frames frames (float WAV); its folders are
// made as needed.
std::string WriteConstantSound(const std::string& path, int frames, float value, int rate);

class AudioFixture : public ::testing::Test
{
protected:
    static constexpr int kRate = 1000;

    AudioFixture();

    // A mono file holding value in every one of frames frames (float WAV).
    std::string WriteSound(const std::string& fileName, int frames, float value, int rate = kRate);
    // Renders dt seconds of sound, then CAudioManager::Update(dt); returns the last left
    // sample rendered.
    float Step(float dt);
    // Renders frames without an update, as a main thread that stalls.
    float Render(int frames);
    float StreamVolume(const PelfroFramework::CTrack* track) const { return track->GetStream()->getVolume(); }

    TempDir m_dir;
    audiere::RefPtr<audiere::ManualDevice> m_device = audiere::ManualDevice::Create(kRate);
    std::unique_ptr<CAudioManager> m_manager = std::make_unique<CAudioManager>();
    std::vector<float> m_out;
};
