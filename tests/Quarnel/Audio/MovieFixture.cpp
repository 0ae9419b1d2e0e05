#include "MovieFixture.h"

#include "Kit/HelperKit.h"
#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Quarnel/Audio/AudioScriptModules.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/SceneScriptModules.h"

#include "AudioFixture.h"

#include <cmath>
#include <cstdlib>
#include <unistd.h>

HTEXTURE MovieKit::Texture_Create(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    STexture& t = textures[nextTexture];
    t.width = width + padWidth;
    t.height = height;
    t.pixels.assign(size_t(t.width) * height, 0);
    return nextTexture++;
}

void MovieKit::Texture_Free(HTEXTURE texture)
{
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

namespace {

const std::vector<SScriptModule>& TestModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back(EntityScriptModule());
        table.push_back(MovieEntityScriptModule());
        return table;
    }();
    return modules;
}

} // namespace

void MovieTest::SetUp()
{
    InstallScriptModules(TestModules());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    m_oldCwd = cwd;
    ASSERT_EQ(chdir(m_work.Path().c_str()), 0);
    FakeKit::s_current = &m_kit;
    PelfroFramework::CEngine::SetKitFactory(&FakeKit::Create);
    HelperKit::Substitute(&m_kit); // the frame sprite draws through the fake
    CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
    m_engine = std::make_unique<PelfroFramework::CEngine>();
    m_engine->InstallManagers(std::make_unique<Quarnel::CAudioEngineManagers>());
    m_engine->SetSaveFolder(m_save.Path() + "/");
    ASSERT_TRUE(m_engine->Startup());
    ASSERT_NE(Audio(), nullptr);
    Audio()->SetDevice(m_device);
}

void MovieTest::TearDown()
{
    RunScript("T = nil collectgarbage()");
    m_engine.reset();
    EXPECT_TRUE(m_kit.textures.empty()) << "a frame texture outlived its movie";
    HelperKit::Substitute(nullptr);
    PelfroFramework::CEngine::SetKitFactory(nullptr);
    FakeKit::s_current = nullptr;
    CGameLog::Instance().SetDescriptionSource({});
    CGameLog::Instance().SetPath("");
    ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
}

std::string MovieTest::WriteMovie(const std::string& name, const MovieFiles::SMovieSpec& spec)
{
    std::string bytes = MovieFiles::Encode(spec);
    EXPECT_FALSE(bytes.empty());
    m_work.Write(name, bytes);
    return name;
}

std::string MovieTest::WriteSound(const std::string& name, int frames)
{
    WriteConstantSound(m_work / name, frames, 0.25f, kRate);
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
    m_device->Render(static_cast<int>(std::lround(dt * kRate)));
    m_kit.delta = dt;
    m_engine->OnFrame();
    m_engine->OnRender();
}

DWORD MovieTest::Pixel(const PelfroFramework::CMovieEntity* movie, int x, int y) const
{
    auto found = m_kit.textures.find(movie->GetTexture());
    if (found == m_kit.textures.end())
        return 0;
    return found->second.pixels[size_t(y) * found->second.width + x];
}

int MovieTest::ShownFrame(const PelfroFramework::CMovieEntity* movie, int count) const
{
    const th_info* info = movie->GetReader().GetInfo();
    if (!info || !movie->GetTexture())
        return -1;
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

bool MovieTest::RunScript(const std::string& code)
{
    return ScriptHost::Instance().DoString(code);
}
