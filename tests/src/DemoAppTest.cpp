#include "src/DemoApp.h"

#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/MovieEntity.h"

#include "Kit/hgeAnimation.h"
#include "Kit/hgeSprite.h"
#include "Kit/hgeParticleSystem.h"
#include "Quarnel/GUI/GUIControl.h"
#include "Quarnel/GUI/GUIEntity.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Scene/AnimExEntity.h"
#include "Quarnel/Scene/CompositionSequence.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"
#include "Quarnel/Scene/SpriteExEntity.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

size_t Find(const std::string& text, const std::string& needle, size_t from = 0)
{
    return text.find(needle, from);
}

// The demo with its intro cut short: in the second frame it notes the intro movie and
// stops it, as its end would, so the scene starts in the third.
class CutIntroApp : public CDemoApp
{
public:
    bool moviePlaying = false;
    bool movieHadFrame = false; // its texture and soundtrack
    bool sceneDuringIntro = false;
    // Frames are as long as the machine makes them: with this set, the run ends two frames
    // after the screen has faded in wholly, whatever the frame limit.
    bool endWhenFadedIn = false;

    void RunLoopFrame(Quarnel::CRunLoop* loop, float elapsed) override
    {
        CDemoApp::RunLoopFrame(loop, elapsed);
        if (endWhenFadedIn && !m_fadedIn) {
            auto* screen = dynamic_cast<Quarnel::CScreenEx*>(GetEntityManager()->FindEntity("DemoScreen"));
            if (screen && screen->GetOpacity() >= 1.0f) {
                m_fadedIn = true;
                SetFrameLimit(GetFrames() + 2);
            }
        }
        if (GetFrames() != 2)
            return;
        for (PelfroFramework::CEntity* e : GetEntityManager()->GetEntities()) {
            if (auto* movie = dynamic_cast<PelfroFramework::CMovieEntity*>(e)) {
                moviePlaying = movie->IsPlaying() && IsIntroRunning();
                movieHadFrame = movie->GetTexture() != 0 && movie->GetSound();
                movie->StopMovie();
            }
            sceneDuringIntro = sceneDuringIntro || dynamic_cast<Quarnel::CSpriteExEntity*>(e);
        }
    }

private:
    bool m_fadedIn = false;
};

