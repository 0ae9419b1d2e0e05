#pragma once
// An engine on a fake kit that keeps textures as pixel arrays (optionally wider than asked,
// as a kit that rounds sizes, or refusing locks), whose audio manager plays on a manual
// device, with the entity and movie script classes registered, in a temporary current
// folder. Movies are generated with libtheora's encoder.

#include "AudioDevice/ManualDevice.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Scene/EntityManager.h"

#include "../Core/FakeKit.h"
#include "Support/TempDir.h"
#include "tools/MovieFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class MovieKit : public FakeKit
{
public:
    struct STexture
    {
        int width, height;
        std::vector<DWORD> pixels;
        bool locked = false;
    };
    std::map<HTEXTURE, STexture> textures;
    HTEXTURE nextTexture = 1;
    int padWidth = 0; // extra columns every texture gets
    bool lockFails = false;
    int frees = 0;

    HTEXTURE Texture_Create(int width, int height) override;
    void Texture_Free(HTEXTURE texture) override;
    int Texture_GetWidth(HTEXTURE texture, bool) override;
    int Texture_GetHeight(HTEXTURE texture, bool) override;
    DWORD* Texture_Lock(HTEXTURE texture, bool, int, int, int, int) override;
    void Texture_Unlock(HTEXTURE texture) override;
};

class MovieTest : public ::testing::Test
{
protected:
    static constexpr int kRate = 1000;

    void SetUp() override;
    void TearDown() override;

    // The movie's bytes in a file of the current folder; returns its name.
    std::string WriteMovie(const std::string& name, const MovieFiles::SMovieSpec& spec);
    std::string WriteSound(const std::string& name, int frames);
    // A movie the entity manager has adopted.
    PelfroFramework::CMovieEntity* NewMovie();
    // Renders dt seconds of sound, then one engine frame of dt and its drawing.
    void Frame(float dt);
    // The frame's pixel at (x, y) of the picture.
    DWORD Pixel(const PelfroFramework::CMovieEntity* movie, int x, int y) const;
    // Which of the first count grey frames (MovieFiles::FrameLuma) the picture's centre
    // shows; -1 when none is close.
    int ShownFrame(const PelfroFramework::CMovieEntity* movie, int count) const;
    std::string Log() const;
    bool RunScript(const std::string& code);

    CAudioManager* Audio() const { return m_engine->GetAudioManager(); }
    CEntityManager* Entities() const { return m_engine->GetEntityManager(); }

    std::string m_oldCwd;
    TempDir m_work;
    TempDir m_save;
    MovieKit m_kit;
    audiere::RefPtr<audiere::ManualDevice> m_device = audiere::ManualDevice::Create(kRate);
    std::unique_ptr<PelfroFramework::CEngine> m_engine;
};
