// The game application on the real kit (offscreen video) with the demo data folder: it
// plays the intro movie, which a click or a key skips, starts to the menu, draws it,
// announces the level's textures to the preloader, keeps the profiles a player made for the
// next start, makes a player picked in its list current, and keeps a player's finds in the
// demo level, whose end leads back to the menu. The console echoes the lines it runs.
#include "src/Base/GameApp/GameApp.h"

#include "src/Base/Credits/CreditsText.h"

#include "Kit/hgeFont.h"
#include "Platform/MessageService.h"
#include "Platform/TerminationSignal.h"
#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/Core/Cursor.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/ScriptUtilityFunctions.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/GUI/Console.h"
#include "Quarnel/GUI/ListboxEntity.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/GUI/Slider.h"
#include "Quarnel/GUI/TextField.h"
#include "Quarnel/GUI/TextEntity.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Render/ResourcePreloadManager.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/SceneResources.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Screens/Level/LevelScreen.h"
#include "src/Screens/Level/PlayField/PlayField.h"
#include "src/Screens/Level/ScriptedGameScreen.h"

#include "Support/CurrentFolder.h"
#include "Support/TempDir.h"
#include "tools/MovieFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Events for the kit's next pump, as a player's input would come.
void PushKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

void PostKey(SDL_Scancode key)
{
    PushKey(key, true);
    PushKey(key, false);
}

// A key that types text: SDL sends the text right after the key's press.
void PostTyped(SDL_Scancode key, const char* utf8)
{
    PushKey(key, true);
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    SDL_PushEvent(&event);
    PushKey(key, false);
}

void PostClick(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// A press or a release of the left button at a point, on its own, as a player's click spans
// frames.
void PostButton(int x, int y, bool down)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void PostFocus(bool gained)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
}

// Runs the body after the given seconds of game time, on the game manager's timer.
void At(float seconds, std::function<void()> body)
{
    CGameManager::Instance()->GetGlobalTimer().Add(std::move(body), seconds);
}

// One step of a scripted run: its body runs at least the delay after the step before, in a
// later frame, so input a step posts has reached the game by the next one however long
// the frames are.
struct SStep
{
    float delay;
    std::function<void()> body;
};

// Schedules the steps and ends the game after the last, also when a step's assertion
// failed. The count of steps that ran, for a check after the run.
std::shared_ptr<size_t> Play(std::vector<SStep> steps)
{
    auto all = std::make_shared<std::vector<SStep>>(std::move(steps));
    auto ran = std::make_shared<size_t>(0);
    std::shared_ptr<std::function<void(size_t)>> next = std::make_shared<std::function<void(size_t)>>();
    *next = [all, ran, next](size_t i) {
        if (i == all->size()) {
            GetGameApp()->Exit();
            *next = nullptr; // the last step frees the chain
            return;
        }
        At((*all)[i].delay, [all, ran, next, i] {
            (*all)[i].body();
            ++*ran;
            (*next)(i + 1);
        });
    };
    (*next)(0);
    return ran;
}

// Runs the game through the steps and checks that every one of them ran.
void RunSteps(GameApp& app, std::vector<SStep> steps)
{
    const size_t count = steps.size();
    auto ran = Play(std::move(steps));
    app.Run();
    EXPECT_EQ(*ran, count);
}

// The player skips the intro once its skip buttons take part in the frames.
const SStep kSkipIntro = {0.05f, [] { PostKey(SDL_SCANCODE_ESCAPE); }};

Quarnel::CScreenEx* CurrentScreen()
{
    return CGameManager::Instance()->GetCurrentScreen();
}

