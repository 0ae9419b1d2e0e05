// The game as a player starts it, for run-level: the menu comes up in a window, a click on its "Play"
// button goes to the demo level, the level settles, and then the measured frames run with
// the mouse moving over the scene (so the play field picks every frame) and, with "find",
// a task object clicked whenever the previous find has reached the panel. Prints the frame
// times, where each frame's time went and the pixels drawn per frame.
//   LevelHost [measured frames] [find 0|1] [settle seconds] [traced frame, 0 for none]
// "road" drives the whole way a player takes instead: the intro skipped, the menu, Play,
// the level's load, every find, a hint, the tool (picked up, taken from the inventory and
// used), the level's end and the menu again. What to click is asked of the game (the play
// field's objects, the level's tasks, the inventory's objects), never taken from fixed
// places. Prints "road_frame <ms> <phase> <what happened>" for every frame.
//   LevelHost road
// "profiles" makes N profiles through the game manager in the save folder, the last one
// current and playing windowed, and ends: the start of a road with that many players.
//   LevelHost profiles N
#include "Kit/HGE.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/GUI/GameObjectHitTest.h"
#include "Quarnel/Render/ResourcePreloadManager.h"
#include "Quarnel/Scene/EntityManager.h"
#include "bench/scene/BenchHost.h"
#include "bench/scene/FrameSplit.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Screens/Level/LevelScreen.h"
#include "src/Screens/Level/PlayField/PlayField.h"
#include "src/Screens/Level/ScriptedGameScreen.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The menu's name field and "Play" button (a control's position is its rect's middle).
const float kPlayX = 170, kPlayY = 530;
const char kPlayerName[] = "Bench";
const float kLoadSeconds = 10.0f;
// A find flies to the panel in a little under two seconds.
const float kFindSeconds = 1.9f;
// Task objects whose middle lies on top, so a click there finds them.
const char* const kTaskObjects[] = {"Coin1",   "Coin2",   "Coin3",   "Feather1", "Feather2",
                                    "Button1", "Button2", "Button3", "Cup1",     "Candle1"};

class CLevelHost : public CBenchHost
{
public:
    CLevelHost(int measured, bool find, float settle, int tracedFrame)
        : CBenchHost(measured), m_find(find), m_settle(settle), m_tracedFrame(tracedFrame)
    {
    }

    int MakeProfiles(int count)
    {
        if (!Init())
            return 1;
        CGameManager* manager = CGameManager::Instance();
        char name[32];
        for (int i = 1; i <= count; ++i) {
            std::snprintf(name, sizeof name, "Player%04d", i);
            manager->AddPlayer(name);
        }
        manager->SelectPlayer(name, true);
        manager->SetFullScreen(false);
        bool saved = manager->SavePlayers() && manager->FinishSaving();
        std::printf("profiles %d\n", manager->GetProfilesCount());
        return saved ? 0 : 1;
    }

    int RunRoad()
    {
        if (!Init())
            return 1;
        m_road = true;
        CGameManager::Instance()->SetFullScreen(false);
        CFrameSplit::SetCounting(true);
        Phase("intro");
        After(0.5f, [this] {
            PushButton(true, 512, 384);
            Event("intro skipped");
        });
        After(0.05f, [this] {
            PushButton(false, 512, 384);
            Phase("menu");
        });
        // A returning player is current already; a first one gives a name before Play.
        if (!CGameManager::Instance()->GetCurrPlayer()) {
            for (const char* c = kPlayerName; *c; ++c)
                After(c == kPlayerName ? 1.0f : 0.05f, [this, c] { PushText(*c); });
            After(0.05f, [this] { PushKey(SDL_SCANCODE_RETURN, true); });
            After(0.05f, [this] {
                PushKey(SDL_SCANCODE_RETURN, false);
                Event("name entered");
            });
        } else {
            After(1.0f, [] {});
        }
        After(0.3f, [this] { GetKit()->Input_SetMousePos(kPlayX, kPlayY); });
        After(0.2f, [this] { PushButton(true, kPlayX, kPlayY); });
        After(0.05f, [this] {
            PushButton(false, kPlayX, kPlayY);
            Event("Play");
            Phase("load");
            m_roadStep = ERoad::Opening;
        });
        Quarnel::CApplication::Run();
        return m_failed ? 1 : 0;
    }

