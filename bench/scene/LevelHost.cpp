// The game as a player starts it, for run-level: the menu comes up in a window, a click on its "Play"
// button goes to the demo level, the level settles, and then the measured frames run with
// the mouse moving over the scene (so the play field picks every frame) and, with "find",
// a task object clicked whenever the previous find has reached the panel. Prints the frame
// times, where each frame's time went and the pixels drawn per frame.
//   LevelHost [measured frames] [find 0|1] [settle seconds] [traced frame, 0 for none]
#include "Kit/HGE.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Scene/EntityManager.h"
#include "bench/scene/BenchHost.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Screens/Level/PlayField/PlayField.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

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
    void BenchFrame(float elapsed) override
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

    void PrintFigures() override { std::printf("finds %d\n", m_finds); }

private:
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
};

} // namespace

int main(int argc, char** argv)
{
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
