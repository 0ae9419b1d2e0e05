#pragma once
// The audio script fixture on a fake kit that keeps textures as pixel arrays (optionally
// wider than asked, as a kit that rounds sizes, or refusing locks). Movies are generated with libtheora's encoder.

#include "Quarnel/Audio/MovieEntity.h"

#include "AudioScriptFixture.h"
#include "tools/MovieFiles.h"

#include <gtest/gtest.h>

#include <map>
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

class MovieTest : public AudioScriptTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    FakeKit* Kit() override { return &m_movieKit; }

    // The movie's bytes in a file of the current folder; returns its name.
    std::string WriteMovie(const std::string& name, const MovieFiles::SMovieSpec& spec);
    // A movie the entity manager has adopted.
    PelfroFramework::CMovieEntity* NewMovie();
    // The engine frame of dt seconds, then its drawing.
    void Frame(float dt);
    // The frame's pixel at (x, y) of the picture.
    DWORD Pixel(const PelfroFramework::CMovieEntity* movie, int x, int y) const;
    // Which of the first count grey frames (MovieFiles::FrameLuma) the picture's centre
    // shows; -1 when none is close.
    int ShownFrame(const PelfroFramework::CMovieEntity* movie, int count) const;
    std::string Log() const;

    MovieKit m_movieKit;
};