    int RunLevel()
    {
        if (!Init())
            return 1;
        // Without a profile the game starts in full screen; this player plays in a window
        // of the logical size, as the menu's check box would set it.
        CGameManager::Instance()->SetFullScreen(false);
        // A player's way to the level, each step some time after the one before.
        After(0.5f, [this] { PushButton(true, 512, 384); }); // skips the intro
        After(0.05f, [this] { PushButton(false, 512, 384); });
        for (const char* c = kPlayerName; *c; ++c)
            After(c == kPlayerName ? 1.0f : 0.05f, [this, c] { PushText(*c); });
        After(0.05f, [this] { PushKey(SDL_SCANCODE_RETURN, true); });
        After(0.05f, [this] { PushKey(SDL_SCANCODE_RETURN, false); });
        // The pointer rests on the button a moment before the click.
        After(0.3f, [this] { GetKit()->Input_SetMousePos(kPlayX, kPlayY); });
        After(0.2f, [this] { PushButton(true, kPlayX, kPlayY); });
        After(0.05f, [this] {
            PushButton(false, kPlayX, kPlayY);
            Next(EPhase::Loading);
        });
        Quarnel::CApplication::Run();
        return m_failed ? 1 : 0;
    }

protected:
    // A road frame runs from one start of the kit's frame to the next: what the runner
    // pushes in one frame the game handles in the next.
    void FrameBegins() override
    {
        if (m_road)
            RecordFrame();
    }

    void BenchFrame(float elapsed) override
    {
        if (!m_road)
            return RunnerFrame(elapsed);
        Clock::time_point start = Clock::now();
        RunnerFrame(elapsed);
        // The runner's own search for a place to click (hit tests over the whole scene, up
        // to 25 ms late in the tool step) is no part of the game's frame.
        m_runnerMs += Ms(Clock::now() - start);
    }

    void PrintFigures() override { std::printf("finds %d\n", m_finds); }

private:
    void RunnerFrame(float elapsed)
    {
        HGE* kit = GetKit();
        m_time += elapsed;
        m_phaseTime += elapsed;
        m_stepTime += elapsed;
        if (!m_steps.empty()) {
            if (m_stepTime >= m_steps.front().first) {
                std::function<void()> step = std::move(m_steps.front().second);
                m_steps.pop_front();
                m_stepTime = 0;
                step();
            }
            return;
        }
        if (m_road) {
            Road();
            return;
        }
        switch (m_phase) {
        case EPhase::Starting:
            break;
        case EPhase::Loading:
            if ((m_field = FindPlayField()) != nullptr)
                Next(EPhase::Settling);
            else if (m_phaseTime > kLoadSeconds) {
                std::fprintf(stderr, "LevelHost: the level did not open after the profile and Play\n");
                m_failed = true;
                SetExit();
            }
            break;
        case EPhase::Settling:
            if (m_phaseTime >= m_settle) {
                Next(EPhase::Measuring);
                BeginMeasure();
                m_lastFind = -kFindSeconds;
            }
            break;
        case EPhase::Measuring:
            Measure(kit);
            break;
        }
    }

    enum class EPhase
    {
        Starting,
        Loading,
        Settling,
        Measuring
    };

    void Next(EPhase phase)
    {
        m_phase = phase;
        m_phaseTime = 0;
    }

    // Over the scene above the panel, a different place every frame.
    void Measure(HGE* kit)
    {
        int frame = GetTimedFrames();
        if (m_find && m_time - m_lastFind >= kFindSeconds)
            for (const char* name : kTaskObjects)
                if (m_field->HasObject(name)) {
                    Quarnel::CGameObjectBase* object = m_field->GetObject(name);
                    float x = object->GetScrX(), y = object->GetScrY();
                    GetKit()->Input_SetMousePos(x, y);
                    PushButton(true, x, y);
                    After(0, [this, x, y] { PushButton(false, x, y); });
                    m_finding = name;
                    m_lastFind = m_time;
                    return;
                }
        if (!m_finding.empty()) {
            if (!m_field->HasObject(m_finding))
                ++m_finds;
            m_finding.clear();
        }
        kit->Input_SetMousePos(512.0f + 470.0f * std::sin(frame * 0.031f), 340.0f + 300.0f * std::sin(frame * 0.047f));
    }