PelfroFramework::CMovieEntity* IntroMovie(GameApp& app)
{
    return dynamic_cast<PelfroFramework::CMovieEntity*>(app.GetEntityManager()->FindEntity("CDemoIntro.Movie"));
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

    // The demo data with data/Movies holding only the given files, and no log of an earlier
    // start.
    void UseMovies(const std::map<std::string, std::string>& files)
    {
        const std::string data = m_dir / "work/data";
        struct stat info;
        ASSERT_EQ(lstat(data.c_str(), &info), 0);
        if (S_ISLNK(info.st_mode)) {
            ASSERT_EQ(unlink(data.c_str()), 0);
            ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
            DIR* source = opendir(QUARNEL_SOURCE_DIR "/data");
            ASSERT_NE(source, nullptr);
            while (dirent* entry = readdir(source)) {
                std::string name = entry->d_name;
                if (name != "." && name != ".." && name != "Movies") {
                    EXPECT_EQ(symlink((QUARNEL_SOURCE_DIR "/data/" + name).c_str(), (data + "/" + name).c_str()), 0);
                }
            }
            closedir(source);
        }
        std::filesystem::remove_all(data + "/Movies");
        ASSERT_EQ(mkdir((data + "/Movies").c_str(), 0755), 0);
        for (const auto& file : files)
            m_dir.Write("work/data/Movies/" + file.first, file.second);
        unlink((SaveFolder() + "Log.html").c_str());
    }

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
        // Past the intro, then more than the menu's fade in; the game ends as the Exit button
        // ends it.
        auto ran = Play({kSkipIntro, {1.3f, [] {}}});
        app.Run();
        EXPECT_EQ(*ran, 2u);
        CEntityManager* manager = app.GetEntityManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->FindEntity("CDemoIntro"), nullptr) << "the intro faded out and went";
        auto* menu = dynamic_cast<Quarnel::CScreenEx*>(manager->FindEntity("MainMenu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(CGameManager::Instance()->GetCurrentScreen(), menu);
        EXPECT_EQ(menu->GetOpacity(), 1.0f);
        for (const char* name : {"MainMenu.Title", "MainMenu.NameField", "MainMenu.Players", "MainMenu.Play",
                                 "MainMenu.Credits", "MainMenu.Exit"})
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
    EXPECT_GT(LitPixels(bmp, 420, 60, 880, 124), 8000) << "the game's title";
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
        // Past the intro, and a few frames, so the entities the menu made are adopted.
        Play({kSkipIntro, {0.1f, [] {}}});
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

// Each way a player skips the intro, after it has played a while.
TEST_F(GameAppTest, TheIntroPlaysBeforeTheMenuAndAClickOrAKeySkipsIt)
{
    const struct
    {
        const char* name;
        std::function<void()> skip;
    } cases[] = {
        {"Escape", [] { PostKey(SDL_SCANCODE_ESCAPE); }},
        {"Space", [] { PostKey(SDL_SCANCODE_SPACE); }},
        {"Enter", [] { PostKey(SDL_SCANCODE_RETURN); }},
        {"a click", [] { PostClick(300, 200); }},
    };
    for (const auto& c : cases) {
        const bool passed = RunOnce([&] {
            GameApp app;
            LargeDesktop(app);
            ASSERT_TRUE(app.Init());
            ASSERT_NE(CurrentScreen(), nullptr);
            EXPECT_EQ(CurrentScreen()->GetName(), "CDemoIntro");
            auto ran = Play({{0.3f,
                              [&] {
                                  EXPECT_EQ(CurrentScreen()->GetName(), "CDemoIntro");
                                  EXPECT_EQ(app.GetEntityManager()->FindEntity("MainMenu"), nullptr);
                                  PelfroFramework::CMovieEntity* movie = IntroMovie(app);
                                  ASSERT_NE(movie, nullptr);
                                  EXPECT_TRUE(movie->IsPlaying());
                                  EXPECT_GT(movie->GetUploadedFrames(), 1) << "frames were shown";
                                  EXPECT_EQ(movie->GetSoundFile(), "data\\Movies\\DemoIntro.ogg");
                                  c.skip();
                              }},
                             {0.05f,
                              [&] {
                                  ASSERT_NE(CurrentScreen(), nullptr);
                                  EXPECT_EQ(CurrentScreen()->GetName(), "MainMenu");
                                  // The intro fades out over the menu, its movie stopped where it was.
                                  PelfroFramework::CMovieEntity* movie = IntroMovie(app);
                                  ASSERT_NE(movie, nullptr);
                                  EXPECT_TRUE(movie->IsPaused());
                              }},
                             {0.5f, [] {}}});
            app.Run();
            EXPECT_EQ(*ran, 3u);
            EXPECT_EQ(app.GetEntityManager()->FindEntity("CDemoIntro"), nullptr);
            EXPECT_NE(app.GetEntityManager()->FindEntity("MainMenu.Play"), nullptr);
        });
        EXPECT_TRUE(passed) << c.name;
    }
}

// Whatever the movie file, the game reaches its menu: the movie entity's row says why there
// was no intro.
TEST_F(GameAppTest, AMissingOrBrokenIntroMovieGoesStraightToTheMenu)
{
    const struct
    {
        const char* name;
        std::map<std::string, std::string> movies;
        const char* row;
    } cases[] = {
        {"no movie", {}, "Can't open movie file: "},
        {"no Theora stream", {{"DemoIntro.ogv", std::string(5000, 'x')}}, "Can't find theora stream in file: "},
    };
    for (const auto& c : cases) {
        UseMovies(c.movies);
        const bool passed = RunOnce([&] {
            GameApp app;
            LargeDesktop(app);
            ASSERT_TRUE(app.Init());
            // The intro's first update is in the second frame at the latest.
            auto menuIsCurrent = [] {
                ASSERT_NE(CurrentScreen(), nullptr);
                EXPECT_EQ(CurrentScreen()->GetName(), "MainMenu");
            };
            auto ran = Play({{0.01f, [] {}}, {0.01f, menuIsCurrent}});
            app.Run();
            EXPECT_EQ(*ran, 2u);
        });
        EXPECT_TRUE(passed) << c.name;
        const std::string log = TempDir::Read(SaveFolder() + "Log.html");
        EXPECT_NE(log.find(c.row), std::string::npos) << c.name;
    }
}

// A short intro of its own without a soundtrack: a focus loss stops it where it is, the
// focus gain goes on, and its end leads to the menu without any input.
TEST_F(GameAppTest, TheIntroSitsOutAFocusLossAndItsEndLeadsToTheMenu)
{
    MovieFiles::SMovieSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frames = 25; // one second
    UseMovies({{"DemoIntro.ogv", MovieFiles::Encode(spec)}});
    const bool passed = RunOnce([&] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        double clock = 0;
        auto ran = Play({{0.2f, [] { PostFocus(false); }},
                         {0.05f,
                          [&] {
                              PelfroFramework::CMovieEntity* movie = IntroMovie(app);
                              ASSERT_NE(movie, nullptr);
                              EXPECT_TRUE(movie->IsPaused());
                              EXPECT_TRUE(movie->IsPlaying());
                              clock = movie->GetClock();
                          }},
                         {0.3f,
                          [&] {
                              PelfroFramework::CMovieEntity* movie = IntroMovie(app);
                              ASSERT_NE(movie, nullptr);
                              EXPECT_EQ(movie->GetClock(), clock) << "the clock stood still";
                              EXPECT_EQ(CurrentScreen()->GetName(), "CDemoIntro");
                              PostFocus(true);
                          }},
                         {0.05f,
                          [&] {
                              PelfroFramework::CMovieEntity* movie = IntroMovie(app);
                              ASSERT_NE(movie, nullptr);
                              EXPECT_FALSE(movie->IsPaused());
                              EXPECT_GT(movie->GetClock(), clock);
                              EXPECT_EQ(CurrentScreen()->GetName(), "CDemoIntro");
                          }},
                         {1.6f, [] {}}});
        app.Run();
        EXPECT_EQ(*ran, 5u);
        ASSERT_NE(CurrentScreen(), nullptr);
        EXPECT_EQ(CurrentScreen()->GetName(), "MainMenu");
        EXPECT_EQ(app.GetEntityManager()->FindEntity("CDemoIntro"), nullptr);
    });
    EXPECT_TRUE(passed);
}

// The menu announces every texture of the level's folder under the names the level's own
// loads cache them by, and the level's start asks for them to be loaded.
TEST_F(GameAppTest, TheMenuAnnouncesTheLevelTexturesAndTheLevelRequestsThem)
{
    std::vector<std::string> expected;
    DIR* folder = opendir(QUARNEL_SOURCE_DIR "/data/Textures/Level");
    ASSERT_NE(folder, nullptr);
    while (dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.')
            expected.push_back(Quarnel::ToLowerPath(std::string("data/Textures/Level/") + entry->d_name));
    closedir(folder);
    std::sort(expected.begin(), expected.end());
    ASSERT_FALSE(expected.empty());
    const bool passed = RunOnce([&] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        Quarnel::CResourcePreloadManager* preloader = Quarnel::CResourcePreloadManager::Instance();
        auto group = [&]() -> std::vector<Quarnel::CResourcePreloadManager::PreloadGroup> {
            std::vector<Quarnel::CResourcePreloadManager::PreloadGroup> found;
            for (auto& g : preloader->GetGroups())
                if (g.name == "demolevel")
                    found.push_back(g);
            return found;
        };
        EXPECT_TRUE(group().empty()) << "not before the menu";
        auto ran = Play({kSkipIntro,
                         {0.05f,
                          [&] {
                              ASSERT_EQ(CurrentScreen()->GetName(), "MainMenu");
                              auto groups = group();
                              ASSERT_EQ(groups.size(), 1u);
                              EXPECT_EQ(groups[0].age, 0);
                              std::vector<std::string> files;
                              for (const auto& file : groups[0].files)
                                  files.push_back(file.path);
                              std::sort(files.begin(), files.end());
                              EXPECT_EQ(files, expected);
                              // What the menu's Play does for a player.
                              ASSERT_TRUE(ScriptHost::Instance().DoString(
                                  "GM:AddPlayer('Tamsin') GM:SetCurrPlayer('Tamsin') OnPlay()"));
                          }},
                         {0.05f, [&] {
                              auto groups = group();
                              ASSERT_EQ(groups.size(), 1u);
                              EXPECT_EQ(groups[0].age, 1) << "one screen change";
                              EXPECT_TRUE(preloader->IsPending());
                              Quarnel::CResourceManager* cache = Quarnel::CResourceManager::Instance();
                              for (const auto& file : groups[0].files)
                                  EXPECT_GE(cache->GetTextureRefCount(file.path), 0)
                                      << file.path << " is not a name the level loaded";
                          }}});
        app.Run();
        EXPECT_EQ(*ran, 3u);
    });
    EXPECT_TRUE(passed);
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

// A start of the game up to its menu, the intro ended at once as its skip ends it.
bool StartToTheMenu(GameApp& app)
{
    LargeDesktop(app);
    return app.Init() && Lua("GM:GetCurrentScreen():GetAssociatedLuaObject():End()");
}

// A start of the game where a new player, Tamsin, pressed Play, then the Lua line ran;
// false when it did not get so far.
bool StartPlaying(GameApp& app, const std::string& then)
{
    return StartToTheMenu(app) && Lua("GM:AddPlayer('Tamsin') GM:SetCurrPlayer('Tamsin') OnPlay() " + then) &&
           CurrentLevel() != nullptr;
}

// The pixels of a 24-bit bottom-up BMP inside a rectangle whose channels together reach
// three times the level.
int BrightPixels(const std::string& bmp, int x0, int y0, int x1, int y1, int level)
{
    auto le = [&](size_t at) {
        return int(uint8_t(bmp[at])) | int(uint8_t(bmp[at + 1])) << 8 | int(uint8_t(bmp[at + 2])) << 16 |
               int(uint8_t(bmp[at + 3])) << 24;
    };
    int w = le(18), h = le(22), rowBytes = (w * 3 + 3) & ~3;
    int bright = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            size_t at = 54 + size_t(h - 1 - y) * rowBytes + size_t(x) * 3;
            bright += int(uint8_t(bmp[at])) + uint8_t(bmp[at + 1]) + uint8_t(bmp[at + 2]) >= 3 * level;
        }
    return bright;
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

// The scene, the GUI, the preloader and the scripts draw from one cache: a font setting
// reaches the texts, and a preloaded texture is the one the scene and the controls draw.
TEST_F(GameAppTest, TheSceneTheControlsThePreloaderAndTheScriptsShareOneCache)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        auto ran = Play(
            {kSkipIntro, {0.1f, [&] {
                              Quarnel::CResourceManager* cache = Quarnel::CResourceManager::Instance();
                              EXPECT_EQ(&Quarnel::GetGUIResourceManager(), cache);
                              // The menu's texts were made before the setting; they draw with
                              // the font it changes.
                              ASSERT_TRUE(Lua("SetFontSettings([[data\\Fonts\\DemoFont.fnt]], 10, 2.5)"));
                              PelfroFramework::CEntity* menu = app.GetEntityManager()->FindEntity("MainMenu");
                              ASSERT_NE(menu, nullptr);
                              int texts = 0;
                              for (PelfroFramework::CEntity* child : menu->GetChildren())
                                  if (auto* label = dynamic_cast<Quarnel::CTextEntity*>(child))
                                      if (hgeFont* font = label->GetFont()) {
                                          ++texts;
                                          EXPECT_EQ(font->GetTracking(), 10.0f) << label->GetText();
                                          EXPECT_EQ(font->GetSpacing(), 2.5f) << label->GetText();
                                      }
                              EXPECT_NE(texts, 0) << "the menu has texts";
                              // What the preloader's worker loads, then what a sprite and a
                              // control ask for.
                              const std::string name = "data/Textures/Level/Coin.png";
                              Quarnel::CResourcePreloadManager::DefaultServices().load(name);
                              const HTEXTURE preloaded = cache->GetTexture(name, false).Get();
                              ASSERT_NE(preloaded, 0u);
                              EXPECT_EQ(Quarnel::GetSceneResources().GetTexture(name), preloaded) << "a sprite's";
                              std::unique_ptr<Quarnel::CAnimation> control(
                                  Quarnel::CAnimation::CreateByTextureName(Quarnel::GetGUIResourceManager(), name));
                              ASSERT_NE(control, nullptr);
                              EXPECT_EQ(control->GetTexture().Get(), preloaded) << "a control's";
                              EXPECT_EQ(cache->GetTextureLastingRefs(name), 1) << "the preloader's reference, once";
                          }}});
        app.Run();
        EXPECT_EQ(*ran, 2u);
    }));
}

