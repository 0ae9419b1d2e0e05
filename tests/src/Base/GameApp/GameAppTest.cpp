// The game application on the real kit (offscreen video) with the demo data folder: it
// starts to the menu, draws it, and keeps the profiles a player made for the next start.
#include "src/Base/GameApp/GameApp.h"

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/Console.h"
#include "Quarnel/GUI/ListboxEntity.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Scene/EntityManager.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Screens/Level/PlayField/PlayField.h"

#include "Support/CurrentFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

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

// A desktop larger than the logical screen, so the window is not forced full screen.
void LargeDesktop(GameApp& app)
{
    app.SetDesktopSizeSource([](int& w, int& h) {
        w = 1920;
        h = 1080;
        return true;
    });
}

// The game in its own folder beside the demo data, with a save folder of its own.
class GameAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir.Write("work/app.ini", "[SYSTEM]\nWindowed=1\nSysCursor=1\n");
        ASSERT_EQ(symlink(QUARNEL_SOURCE_DIR "/data", (m_dir / "work/data").c_str()), 0);
        m_folder = std::make_unique<ScopedCurrentFolder>(m_dir / "work");
        setenv("XDG_DATA_HOME", (m_dir / "home").c_str(), 1);
    }

    void TearDown() override
    {
        CGameLog::Instance().SetPath("");
        m_folder.reset();
    }

    std::string SaveFolder() const { return m_dir / "home/Tandril Game Studios/Dunmirth - Hollowmere/SE/"; }

    // Runs the body in a child process, as one start of the game: singletons and the Lua
    // state end with it. False when the child failed.
    template <typename Body> bool RunOnce(Body body)
    {
        fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            body();
            fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    TempDir m_dir;
    std::unique_ptr<ScopedCurrentFolder> m_folder;
};

TEST_F(GameAppTest, StartsToTheMenuAndDrawsIt)
{
    std::string shot = m_dir / "frame.bmp";
    {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        // More than the menu's fade in; the script ends the game as the Exit button does.
        ASSERT_TRUE(ScriptHost::Instance().DoString("GTimerDoString('APP:Exit()', 1.5)"));
        app.Run();
        CEntityManager* manager = app.GetEntityManager();
        ASSERT_NE(manager, nullptr);
        auto* menu = dynamic_cast<Quarnel::CScreenEx*>(manager->FindEntity("MainMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(CGameManager::Instance()->GetCurrentScreen(), menu);
        EXPECT_EQ(menu->GetOpacity(), 1.0f);
        for (const char* name : {"MainMenu.NameField", "MainMenu.Players", "MainMenu.Play", "MainMenu.Credits",
                                 "MainMenu.Exit"})
            EXPECT_NE(manager->FindEntity(name), nullptr) << name;
        // Beside it the demo scene: a screen faded in with its sparks and its composition.
        auto* scene = dynamic_cast<Quarnel::CScreenEx*>(manager->FindEntity("DemoScreen"));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetOpacity(), 1.0f);
        for (const char* name : {"DemoScreen.Sparks", "DemoScreen.Stage.Flourish", "DemoScreen.Row.Orb3"})
            EXPECT_NE(manager->FindEntity(name), nullptr) << name;
        ASSERT_NE(app.GetCurrentCursor(), nullptr);
        EXPECT_EQ(app.GetCurrentCursor()->m_name, "CursorDefault");
        EXPECT_NE(app.GetCurrentCursor()->m_sprite, nullptr) << "the sprite of main.res";
        app.GetKit()->System_Snapshot(shot.c_str());
    }
    std::string bmp = TempDir::Read(shot);
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_GT(LitPixels(bmp, 50, 58, 290, 94), 1000) << "the name field";
    EXPECT_GT(LitPixels(bmp, 70, 508, 270, 552), 4000) << "the Play button";
    EXPECT_GT(LitPixels(bmp, 70, 620, 270, 664), 4000) << "the Exit button";
    EXPECT_GT(LitPixels(bmp, 600, 280, 700, 340), 2000) << "the demo scene's orbs";
    EXPECT_EQ(LitPixels(bmp, 0, 704, 64, 768), 0) << "the clear colour";
}

TEST_F(GameAppTest, PlayOpensTheDemoLevelWhoseFindsRunWithoutScriptErrors)
{
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        // What the menu's Play runs; then a ball found, as the level's click on it finds it.
        ASSERT_TRUE(ScriptHost::Instance().DoString(
            "OnPlay() GTimerDoString('play_field:OnObjectFound(play_field:GetObject(\"Ball1\"))', 0.3) "
            "GTimerDoString('APP:Exit()', 0.6)"));
        app.Run();
        CEntityManager* manager = app.GetEntityManager();
        ASSERT_NE(manager, nullptr);
        CPlayField* field = nullptr;
        for (PelfroFramework::CEntity* entity : manager->GetEntities())
            if (auto* found = dynamic_cast<CPlayField*>(entity))
                field = found;
        ASSERT_NE(field, nullptr) << "the level's play field";
        EXPECT_TRUE(field->HasObject("Ball2"));
        EXPECT_FALSE(field->HasObject("Ball1")) << "found, it left the play field";
        for (const std::string& line : Quarnel::CConsole::Instance()->GetOutput())
            ADD_FAILURE() << "console: " << line;
    }));
}

TEST_F(GameAppTest, AProfileMadeInTheMenuIsThereAtTheNextStart)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        EXPECT_EQ(CGameManager::Instance()->GetProfilesCount(), 0);
        // What the name field's Enter does, then the Exit button.
        ASSERT_TRUE(ScriptHost::Instance().DoString("GM:AddPlayer('Tamsin') GM:SetCurrPlayer('Tamsin') "
                                                    "GTimerDoString('APP:Exit()', 0.1)"));
        app.Run();
    })) << "first start";
    EXPECT_NE(TempDir::Read(SaveFolder() + "data/users.xml").find("Name=\"Tamsin\""), std::string::npos);
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        // A few frames, so the entities the menu made are adopted.
        ASSERT_TRUE(ScriptHost::Instance().DoString("GTimerDoString('APP:Exit()', 0.1)"));
        app.Run();
        CGameManager* manager = CGameManager::Instance();
        ASSERT_EQ(manager->GetProfilesCount(), 1);
        EXPECT_EQ(manager->GetPlayers()[0]->name, "Tamsin");
        ASSERT_NE(manager->GetCurrPlayer(), nullptr);
        EXPECT_EQ(manager->GetCurrPlayer()->name, "Tamsin");
        // The menu lists it.
        auto* players =
            dynamic_cast<PelfroFramework::CListboxEntity*>(app.GetEntityManager()->FindEntity("MainMenu.Players"));
        ASSERT_NE(players, nullptr);
        ASSERT_EQ(players->GetItems().size(), 1u);
        EXPECT_EQ(players->GetItems()[0].text, "Tamsin");
    })) << "second start";
}

} // namespace
