// The game application on the real kit (offscreen video) with the demo data folder: it
// starts to the menu, draws it, keeps the profiles a player made for the next start, and
// keeps a player's finds in the demo level, whose end leads back to the menu.
#include "src/Base/GameApp/GameApp.h"

#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/GUI/ListboxEntity.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/GUI/TextEntity.h"
#include "Quarnel/Scene/EntityManager.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Screens/Level/LevelScreen.h"
#include "src/Screens/Level/PlayField/PlayField.h"
#include "src/Screens/Level/ScriptedGameScreen.h"

#include "Support/CurrentFolder.h"
#include "Support/TempDir.h"

#include <SDL.h>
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
    std::string StateFile(const std::string& player) const { return SaveFolder() + "data/" + player + "_state.xml"; }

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

// The level the menu's Play started, as the current screen.
CLevelScreen* CurrentLevel()
{
    return dynamic_cast<CLevelScreen*>(CGameManager::Instance()->GetCurrentScreen());
}

bool Lua(const std::string& code)
{
    return ScriptHost::Instance().DoString(code);
}

// A start of the game where a new player, Tamsin, pressed Play, then the Lua line ran;
// false when it did not get so far.
bool StartPlaying(GameApp& app, const std::string& then)
{
    LargeDesktop(app);
    return app.Init() && Lua("GM:AddPlayer('Tamsin') GM:SetCurrPlayer('Tamsin') OnPlay() " + then) &&
           CurrentLevel() != nullptr;
}

// Some text of the menu (its status line among them) reads so.
bool MenuSays(GameApp& app, const std::string& text)
{
    PelfroFramework::CEntity* menu = app.GetEntityManager()->FindEntity("MainMenu");
    if (!menu)
        return false;
    for (PelfroFramework::CEntity* child : menu->GetChildren())
        if (auto* label = dynamic_cast<Quarnel::CTextEntity*>(child))
            if (label->GetText() == text)
                return true;
    return false;
}

TEST_F(GameAppTest, PlayWithoutAPlayerAsksForAName)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        ASSERT_TRUE(Lua("OnPlay() GTimerDoString('APP:Exit()', 0.1)"));
        app.Run();
        EXPECT_EQ(CurrentLevel(), nullptr);
        EXPECT_TRUE(MenuSays(app, "Type your name and press Enter"));
    }));
}

TEST_F(GameAppTest, FindsInTheDemoLevelAreKeptForTheNextStart)
{
    const std::string stateFile = StateFile("Tamsin");
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        // Two finds as the level's click makes them.
        ASSERT_TRUE(StartPlaying(app, "play_field:OnObjectFound(play_field:GetObject('Ball1')) "
                                      "play_field:OnObjectFound(play_field:GetObject('Star1'))"));
        CLevelScreen* level = CurrentLevel();
        // And the key taken as the level's click takes it.
        level->CallLevel("OnObjectMouseDown", level->GetPlayField()->GetObject("Key"), 1);
        // Saved at once: a kill of the process now loses nothing.
        const std::string saved = TempDir::Read(stateFile);
        EXPECT_NE(saved.find("Value=\"Ball1\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("Value=\"Star1\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("Name=\"Tools\" Value=\"Key\""), std::string::npos) << saved;
        // The flights (1.85 s) and the fade end before the exit.
        ASSERT_TRUE(Lua("GTimerDoString('APP:Exit()', 2.4)"));
        app.Run();
        EXPECT_EQ(CurrentLevel(), level);
        EXPECT_EQ(level->GetObjectsInFlight(), 0u);
    })) << "first start";
    const std::string saved = TempDir::Read(stateFile);
    EXPECT_NE(saved.find("<Tag Name=\"DemoLevel\">"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Complete"), std::string::npos) << saved;

    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        ASSERT_TRUE(Lua("OnPlay() GTimerDoString('APP:Exit()', 0.1)"));
        app.Run();
        // The menu, hidden by Play, told the progress.
        EXPECT_TRUE(MenuSays(app, "Demo level: 2 of 7 found"));
        CLevelScreen* level = CurrentLevel();
        ASSERT_NE(level, nullptr);
        CPlayField* field = level->GetPlayField();
        // What was found is neither in the scene nor in a task; the rest is.
        for (const char* name : {"Ball1", "Star1"}) {
            EXPECT_FALSE(field->HasObject(name)) << name;
            EXPECT_FALSE(level->IsTaskObject(name)) << name;
        }
        for (const char* name : {"Ball2", "Star2", "Ring1", "Ring2", "Box", "Key"})
            EXPECT_TRUE(field->HasObject(name)) << name;
        EXPECT_EQ(level->GetTask("Ball2").GetNumberOfObjects(), 1);
        EXPECT_EQ(level->GetTask("Star2").GetNumberOfObjects(), 3);
        EXPECT_EQ(level->GetTask("Box").GetNumberOfObjects(), 1);
        // The key is in the inventory again, not in the scene.
        EXPECT_FALSE(field->GetObject("Key")->IsVisible());
        EXPECT_NE(level->GetInventory()->GetObject("Key_icon"), nullptr);
    })) << "second start";
}