// The kit's textures go when the game ends, while the process may go on (a test program
// does): whatever asks the cache then gets textures the kit has, not the dead ones.
TEST_F(GameAppTest, TheCacheIsEmptiedWithTheKitThatGoes)
{
    EXPECT_TRUE(RunOnce([] {
        const std::string texture = "data/Textures/Level/Coin.png", font = "data\\Fonts\\DemoFont.fnt";
        HTEXTURE oldTexture = 0;
        hgeFont* oldFont = nullptr;
        {
            GameApp app;
            ASSERT_TRUE(StartToTheMenu(app));
            Quarnel::CResourceManager::Instance()->GetTexture(texture, true);
            oldTexture = Quarnel::CResourceManager::Instance()->GetTexture(texture, false).Get();
            oldFont = Quarnel::CResourceManager::Instance()->GetFont(font, true, false).Get();
            ASSERT_NE(oldTexture, 0u);
            ASSERT_NE(oldFont, nullptr);
        }
        Quarnel::CResourceManager* cache = Quarnel::CResourceManager::Instance();
        EXPECT_EQ(cache->GetTextureCount(), 0u);
        EXPECT_FALSE(cache->HasFont(font, false));
        HGE* kit = hgeCreate(HGE_VERSION);
        EXPECT_EQ(kit->Texture_GetWidth(oldTexture, true), 0) << "the old kit's texture is gone";
        Quarnel::CTextureHandle again = cache->GetTexture(texture, false);
        EXPECT_NE(again.Get(), oldTexture);
        EXPECT_GT(kit->Texture_GetWidth(again.Get(), true), 0);
        Quarnel::CFontHandle fontAgain = cache->GetFont(font, true, false);
        ASSERT_NE(fontAgain.Get(), nullptr);
        EXPECT_GT(kit->Texture_GetWidth(fontAgain.Get()->GetTexture(), true), 0);
        cache->RestoreSystemFont();
        Quarnel::CFontHandle console = cache->GetFont("SystemFont", true, false);
        ASSERT_NE(console.Get(), nullptr);
        EXPECT_EQ(kit->Texture_GetWidth(console.Get()->GetTexture(), true), 512) << "the console's font";
        again.Release();
        kit->Release();
    }));
}