    CPlayField* FindPlayField() const
    {
        for (PelfroFramework::CEntity* entity : GetEntityManager()->GetEntities())
            if (auto* field = dynamic_cast<CPlayField*>(entity))
                return field;
        return nullptr;
    }

    void After(float seconds, std::function<void()> step) { m_steps.emplace_back(seconds, std::move(step)); }

    // Events as the window would send them: they reach the game in the next frame.
    static void Push(SDL_Event& event, Uint32* windowID)
    {
        if (SDL_Window* window = SDL_GL_GetCurrentWindow())
            *windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&event);
    }

    static void PushButton(bool down, float x, float y)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = int(x);
        event.button.y = int(y);
        Push(event, &event.button.windowID);
    }

    static void PushText(char c)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.text[0] = c;
        Push(event, &event.text.windowID);
    }

    static void PushKey(SDL_Scancode scancode, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        Push(event, &event.key.windowID);
    }

    // The road: each frame's time with its phase and what happened in it.
    enum class ERoad
    {
        Menu,
        Opening,
        Settling,
        Finding,
        Tool,
        Ending,
        MenuAgain
    };
    struct SRoadFrame
    {
        double ms;
        std::string phase, events;
    };

    void Phase(const char* phase) { m_nextPhase = phase; }
    // What the game handles in the next frame (the events pushed reach it then).
    void Event(const std::string& what) { m_nextEvents += (m_nextEvents.empty() ? "" : "; ") + what; }

    void RecordFrame()
    {
        Clock::time_point now = Clock::now();
        // What the frame did besides the road's own events: textures given to GL (a preloaded
        // one is uploaded when first drawn) and files the preloader finished.
        const SFrameCounters& gl = CFrameSplit::Counters();
        if (gl.textureUploads != m_uploads) {
            char text[64];
            std::snprintf(text, sizeof text, "%ld texture uploads %.1f ms", gl.textureUploads - m_uploads,
                          gl.textureMs - m_uploadMs);
            m_frameEvents += (m_frameEvents.empty() ? "" : "; ") + std::string(text);
        }
        m_uploads = gl.textureUploads;
        m_uploadMs = gl.textureMs;
        int preloaded = 0;
        if (Quarnel::CResourcePreloadManager::Exists())
            for (const auto& group : Quarnel::CResourcePreloadManager::Instance()->GetGroups())
                for (const auto& file : group.files)
                    preloaded += file.loaded;
        if (preloaded > m_preloaded)
            m_frameEvents += (m_frameEvents.empty() ? "" : "; ") + std::string("preloaded ") +
                             std::to_string(preloaded - m_preloaded);
        m_preloaded = preloaded;
        if (m_frameStarted)
            m_roadFrames.push_back({Ms(now - m_frameStart) - m_runnerMs, m_framePhase, m_frameEvents});
        m_frameStarted = true;
        m_frameStart = now;
        m_runnerMs = 0;
        m_framePhase = m_nextPhase;
        m_frameEvents.swap(m_nextEvents);
        m_nextEvents.clear();
    }

    void Fail(const char* why)
    {
        std::fprintf(stderr, "LevelHost: %s\n", why);
        m_failed = true;
        EndRoad();
    }

    void EndRoad()
    {
        for (const SRoadFrame& f : m_roadFrames)
            std::printf("road_frame %.3f %s %s\n", f.ms, f.phase.c_str(), f.events.empty() ? "-" : f.events.c_str());
        std::printf("road_finds %d\nroad_profiles %d\n", m_finds, CGameManager::Instance()->GetProfilesCount());
        std::fflush(stdout);
        m_roadStep = ERoad::Menu;
        m_ended = true;
        SetExit();
    }

    // A point on the object that a click there reaches (the middle of a ring is not).
    static bool PointOn(Quarnel::CGameObjectBase* object, const std::vector<Quarnel::CGameObjectBase*>& objects,
                        const std::set<std::string>& ignored, float* x, float* y)
    {
        float cx = object->GetScrX(), cy = object->GetScrY();
        for (int r = 0; r <= 64; r += 4)
            for (int dy = -r; dy <= r; dy += 4)
                for (int dx = -r; dx <= r; dx += 4) {
                    if (std::abs(dx) != r && std::abs(dy) != r)
                        continue;
                    if (Quarnel::TopObjectAt(cx + dx, cy + dy, objects, ignored) == object) {
                        *x = cx + dx;
                        *y = cy + dy;
                        return true;
                    }
                }
        return false;
    }

    void Click(float x, float y, const std::string& what)
    {
        GetKit()->Input_SetMousePos(x, y);
        PushButton(true, x, y);
        Event(what);
        After(0.05f, [this, x, y] { PushButton(false, x, y); });
    }

    // The field's objects a click finds: on a task that is not the active one, still there.
    std::vector<Quarnel::CGameObjectBase*> Findable(CPlayField* field, bool active) const
    {
        std::vector<Quarnel::CGameObjectBase*> found;
        CLevelScreen* level = field->GetLevelScreen();
        if (!level)
            return found;
        for (Quarnel::CGameObjectBase* object : field->GetObjects()) {
            const std::string& name = object->GetName();
            if (object->IsVisible() && level->IsTaskObject(name) &&
                level->GetTask(name).IsActiveObjectTask() == active && !m_tried.count(name))
                found.push_back(object);
        }
        return found;
    }

    std::vector<Quarnel::CGameObjectBase*> Shown(const std::vector<Quarnel::CGameObjectBase*>& objects) const
    {
        std::vector<Quarnel::CGameObjectBase*> shown;
        for (Quarnel::CGameObjectBase* object : objects)
            if (PelfroFramework::CEntity::IsLiveAddress(object) && object->IsVisible())
                shown.push_back(object);
        return shown;
    }

    // Clicks the next object on the road; each step waits for what it caused.
    void Road()
    {
        if (m_ended)
            return;
        CPlayField* field = m_roadStep == ERoad::Menu ? nullptr : FindPlayField();
        if (field && m_roadStep != ERoad::Ending)
            // The pointer wanders over the scene between the clicks, as a player's does.
            GetKit()->Input_SetMousePos(512.0f + 400.0f * std::sin(m_time * 1.1f),
                                        340.0f + 250.0f * std::sin(m_time * 1.7f));
        switch (m_roadStep) {
        case ERoad::Menu:
            break;
        case ERoad::Opening:
            if (field) {
                Event("level shown");
                m_roadStep = ERoad::Settling;
                m_phaseTime = 0;
            } else if (m_phaseTime > kLoadSeconds)
                Fail("the level did not open after Play");
            break;
        case ERoad::Settling:
            if (m_phaseTime >= 1.0f) {
                Phase("level");
                m_roadStep = ERoad::Finding;
                m_phaseTime = 0;
            }
            break;
        case ERoad::Finding: {
            if (!field)
                return Fail("the level closed before every find");
            if (m_phaseTime < 1.0f)
                break;
            std::vector<Quarnel::CGameObjectBase*> left = Findable(field, false);
            if (left.empty()) {
                m_roadStep = ERoad::Tool;
                Phase("tool");
                m_tried.clear();
                m_phaseTime = 0;
                break;
            }
            Quarnel::CGameObjectBase* object = left.front();
            std::string name = object->GetName();
            m_tried.insert(name);
            float x, y;
            if (!PointOn(object, field->GetObjects(), {}, &x, &y))
                break;
            Phase("find");
            Click(x, y, "find " + name + " (saves the players)");
            ++m_finds;
            // After the first find, a hint while the find flies to the panel.
            if (m_finds == 1)
                After(kFindSeconds, [this] {
                    Phase("hint");
                    PushKey(SDL_SCANCODE_H, true);
                    Event("hint");
                });
            After(m_finds == 1 ? 0.05f : kFindSeconds, [this] {
                if (m_finds == 1)
                    PushKey(SDL_SCANCODE_H, false);
                Phase("level");
            });
            m_phaseTime = 0;
            break;
        }
        case ERoad::Tool:
            if (!field)
                return Fail("the level closed before the tool");
            if (m_phaseTime >= 0.5f)
                ToolStep(field);
            break;
        case ERoad::Ending:
            if (!field) {
                Event("menu again");
                Phase("menu again");
                m_roadStep = ERoad::MenuAgain;
                m_phaseTime = 0;
            } else if (m_phaseTime > 15.0f)
                Fail("the level did not end after the last find");
            break;
        case ERoad::MenuAgain:
            if (m_phaseTime >= 2.0f)
                EndRoad();
            break;
        }
    }

    // An active task's object wants a tool: pick up the objects that are no task's until one
    // lands in the inventory, take it from there and use it on the object.
    void ToolStep(CPlayField* field)
    {
        m_phaseTime = 0;
        CLevelScreen* level = field->GetLevelScreen();
        CScriptedGameScreen* inventory = level ? level->GetInventory() : nullptr;
        std::vector<Quarnel::CGameObjectBase*> targets = Findable(field, true);
        if (targets.empty() || !inventory) {
            m_roadStep = ERoad::Ending;
            Phase("end");
            return;
        }
        std::vector<Quarnel::CGameObjectBase*> icons = Shown(inventory->GetObjects());
        if (!field->GetTool().empty()) {
            // In hand: onto the object.
            float x, y;
            if (PointOn(targets.front(), field->GetObjects(), {}, &x, &y)) {
                Click(x, y, "tool on " + targets.front()->GetName() + " (the last find, saves the players)");
                ++m_finds;
                m_roadStep = ERoad::Ending;
                After(0.05f, [this] { Phase("end"); });
            }
            return;
        }
        if (icons.size() > m_icons) {
            // A tool came to the inventory: take it.
            float x, y;
            if (PointOn(icons.back(), inventory->GetObjects(), {}, &x, &y))
                Click(x, y, "tool taken");
            m_icons = icons.size() + 1; // once
            return;
        }
        if (m_icons == 0)
            m_icons = icons.size();
        for (Quarnel::CGameObjectBase* object : field->GetObjects()) {
            const std::string& name = object->GetName();
            float x, y;
            if (!object->IsVisible() || level->IsTaskObject(name) || field->IsIgnoredOnTestPoint(name) ||
                m_tried.count(name) || !PointOn(object, field->GetObjects(), {}, &x, &y))
                continue;
            m_tried.insert(name);
            Click(x, y, "pick " + name);
            return;
        }
        Fail("no tool for the active task");
    }

    bool CountsPixels() const override { return true; }
    std::FILE* TraceOf(int frame) const override { return frame == m_tracedFrame ? stdout : nullptr; }

    bool m_find;
    float m_settle;
    int m_tracedFrame;
    bool m_failed = false;
    EPhase m_phase = EPhase::Starting;
    float m_time = 0, m_phaseTime = 0, m_stepTime = 0, m_lastFind = 0;
    std::deque<std::pair<float, std::function<void()>>> m_steps;
    CPlayField* m_field = nullptr;
    std::string m_finding;
    int m_finds = 0;

    bool m_road = false, m_ended = false;
    ERoad m_roadStep = ERoad::Menu;
    std::vector<SRoadFrame> m_roadFrames;
    std::string m_nextPhase, m_nextEvents, m_framePhase, m_frameEvents;
    bool m_frameStarted = false;
    Clock::time_point m_frameStart;
    double m_runnerMs = 0; // of the frame so far, the runner's own work
    std::set<std::string> m_tried;
    size_t m_icons = 0;
    long m_uploads = 0;
    double m_uploadMs = 0;
    int m_preloaded = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "road")
        return CLevelHost(0, false, 0, 0).RunRoad();
    if (argc > 2 && std::string(argv[1]) == "profiles")
        return CLevelHost(0, false, 0, 0).MakeProfiles(std::atoi(argv[2]));
    int measured = argc > 1 ? std::atoi(argv[1]) : 600;
    bool find = argc > 2 && std::atoi(argv[2]) != 0;
    float settle = argc > 3 ? float(std::atof(argv[3])) : 2.0f;
    int traced = argc > 4 ? std::atoi(argv[4]) : 0;
    if (measured <= 0) {
        std::fprintf(stderr, "usage: %s [measured frames] [find 0|1] [settle seconds] [traced frame]\n", argv[0]);
        return 2;
    }
    CLevelHost host(measured, find, settle, traced);
    return host.RunLevel();
}