// The texts of the game that hold the fragment.
int TextsHolding(GameApp& app, const std::string& fragment)
{
    int count = 0;
    CEntityManager* manager = app.GetEntityManager();
    for (const auto* list : {&manager->GetEntities(), &manager->GetPending()})
        for (PelfroFramework::CEntity* entity : *list)
            if (auto* text = dynamic_cast<Quarnel::CTextEntity*>(entity))
                count += text->GetText().find(fragment) != std::string::npos;
    return count;
}

// A key of the keyboard as SDL reports it to the game's window.
void PushKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

TEST_F(GameAppTest, EscapeInTheLevelGoesBackToTheMenuWithTheFindsKept)
{
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        ASSERT_TRUE(StartPlaying(app, "play_field:OnObjectFound(play_field:GetObject('Ball2'))"));
        EXPECT_EQ(TextsHolding(app, "Balls"), 1) << "the panel's caption";
        Quarnel::Timer& timer = CGameManager::Instance()->GetGlobalTimer();
        timer.Add([] { PushKey(SDL_SCANCODE_ESCAPE, true); }, 0.3f, "escape down");
        timer.Add([] { PushKey(SDL_SCANCODE_ESCAPE, false); }, 0.4f, "escape up");
        ASSERT_TRUE(Lua("GTimerDoString('APP:Exit()', 0.8)"));
        app.Run();
        EXPECT_EQ(app.GetEntityManager()->FindEntity("CDemoLevel"), nullptr) << "the level is gone";
        EXPECT_TRUE(Lua("assert(GM:GetCurrentScreen():GetName() == 'MainMenu')"));
        EXPECT_TRUE(MenuSays(app, "Demo level: 1 of 7 found"));
        EXPECT_EQ(TextsHolding(app, "Balls"), 0) << "the panel's captions go with the level";
    }));
}

TEST_F(GameAppTest, FindingEverythingEndsTheLevelWithACaptionBackInTheMenu)
{
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        ASSERT_TRUE(StartPlaying(app, "for _, name in ipairs(DEMO_LEVEL_OBJECTS) do "
                                      "  play_field:OnObjectFound(play_field:GetObject(name)) end"));
        CEntityManager* entities = app.GetEntityManager();
        // The caption shows from the end of the last flight (1.85 s) for 2 s.
        bool captionShown = false;
        CGameManager::Instance()->GetGlobalTimer().Add(
            [&] { captionShown = entities->FindEntity("CDemoLevel.LevelComplete") != nullptr; }, 3.0f, "caption");
        ASSERT_TRUE(Lua("GTimerDoString('APP:Exit()', 4.5)"));
        app.Run();
        EXPECT_TRUE(captionShown);
        EXPECT_EQ(entities->FindEntity("CDemoLevel"), nullptr) << "the level is gone";
        auto* menu = dynamic_cast<Quarnel::CScreenEx*>(entities->FindEntity("MainMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(CGameManager::Instance()->GetCurrentScreen(), menu);
        EXPECT_TRUE(menu->IsVisible());
        auto* scene = dynamic_cast<Quarnel::CScreenEx*>(entities->FindEntity("DemoScreen"));
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(scene->IsVisible());
        EXPECT_TRUE(MenuSays(app, "Demo level complete"));
        EXPECT_EQ(TempDir::Read(SaveFolder() + "Log.html").find("Lua error:"), std::string::npos)
            << "the whole road runs without script errors";
        EXPECT_NE(TempDir::Read(StateFile("Tamsin")).find("Name=\"Complete\""), std::string::npos);
        // Play on a finished level starts it over.
        ASSERT_TRUE(Lua("OnPlay()"));
        CLevelScreen* again = CurrentLevel();
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->GetPlayField()->HasObject("Ball1"));
        EXPECT_TRUE(again->IsTaskObject("Box"));
        EXPECT_EQ(TempDir::Read(StateFile("Tamsin")).find("Complete"), std::string::npos);
    })) << "the level's end";
}

} // namespace