Quarnel::CTextField* NameField(GameApp& app)
{
    return dynamic_cast<Quarnel::CTextField*>(app.GetEntityManager()->FindEntity("MainMenu.NameField"));
}

// While the console is shown the keyboard is its own: the intro's skip keys skip nothing, a
// line typed into it makes no profile; its key still closes it, and then the game has the
// keyboard back.
TEST_F(GameAppTest, TheShownConsoleTakesTheKeyboard)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        LargeDesktop(app);
        ASSERT_TRUE(app.Init());
        Quarnel::CConsole* console = Quarnel::CConsole::Instance();
        auto screenIs = [](const char* name) {
            Quarnel::CScreenEx* screen = CurrentScreen();
            return screen && screen->GetName() == name;
        };
        std::vector<SStep> steps = {
            {0.3f, [] { PostKey(SDL_SCANCODE_GRAVE); }},
            {0.05f,
             [&] {
                 EXPECT_TRUE(console->IsVisible());
                 PostKey(SDL_SCANCODE_ESCAPE);
             }},
            {0.05f, [] { PostKey(SDL_SCANCODE_SPACE); }},
            {0.05f, [] { PostKey(SDL_SCANCODE_RETURN); }},
            {0.05f,
             [&] {
                 EXPECT_TRUE(screenIs("CDemoIntro")) << "no skip key reached the intro";
                 PostKey(SDL_SCANCODE_GRAVE);
             }},
            {0.05f,
             [&] {
                 EXPECT_FALSE(console->IsVisible());
                 PostKey(SDL_SCANCODE_ESCAPE);
             }},
            {0.05f,
             [&] {
                 EXPECT_TRUE(screenIs("MainMenu")) << "the skip key is the game's again";
                 PostKey(SDL_SCANCODE_GRAVE);
             }},
        };
        // One key to a frame, as a player types.
        const std::pair<SDL_Scancode, const char*> line[] = {
            {SDL_SCANCODE_X, "x"}, {SDL_SCANCODE_EQUALS, "="}, {SDL_SCANCODE_1, "1"}};
        for (const auto& key : line)
            steps.push_back({0.05f, [key] { PostTyped(key.first, key.second); }});
        steps.push_back({0.05f, [] { PostKey(SDL_SCANCODE_RETURN); }});
        steps.push_back({0.05f, [&] {
                             EXPECT_EQ(console->GetHistory().back(), "x=1");
                             EXPECT_TRUE(Lua("assert(x == 1)")) << "the console ran the line";
                             ASSERT_NE(NameField(app), nullptr);
                             EXPECT_EQ(NameField(app)->GetText(), "");
                             EXPECT_EQ(CGameManager::Instance()->GetProfilesCount(), 0);
                             PostKey(SDL_SCANCODE_GRAVE);
                         }});
        steps.push_back({0.05f, [] { PostTyped(SDL_SCANCODE_A, "A"); }});
        steps.push_back({0.05f, [&] {
                             EXPECT_FALSE(console->IsVisible());
                             EXPECT_EQ(NameField(app)->GetText(), "A");
                         }});
        RunSteps(app, std::move(steps));
    }));
}