// The application on the real kit (offscreen video): start-up, a few frames and shutdown
// all land in the logs of the save folder.
TEST(DemoAppTest, RunsFramesAndLogsEveryStep)
{
    TempDir dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    dir.Write("work/app.ini", "[SYSTEM]\nWindowed=1\nSysCursor=1\n");
    // The game runs in its own folder, beside its data.
    ASSERT_EQ(symlink(QUARNEL_SOURCE_DIR "/data", (dir / "work/data").c_str()), 0);
    ASSERT_EQ(chdir((dir / "work").c_str()), 0);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    std::string save = dir / "data/Tandril Game Studios/Dunmirth - Hollowmere/SE/";
    {
        CutIntroApp app;
        EXPECT_EQ(app.GetSaveFolder(), save);
        // A desktop larger than the logical screen, so the window is not forced full screen.
        app.SetDesktopSizeSource([](int& w, int& h) {
            w = 1920;
            h = 1080;
            return true;
        });
        app.SetFrameLimit(8); // the scene starts in the third, after the intro
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.GetFrames(), 8);
        // The intro movie played first, with its soundtrack, before any of the scene.
        EXPECT_TRUE(app.moviePlaying);
        EXPECT_TRUE(app.movieHadFrame);
        EXPECT_FALSE(app.sceneDuringIntro);
        EXPECT_FALSE(app.IsIntroRunning());
        // The start-up audio script: the demo piece is the current music, repeating, and
        // the click has played.
        CAudioManager* audio = app.GetAudioManager();
        ASSERT_TRUE(audio && audio->HasDevice());
        EXPECT_EQ(audio->GetCurrentMusicName(), "DemoTheme");
        ASSERT_TRUE(audio->HasMusic("DemoTheme"));
        EXPECT_TRUE(audio->FindMusicTrack("DemoTheme")->GetStream()->isPlaying());
        EXPECT_GT(audio->FindMusicTrack("DemoTheme")->GetDuration(), 10.0f);
        EXPECT_TRUE(audio->HasSound("DemoClick"));
        // The start-up script built the demo scene: textured sprites and playing animations,
        // drawn in layer and depth order.
        CEntityManager* manager = app.GetEntityManager();
        ASSERT_NE(manager, nullptr);
        int sprites = 0, animations = 0, controls = 0;
        for (PelfroFramework::CEntity* e : manager->GetEntities()) {
            if (dynamic_cast<Quarnel::CGUIControl*>(e) || dynamic_cast<PelfroFramework::CGUIEntity*>(e))
                controls++;
            if (auto* sprite = dynamic_cast<Quarnel::CSpriteExEntity*>(e)) {
                ASSERT_NE(sprite->GetSprite(), nullptr);
                EXPECT_NE(sprite->GetSprite()->GetTexture(), 0u) << e->GetFullName();
                sprites++;
            } else if (auto* anim = dynamic_cast<Quarnel::CAnimExEntity*>(e)) {
                ASSERT_NE(anim->GetAnimation(), nullptr);
                EXPECT_TRUE(anim->GetAnimation()->IsPlaying());
                animations++;
            }
        }
        EXPECT_EQ(sprites, 8); // six in the scene, two behind the menu's field and list
        EXPECT_EQ(animations, 3);
        // Everything stands on one screen that is fading in, with the sparks among it.
        auto* screen = dynamic_cast<Quarnel::CScreenEx*>(manager->FindEntity("DemoScreen"));
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsFadingIn());
        EXPECT_GT(screen->GetOpacity(), 0.0f);
        EXPECT_LT(screen->GetOpacity(), 1.0f);
        auto* sparks = dynamic_cast<Quarnel::CParticleSystemEntity*>(manager->FindEntity("DemoScreen.Sparks"));
        ASSERT_NE(sparks, nullptr);
        ASSERT_NE(sparks->GetParticleSystem(), nullptr);
        EXPECT_NE(sparks->GetParticleSystem()->info.sprite, nullptr);
        EXPECT_GT(sparks->GetParticleSystem()->GetParticlesAlive(), 0);
        // The menu (five labels, a text field, a list box, two buttons, a slider, a check box),
        // the screen, which is a control too, and the scripted overlay (a screen, two labels
        // and a button).
        EXPECT_EQ(controls, 11 + 1 + 4);
        const std::vector<PelfroFramework::CEntity*>& list = manager->GetRenderList();
        // The screen, the row's and the stage's roots draw nothing but are visible; the
        // buttons' captions draw as their children; the flourish's elements are in the list as
        // its children and drawn by it alone. The overlay adds its screen, two labels, its orb
        // and its button with the caption.
        EXPECT_EQ(list.size(), 12u + 2u + 11u + 2u + 5u + 6u);
        for (size_t i = 0; i + 1 < list.size(); ++i)
            EXPECT_FALSE(CEntityManager::CompareRenderOrder(list[i + 1], list[i]));
        EXPECT_NE(manager->FindEntity("DemoScreen.Row.Orb3"), nullptr);
        auto* flourish = dynamic_cast<Quarnel::CCompositionSequence*>(manager->FindEntity("DemoScreen.Stage.Flourish"));
        ASSERT_NE(flourish, nullptr);
        EXPECT_EQ(flourish->GetElements().size(), 3u);
        EXPECT_FALSE(flourish->IsPaused());
        // The kit read the copy of the settings in the save folder.
        EXPECT_TRUE(app.GetKit()->System_GetState(HGE_WINDOWED));
        EXPECT_FALSE(app.GetKit()->System_GetState(HGE_HIDEMOUSE));
    }
    ASSERT_EQ(chdir(cwd), 0);
    CGameLog::Instance().SetPath("");

    std::string kitLog = TempDir::Read(save + "app.log");
    size_t created = Find(kitLog, "----HINT: HGE is created.\n");
    EXPECT_NE(Find(kitLog, "Production name: Tandril Application ( version:  )\n"), std::string::npos);
    ASSERT_NE(created, std::string::npos) << kitLog;
    size_t entities = Find(kitLog, "----HINT: EntityManager is destroyed (0).\n", created);
    size_t audio = Find(kitLog, "----HINT: AudioManager is destroyed (0).\n", entities);
    size_t destroyed = Find(kitLog, "----HINT: HGE is destroyed.\n", audio);
    EXPECT_NE(destroyed, std::string::npos) << kitLog;

    std::string log = TempDir::Read(save + "Log.html");
    size_t at = 0;
    for (const char* row : {"Executable file path: ", "Production name: ", "HGE is created.",
                            "ResourceManager is created. Resource file: data\\Resource\\main.res",
                            "Init resource group is loaded.", "EntityManager is destroyed: 0",
                            "AudioManager is destroyed: 0", "ResourceManager is destroyed.", "HGE is destroyed."}) {
        at = Find(log, row, at);
        EXPECT_NE(at, std::string::npos) << row;
    }
    EXPECT_EQ(TempDir::Read(save + "app.ini"), "[SYSTEM]\nWindowed=1\nSysCursor=1\n");
}

} // namespace

