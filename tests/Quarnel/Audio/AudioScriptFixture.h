#pragma once
// An engine started on the fake kit, whose audio manager plays on a manual device, with the
// entity and audio script classes and the global sound functions registered, in a
// temporary current folder. A frame renders the frame's sound, then runs the engine's
// frame (entities, then audio).

#include "AudioDevice/ManualDevice.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Scene/EntityManager.h"

#include "../Core/FakeKit.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <luabind/object.hpp>

#include <memory>
#include <string>
#include <vector>

class AudioScriptTest : public ::testing::Test
{
protected:
    static constexpr int kRate = 1000;

    void SetUp() override;
    void TearDown() override;
    // The kit the engine starts on.
    virtual FakeKit* Kit() { return &m_kit; }

    // A file under the current folder (the name as it is on disk).
    std::string WriteSound(const std::string& name, int frames, float value = 0.5f, int rate = kRate);
    bool Run(const std::string& code);
    // Renders dt seconds, then one engine frame of dt.
    void Frame(float dt = 0.03f);
    void Frames(int count, float dt = 0.03f);
    template <typename T> T Global(const std::string& name) const
    {
        return luabind::object_cast<T>(GlobalObject(name));
    }
    bool IsNil(const std::string& name) const;
    std::vector<std::string> ErrorRows() const;

    CAudioManager* Audio() const { return m_engine->GetAudioManager(); }
    CEntityManager* Entities() const { return m_engine->GetEntityManager(); }

    std::string m_oldCwd;
    TempDir m_work;
    TempDir m_save;
    FakeKit m_kit;
    audiere::RefPtr<audiere::ManualDevice> m_device = audiere::ManualDevice::Create(kRate);
    std::unique_ptr<PelfroFramework::CEngine> m_engine;

private:
    luabind::object GlobalObject(const std::string& name) const;
};