// Letters beyond ASCII reach a text field in the code page of typed text; what the page
// lacks is dropped, and the field's own character classes still decide.
TEST_F(GameAppTest, TypedLettersReachTheNameFieldInTheCodePage)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        ASSERT_TRUE(StartToTheMenu(app));
        const std::pair<SDL_Scancode, const char*> typed[] = {
            {SDL_SCANCODE_Z, "Z"},      {SDL_SCANCODE_O, "o"},      {SDL_SCANCODE_APOSTROPHE, "\u00E4"},
            {SDL_SCANCODE_Z, "\u0436"}, {SDL_SCANCODE_E, "\u00EB"}, {SDL_SCANCODE_SEMICOLON, "\u00D6"}};
        std::vector<SStep> steps = {{0.05f, [&] {
                                         ASSERT_NE(NameField(app), nullptr);
                                         NameField(app)->SetAcceptsEuropeanCharacters(true);
                                     }}};
        for (const auto& key : typed)
            steps.push_back({0.05f, [key] { PostTyped(key.first, key.second); }});
        steps.push_back({0.05f, [&] {
                             ASSERT_NE(NameField(app), nullptr);
                             // "ж" is not in Windows-1252; "ë" is, but in no class the field takes.
                             EXPECT_EQ(NameField(app)->GetText(), "Zo\xE4\xD6");
                         }});
        RunSteps(app, std::move(steps));
    }));
}

// A SIGTERM while the start-up box is shown closes it, shows no other box, and ends the game
// through its exit path, which saves the players.
TEST_F(GameAppTest, ASignalWhileTheStartUpBoxIsShownEndsTheGame)
{
    EXPECT_TRUE(RunOnce([] {
        alarm(60); // a game that kept running would otherwise hold the test
        Platform::TerminationSignal::Install();
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1); // the sound-card warning
        std::vector<std::string> boxes;
        Platform::SetMessageService([&](const Platform::SMessage& m) {
            boxes.push_back(m.text);
            kill(getpid(), SIGTERM); // while the box is up
        });
        GameApp app;
        // A desktop the window does not fit: the full-screen warning would come next.
        app.SetDesktopSizeSource([](int& w, int& h) {
            w = 1024;
            h = 768;
            return true;
        });
        ASSERT_TRUE(app.Init());
        ASSERT_TRUE(Lua("GM:AddPlayer('Tamsin')"));
        app.Run();
        EXPECT_EQ(boxes, std::vector<std::string>{"Sound Card not detected. The game will continue without audio."});
        Platform::SetMessageService({});
    }));
    EXPECT_NE(TempDir::Read(SaveFolder() + "data/users.xml").find("Name=\"Tamsin\""), std::string::npos);
}

Quarnel::CSlider* VolumeSlider(GameApp& app)
{
    for (PelfroFramework::CEntity* child : app.GetEntityManager()->FindEntity("MainMenu")->GetChildren())
        if (auto* slider = dynamic_cast<Quarnel::CSlider*>(child))
            return slider;
    return nullptr;
}

// Two players made with the name field, each with a volume of their own: the field is empty
// after each Enter; a click on the first name in the list makes that player current, in the
// status line, the users file and the volume slider, and a click on the other name back.
TEST_F(GameAppTest, AClickOnANameInThePlayersListMakesThatPlayerCurrent)
{
    const std::string users = SaveFolder() + "data/users.xml";
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        ASSERT_TRUE(StartToTheMenu(app));
        // The list's rows, 28 pixels high, from the top of its 200-pixel box around (170, 270).
        const struct
        {
            const char* name;
            int rowY;
            float volume;
        } players[] = {{"Tamsin", 184, 0.2f}, {"Oswin", 212, 0.9f}};
        std::vector<SStep> steps;
        for (const auto& player : players)
            steps.push_back({0.05f, [&app, player] {
                                 ASSERT_NE(NameField(app), nullptr);
                                 NameField(app)->SetText(player.name);
                                 ASSERT_TRUE(Lua("OnAddPlayer()"));
                                 EXPECT_EQ(NameField(app)->GetText(), "") << "ready for the next name";
                                 EXPECT_TRUE(MenuSays(app, std::string("Welcome, ") + player.name));
                                 ASSERT_TRUE(Lua("GM:SetMusicVolume(" + std::to_string(player.volume) + ")"));
                             }});
        for (const auto& player : {players[0], players[1]}) {
            steps.push_back({0.05f, [player] { PostClick(170, player.rowY); }});
            steps.push_back({0.1f, [&app, &users, player] {
                                 ASSERT_NE(CGameManager::Instance()->GetCurrPlayer(), nullptr);
                                 EXPECT_EQ(CGameManager::Instance()->GetCurrPlayer()->name, player.name);
                                 EXPECT_TRUE(MenuSays(app, std::string("Playing as ") + player.name));
                                 ASSERT_NE(VolumeSlider(app), nullptr);
                                 EXPECT_FLOAT_EQ(VolumeSlider(app)->GetValue(), player.volume);
                                 ASSERT_TRUE(CGameManager::Instance()->FinishSaving());
                                 EXPECT_NE(
                                     TempDir::Read(users).find(std::string("CurrentPlayer=\"") + player.name + "\""),
                                     std::string::npos)
                                     << player.name;
                             }});
        }
        RunSteps(app, std::move(steps));
    }));
}

// A click on the volume slider's track, held for a few frames as a player's is: the knob
// goes to the click and the current player's music volume with it, left of the knob and
// right of it.
TEST_F(GameAppTest, AClickOnTheVolumeTrackSetsTheMusicVolume)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        ASSERT_TRUE(StartToTheMenu(app));
        ASSERT_TRUE(Lua("GM:AddPlayer('Tamsin') GM:SetCurrPlayer('Tamsin')"));
        // The track runs from 50 to 290 at y 430; the 18-pixel knob's centre from 59 to 281.
        const struct
        {
            int x;
            float volume;
        } clicks[] = {{81, 0.1f}, {259, 0.9f}};
        std::vector<SStep> steps;
        for (const auto& click : clicks) {
            steps.push_back({0.05f, [click] { PostButton(click.x, 430, true); }});
            steps.push_back({0.1f, [click] { PostButton(click.x, 430, false); }});
            steps.push_back({0.05f, [&app, click] {
                                 ASSERT_NE(VolumeSlider(app), nullptr);
                                 EXPECT_NEAR(VolumeSlider(app)->GetValue(), click.volume, 0.01f) << click.x;
                                 EXPECT_NEAR(CGameManager::Instance()->GetMusicVolume(), click.volume, 0.01f)
                                     << click.x;
                             }});
        }
        RunSteps(app, std::move(steps));
    }));
}