namespace {

// Counts the pixels of a 24-bit bottom-up BMP inside a rectangle that are not black.
int LitPixels(const std::string& bmp, int x0, int y0, int x1, int y1)
{
    auto le = [&](size_t at) {
        return int(uint8_t(bmp[at])) | int(uint8_t(bmp[at + 1])) << 8 | int(uint8_t(bmp[at + 2])) << 16 |
               int(uint8_t(bmp[at + 3])) << 24;
    };
    int w = le(18), h = le(22), rowBytes = (w * 3 + 3) & ~3;
    int lit = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            size_t at = 54 + size_t(h - 1 - y) * rowBytes + size_t(x) * 3;
            if (bmp[at] || bmp[at + 1] || bmp[at + 2])
                lit++;
        }
    return lit;
}

} // namespace

// From the repository root, where the demo data folder is: once the screen has faded in,
// the frame shows the scene's orbs right of the middle, the sparks rising from below them,
// the menu on the left and the line of text below them on black.
TEST(DemoAppTest, DrawsTheDemoSpriteAndText)
{
    TempDir dir;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(QUARNEL_SOURCE_DIR), 0);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    std::string shot = dir / "frame.bmp";
    {
        CutIntroApp app;
        app.endWhenFadedIn = true;
        app.SetFrameLimit(20000); // a bound only: the run ends once the screen has faded in
        EXPECT_EQ(app.Run(), 0);
        auto* screen = dynamic_cast<Quarnel::CScreenEx*>(app.GetEntityManager()->FindEntity("DemoScreen"));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetOpacity(), 1.0f);
        app.GetKit()->System_Snapshot(shot.c_str());
    }
    ASSERT_EQ(chdir(cwd), 0);
    CGameLog::Instance().SetPath("");

    std::string bmp = TempDir::Read(shot);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_GT(LitPixels(bmp, 480, 300, 544, 360), 2000) << "the sprite";
    EXPECT_GT(LitPixels(bmp, 312, 700, 712, 740), 200) << "the text";
    EXPECT_GT(LitPixels(bmp, 618, 430, 703, 468), 20) << "the sparks, between the back orb and the pulses";
    EXPECT_GT(LitPixels(bmp, 40, 60, 280, 100), 1000) << "the menu's name field";
    EXPECT_EQ(LitPixels(bmp, 960, 0, 1024, 64), 0) << "the clear colour";
}
