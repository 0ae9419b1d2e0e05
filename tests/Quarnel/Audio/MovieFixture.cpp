/*
 * Keeps textures in memory in place of a graphics device and drives movies through the engine, so
 * that tests can read back what was shown. WriteMovie encodes a file, NewMovie has the manager
 * adopt an entity, Frame updates and draws, and ShownFrame identifies the picture through Pixel.
 * The fake kit must be in place before the base fixture starts and stay until it has shut down.
 */
#include "MovieFixture.h"

#include "Kit/HelperKit.h"

#include <cstdlib>

HTEXTURE MovieKit::Texture_Create(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Padding widens the stored row, and the width getter reports it, so callers can learn the
    // real pitch.
    STexture& t = textures[nextTexture];
    t.width = width + padWidth;
    t.height = height;
    t.pixels.assign(size_t(t.width) * height, 0);
    return nextTexture++;
}

void MovieKit::Texture_Free(HTEXTURE texture)
{
    // erase returns 0 for an unknown handle, so freeing a texture twice counts once.
    frees += int(textures.erase(texture));
}

int MovieKit::Texture_GetWidth(HTEXTURE texture, bool)
{
    auto found = textures.find(texture);
    return found == textures.end() ? 0 : found->second.width;
}

int MovieKit::Texture_GetHeight(HTEXTURE texture, bool)
{
    auto found = textures.find(texture);
    return found == textures.end() ? 0 : found->second.height;
}

DWORD* MovieKit::Texture_Lock(HTEXTURE texture, bool, int, int, int, int)
{
    auto found = textures.find(texture);
    // A second lock without an unlock fails. Flag and rectangle are ignored: the pointer is to the
    // whole texture.
    if (lockFails || found == textures.end() || found->second.locked)
        return nullptr;
    found->second.locked = true;
    return found->second.pixels.data();
}

void MovieKit::Texture_Unlock(HTEXTURE texture)
{
    auto found = textures.find(texture);
    if (found != textures.end())
        found->second.locked = false;
}

void MovieTest::SetUp()
{
    HelperKit::Substitute(&m_movieKit); // the frame sprite draws through the fake
    AudioScriptTest::SetUp();
}

void MovieTest::TearDown()
{
    // The base teardown comes first, so that movies have released their textures before the check.
    AudioScriptTest::TearDown();
    EXPECT_TRUE(m_movieKit.textures.empty()) << "a frame texture outlived its movie";
    HelperKit::Substitute(nullptr);
}

std::string MovieTest::WriteMovie(const std::string& name, const MovieFiles::SMovieSpec& spec)
{
    std::string bytes = MovieFiles::Encode(spec);
    EXPECT_FALSE(bytes.empty());
    m_work.Write(name, bytes);
    return name;
}

PelfroFramework::CMovieEntity* MovieTest::NewMovie()
{
    auto* movie = new PelfroFramework::CMovieEntity();
    Entities()->AddEntity(movie); // the manager owns it
    Frame(0.0f);                  // adopted, so the next frame updates it
    return movie;
}

void MovieTest::Frame(float dt)
{
    AudioScriptTest::Frame(dt);
    m_engine->OnRender();
}

DWORD MovieTest::Pixel(const PelfroFramework::CMovieEntity* movie, int x, int y) const
{
    auto found = m_movieKit.textures.find(movie->GetTexture());
    if (found == m_movieKit.textures.end())
        return 0;
    // Rows are stepped by the padded width. The caller keeps x and y inside the picture.
    return found->second.pixels[size_t(y) * found->second.width + x];
}

int MovieTest::ShownFrame(const PelfroFramework::CMovieEntity* movie, int count) const
{
    const th_info* info = movie->GetReader().GetInfo();
    if (!info || !movie->GetTexture())
        return -1;
    // With neutral chroma, red depends on luma alone. The first index within 4 levels wins.
    int red = int((Pixel(movie, int(info->pic_width / 2), int(info->pic_height / 2)) >> 16) & 0xFF);
    PelfroFramework::CMovieEntity::SPictureOptions plain;
    for (int i = 0; i < count; ++i) {
        DWORD expected =
            PelfroFramework::CMovieEntity::YCbCrToARGB(PelfroFramework::CMovieEntity::PackYCbCr(MovieFiles::FrameLuma(i), 128, 128), plain);
        if (std::abs(red - int((expected >> 16) & 0xFF)) <= 4)
            return i;
    }
    return -1;
}

std::string MovieTest::Log() const
{
    return TempDir::Read(m_save.Path() + "/Log.html");
}