// The console's lines: each entered line stands above its output, the help names only
// commands there are, and the strip holds whole lines of its font.
TEST_F(GameAppTest, TheConsoleEchoesItsLinesAndItsHelpNamesRealCommands)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        ASSERT_TRUE(StartToTheMenu(app));
        Quarnel::CConsole* console = Quarnel::CConsole::Instance();
        const struct
        {
            const char* line;
            const char* output;
        } cases[] = {{"= 6 * 7", "42"}, {"y = 1", nullptr}, {"clear", "history cleared"}};
        for (const auto& c : cases) {
            console->ExecuteCommand(c.line);
            std::vector<std::string> newest(console->GetOutput().begin(), console->GetOutput().end());
            if (c.output) {
                ASSERT_GE(newest.size(), 2u);
                EXPECT_EQ(newest[0], c.output);
                EXPECT_EQ(newest[1], std::string("> ") + c.line);
            } else {
                ASSERT_GE(newest.size(), 1u);
                EXPECT_EQ(newest[0], std::string("> ") + c.line);
            }
        }
        console->ExecuteCommand("help");
        const std::string help = console->GetOutput().front();
        for (const std::string& command : console->GetCommands())
            EXPECT_NE(help.find(command), std::string::npos) << command;
        EXPECT_EQ(help.find("history"), std::string::npos) << "there is no such command";
        Quarnel::CFontHandle font = Quarnel::CResourceManager::Instance()->GetFont("SystemFont", true, false);
        ASSERT_NE(font.Get(), nullptr);
        const float step = font.Get()->GetHeight() * 0.7f;
        ASSERT_GT(step, 0.0f);
        const float lines = float(console->GetHeight()) / step;
        EXPECT_NEAR(lines, std::round(lines), 0.05f) << "no line cut at the top";
    }));
}

// The credits as the menu's button shows them, scrolled so that the content's top is 20
// pixels below the top of the screen: the game's logo ends above the first heading, and the
// heading and the names under it stand out bright on the black screen (the menu, fading
// out, stays left of x 300).
TEST_F(GameAppTest, TheCreditsHeadingsAndNamesReadClearOfTheLogo)
{
    const std::string shot = m_dir / "credits.bmp";
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        ASSERT_TRUE(StartToTheMenu(app));
        auto ran = Play({{0.05f, [] { ASSERT_TRUE(Lua("OnCredits()")); }},
                         {0.05f,
                          [&app] {
                              PelfroFramework::CEntity* screen = app.GetEntityManager()->FindEntity("CreditsScreen");
                              ASSERT_NE(screen, nullptr);
                              CCreditsText* credits = nullptr;
                              for (PelfroFramework::CEntity* child : screen->GetChildren())
                                  if (!credits)
                                      credits = dynamic_cast<CCreditsText*>(child);
                              ASSERT_NE(credits, nullptr);
                              credits->SetRect(262, 24, 500, 620);
                              credits->SetSpeed(31);
                              credits->Update(20); // the top at 644 - 620
                              ASSERT_EQ(credits->GetScrollOffset(), 24.0f);
                              credits->SetSpeed(0);
                          }},
                         {0.1f, [&app, &shot] { app.GetKit()->System_Snapshot(shot.c_str()); }}});
        app.Run();
        EXPECT_EQ(*ran, 3u);
    }));
    const std::string bmp = TempDir::Read(shot);
    ASSERT_GT(bmp.size(), 54u);
    // The logo is centred 240 below the top (264), the first heading starts 280 below it (304).
    EXPECT_GT(BrightPixels(bmp, 300, 234, 724, 294, 0x90), 500) << "the game's logo";
    EXPECT_EQ(LitPixels(bmp, 300, 298, 724, 306), 0) << "a gap between the logo and the heading";
    EXPECT_GT(BrightPixels(bmp, 300, 304, 724, 330, 0xA0), 150) << "the first heading";
    EXPECT_GT(BrightPixels(bmp, 300, 330, 724, 400, 0xC0), 300) << "the names under it";
}

TEST_F(GameAppTest, PlayWithoutAPlayerAsksForAName)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        ASSERT_TRUE(StartToTheMenu(app));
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
        ASSERT_TRUE(StartPlaying(app, "play_field:OnObjectFound(play_field:GetObject('Coin1')) "
                                      "play_field:OnObjectFound(play_field:GetObject('Feather1'))"));
        CLevelScreen* level = CurrentLevel();
        // And the key taken as the level's click takes it.
        level->CallLevel("OnObjectMouseDown", level->GetPlayField()->GetObject("Key"), 1);
        // Saved at once, on the players' writer thread: once it has written, a kill of the
        // process loses nothing.
        ASSERT_TRUE(CGameManager::Instance()->FinishSaving());
        const std::string saved = TempDir::Read(stateFile);
        EXPECT_NE(saved.find("Value=\"Coin1\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("Value=\"Feather1\""), std::string::npos) << saved;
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
        ASSERT_TRUE(StartToTheMenu(app));
        ASSERT_TRUE(Lua("OnPlay() GTimerDoString('APP:Exit()', 0.1)"));
        app.Run();
        // The menu, hidden by Play, told the progress.
        EXPECT_TRUE(MenuSays(app, "Demo level: 2 of 12 found"));
        CLevelScreen* level = CurrentLevel();
        ASSERT_NE(level, nullptr);
        CPlayField* field = level->GetPlayField();
        // What was found is neither in the scene nor in a task; the rest is.
        for (const char* name : {"Coin1", "Feather1"}) {
            EXPECT_FALSE(field->HasObject(name)) << name;
            EXPECT_FALSE(level->IsTaskObject(name)) << name;
        }
        for (const char* name : {"Coin2", "Coin3", "Feather2", "Button1", "Cup1", "Scissors1", "Box", "Key"})
            EXPECT_TRUE(field->HasObject(name)) << name;
        EXPECT_EQ(level->GetTask("Coin2").GetNumberOfObjects(), 2);
        EXPECT_EQ(level->GetTask("Feather2").GetNumberOfObjects(), 1);
        EXPECT_EQ(level->GetTask("Button1").GetNumberOfObjects(), 3);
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

// Hints at a player's pace: what a hint makes is there while it shows and gone once it has
// ended, however many hints there were.
TEST_F(GameAppTest, AHintInTheDemoLevelLeavesNothingBehindOnceItHasEnded)
{
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        ASSERT_TRUE(StartPlaying(app, ""));
        CEntityManager* entities = app.GetEntityManager();
        auto live = [entities] { return entities->GetEntities().size() + entities->GetPending().size(); };
        size_t liveBefore = 0;
        // Once the level has settled.
        std::vector<SStep> steps{{2.0f, [&] { liveBefore = live(); }}};
        for (int hint = 0; hint < 3; ++hint) {
            steps.push_back({0.05f, [&] { ASSERT_TRUE(Lua("assert(play_field:Hint())")); }});
            steps.push_back({0.3f, [&, hint] { EXPECT_GT(live(), liveBefore) << "hint " << hint << " shows"; }});
            // A hint shows for 2.2 s.
            steps.push_back({2.1f, [&, hint] { EXPECT_EQ(live(), liveBefore) << "hint " << hint << " has ended"; }});
        }
        auto ran = Play(std::move(steps));
        app.Run();
        EXPECT_EQ(*ran, 10u);
        EXPECT_EQ(TempDir::Read(SaveFolder() + "Log.html").find("Lua error:"), std::string::npos);
    }));
}

TEST_F(GameAppTest, EscapeInTheLevelGoesBackToTheMenuWithTheFindsKept)
{
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        ASSERT_TRUE(StartPlaying(app, "play_field:OnObjectFound(play_field:GetObject('Coin2'))"));
        EXPECT_EQ(TextsHolding(app, "Coins"), 1) << "the panel's caption";
        Quarnel::Timer& timer = CGameManager::Instance()->GetGlobalTimer();
        timer.Add([] { PushKey(SDL_SCANCODE_ESCAPE, true); }, 0.3f, "escape down");
        timer.Add([] { PushKey(SDL_SCANCODE_ESCAPE, false); }, 0.4f, "escape up");
        ASSERT_TRUE(Lua("GTimerDoString('APP:Exit()', 0.8)"));
        app.Run();
        EXPECT_EQ(app.GetEntityManager()->FindEntity("CDemoLevel"), nullptr) << "the level is gone";
        EXPECT_TRUE(Lua("assert(GM:GetCurrentScreen():GetName() == 'MainMenu')"));
        EXPECT_TRUE(MenuSays(app, "Demo level: 1 of 12 found"));
        EXPECT_EQ(TextsHolding(app, "Coins"), 0) << "the panel's captions go with the level";
    }));
}

TEST_F(GameAppTest, FindingEverythingEndsTheLevelWithItsEndingBackInTheMenu)
{
    EXPECT_TRUE(RunOnce([&] {
        GameApp app;
        ASSERT_TRUE(StartPlaying(app, "for _, name in ipairs(DEMO_LEVEL_OBJECTS) do "
                                      "  play_field:OnObjectFound(play_field:GetObject(name)) end"));
        CEntityManager* entities = app.GetEntityManager();
        // The ending plays from the end of the last flight (1.85 s) for 5 s: the caption over
        // the plaque's composition, the room still there beneath.
        bool captionShown = false, endingPlays = false, levelKept = false;
        CGameManager::Instance()->GetGlobalTimer().Add(
            [&] {
                captionShown = entities->FindEntity("CDemoLevel.LevelComplete") != nullptr;
                endingPlays = entities->FindEntity("CDemoLevel.Ending") != nullptr;
                levelKept = CurrentLevel() != nullptr;
            },
            5.0f, "ending");
        ASSERT_TRUE(Lua("GTimerDoString('APP:Exit()', 7.5)"));
        app.Run();
        EXPECT_TRUE(captionShown);
        EXPECT_TRUE(endingPlays);
        EXPECT_TRUE(levelKept) << "no cut to the menu while the ending plays";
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
        EXPECT_TRUE(again->GetPlayField()->HasObject("Coin1"));
        EXPECT_TRUE(again->IsTaskObject("Box"));
        ASSERT_TRUE(CGameManager::Instance()->FinishSaving());
        EXPECT_EQ(TempDir::Read(StateFile("Tamsin")).find("Complete"), std::string::npos);
    })) << "the level's end";
}

// The game's entities of that name, pending ones among them.
int EntitiesNamed(GameApp& app, const std::string& name)
{
    int count = 0;
    CEntityManager* manager = app.GetEntityManager();
    for (const auto* list : {&manager->GetEntities(), &manager->GetPending()})
        for (PelfroFramework::CEntity* entity : *list)
            count += entity->GetName() == name;
    return count;
}

// A key held for a moment, as the level's per-frame key check sees it: down now, up in the
// next step.
std::vector<SStep> Press(SDL_Scancode key, float after)
{
    return {{after, [key] { PushKey(key, true); }}, {0.1f, [key] { PushKey(key, false); }}};
}

std::vector<SStep> Then(std::vector<SStep> steps, const std::vector<SStep>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// Every hint's ring ends by itself and goes with the level: a second hint before the first
// has ended leaves neither behind, and none is left in the menu.
TEST_F(GameAppTest, EachHintRingEndsItselfAndGoesWithTheLevel)
{
    struct SCase
    {
        const char* what;
        bool leave;
    };
    for (const SCase& c : {SCase{"two hints 0.4 s apart", false}, SCase{"the level left while a ring shows", true}}) {
        EXPECT_TRUE(RunOnce([&] {
            GameApp app;
            ASSERT_TRUE(StartPlaying(app, ""));
            std::vector<SStep> steps = Press(SDL_SCANCODE_H, 0.1f);
            if (c.leave) {
                steps.push_back({0.2f, [&] { EXPECT_EQ(EntitiesNamed(app, "Hint"), 1); }});
                steps = Then(steps, Press(SDL_SCANCODE_ESCAPE, 0.05f));
                steps.push_back({0.3f, [&] {
                                     EXPECT_EQ(CurrentLevel(), nullptr);
                                     EXPECT_EQ(EntitiesNamed(app, "Hint"), 0) << "gone with the level";
                                 }});
            } else {
                steps = Then(steps, Press(SDL_SCANCODE_H, 0.3f));
                steps.push_back({0.2f, [&] { EXPECT_EQ(EntitiesNamed(app, "Hint"), 2) << "one ring each"; }});
            }
            // Well past the end of the last ring (2.2 s).
            steps.push_back({2.6f, [&] { EXPECT_EQ(EntitiesNamed(app, "Hint"), 0); }});
            RunSteps(app, std::move(steps));
        })) << c.what;
    }
}

// With only the locked box left the hint shows the key while it still lies in the scene, and
// the box once the key is in hand.
TEST_F(GameAppTest, WithOnlyTheBoxLeftTheHintShowsWhatOpensIt)
{
    struct SCase
    {
        bool keyTaken;
        const char* target;
    };
    for (const SCase& c : {SCase{false, "Key"}, SCase{true, "Box"}}) {
        std::filesystem::remove_all(m_dir / "home"); // each case a new player
        EXPECT_TRUE(RunOnce([&] {
            GameApp app;
            ASSERT_TRUE(StartPlaying(app, "for _, name in ipairs(DEMO_LEVEL_OBJECTS) do if name ~= 'Box' then "
                                          "play_field:OnObjectFound(play_field:GetObject(name)) end end"));
            CLevelScreen* level = CurrentLevel();
            CPlayField* field = level->GetPlayField();
            if (c.keyTaken)
                level->CallLevel("OnObjectMouseDown", field->GetObject("Key"), 1);
            std::vector<SStep> steps = Press(SDL_SCANCODE_H, 0.1f);
            steps.push_back({0.1f, [&] {
                                 PelfroFramework::CEntity* hint = app.GetEntityManager()->FindEntity("CDemoLevel.Hint");
                                 ASSERT_NE(hint, nullptr);
                                 Quarnel::CGameObjectBase* target = field->GetObject(c.target);
                                 EXPECT_FLOAT_EQ(hint->GetScrX(), target->GetScrX());
                                 EXPECT_FLOAT_EQ(hint->GetScrY(), target->GetScrY());
                             }});
            RunSteps(app, std::move(steps));
        })) << c.target;
    }
}

void PostMove(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

std::string CursorName(GameApp& app)
{
    std::shared_ptr<Quarnel::CCursor> cursor = app.GetCurrentCursor();
    return cursor ? cursor->m_name : std::string();
}

// The cursor turns active over what a click does something with: an asked-for thing, the
// key, the box once the key is in hand; not over the rest of the room or the locked box. It
// is the plain one again in the menu.
TEST_F(GameAppTest, TheCursorShowsWhatAClickInTheLevelFinds)
{
    struct SCase
    {
        const char* over;
        int x, y; // a point where the thing lies on top
        bool keyInHand;
        const char* cursor;
    };
    const SCase cases[] = {
        {"an asked-for coin", 585, 566, false, "CursorActive"},
        {"the key", 478, 464, false, "CursorActive"},
        {"a watch nobody asks for", 700, 622, false, "CursorDefault"},
        {"the bare rug", 640, 600, false, "CursorDefault"},
        {"the locked box", 866, 484, false, "CursorDefault"},
        {"the box with the key in hand", 866, 484, true, "CursorActive"},
    };
    for (const SCase& c : cases) {
        std::filesystem::remove_all(m_dir / "home"); // each case a new player
        EXPECT_TRUE(RunOnce([&] {
            GameApp app;
            ASSERT_TRUE(StartPlaying(app, ""));
            if (c.keyInHand) {
                CLevelScreen* level = CurrentLevel();
                level->CallLevel("OnObjectMouseDown", level->GetPlayField()->GetObject("Key"), 1);
                ASSERT_TRUE(Lua("play_field:SetTool('Key')"));
            }
            std::vector<SStep> steps = {{0.1f, [&] { PostMove(c.x, c.y); }},
                                        {0.2f, [&] { EXPECT_EQ(CursorName(app), c.cursor); }}};
            steps = Then(steps, Press(SDL_SCANCODE_ESCAPE, 0.05f));
            steps.push_back({0.3f, [&] {
                                 EXPECT_EQ(CurrentLevel(), nullptr);
                                 EXPECT_EQ(CursorName(app), "CursorDefault") << "in the menu";
                             }});
            RunSteps(app, std::move(steps));
        })) << c.over;
    }
}

} // namespace

namespace {

// The engine as scripts reach it in the running game: "GetEngine" gives the application, on
// which the engine's methods and the shell's both work.
TEST_F(GameAppTest, ScriptsCallTheEngineMethodsOnGetEngineInTheRunningGame)
{
    EXPECT_TRUE(RunOnce([] {
        GameApp app;
        ASSERT_TRUE(StartToTheMenu(app));
        auto ran = Play({{0.1f, [&app] {
                              const std::string fullScreen = app.IsFullScreen() ? "true" : "false";
                              EXPECT_TRUE(Lua("local e = GetEngine() assert(e:GetCursor() == '" + app.GetCursor() +
                                              "') e:SetCursor('ProbeCursor') assert(e:GetCursor() == 'ProbeCursor') "
                                              "assert(e:IsFullScreen() == " +
                                              fullScreen + ") assert(e:GetCursorMode() == " +
                                              std::to_string(app.GetCursorMode()) + ")"));
                              EXPECT_EQ(app.GetCursor(), "ProbeCursor");
                          }}});
        app.Run();
        EXPECT_EQ(*ran, 1u);
    }));
}

} // namespace
