// The kit object's window, message loop and focus handling.
#include "Kit/SDL/HgeImpl.h"

#include "Kit/CodePage.h"
#include "Kit/GL/Graphics.h"
#include "Kit/SDL/IconResources.h"
#include "Kit/WindowFit.h"
#include "Platform/RasteriserThreads.h"
#include "Platform/TerminationSignal.h"
#include "Platform/WindowDrawable.h"

#include <SDL.h>

#include <ctime>
#include <fstream>
#include <sys/utsname.h>

namespace {

// Gives system name, release and machine separated by spaces, in the form "Linux 6.1.0 x86_64", or
// "Unknown" when uname fails, so the log line has text either way.
std::string OsText()
{
    struct utsname name;
    if (uname(&name) != 0)
        return "Unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

// Both results start at 0 and stay 0 when /proc/meminfo can't be opened; the log then shows 0K.
void MemoryKilobytes(long* total, long* available)
{
    *total = *available = 0;
    std::ifstream in("/proc/meminfo");
    std::string key;
    long value;
    std::string unit;
    // Each pass takes three words, as in "MemTotal: 16384 kB". A line without a unit, such as
    // HugePages_Total, shifts the reading by one word, and the loop ends at the next value that
    // isn't a number. The two wanted lines stand near the top of the file, before that happens.
    while (in >> key >> value >> unit) {
        if (key == "MemTotal:")
            *total = value;
        else if (key == "MemAvailable:")
            *available = value;
    }
}

} // namespace

// The callbacks capture this, so they hold only as long as the kit object lives; it owns both
// Graphics and the resource store, which keep them. Errors from either end in PostError, whichever
// thread they come from.
HGE_Impl::HGE_Impl()
    : m_clock(&KitClock::System()), m_toggle(*this), m_resources([this](const char* message) { PostError(message); })
{
    GraphicsServices services;
    services.loadResource = [this](const char* name, DWORD* size) { return Resource_Load(name, size); };
    services.freeResource = [this](void* data) { Resource_Free(data); };
    services.log = [this](const std::string& line) { LogLine(line); };
    services.postError = [this](const std::string& text) { PostError(text); };
    m_graphics.reset(new Graphics(services));
}

// Every failure after SDL is asked for goes through System_Shutdown, which copes with a start that
// got only part of the way. m_initiated turns true only at the very end.
bool HGE_Impl::System_Initiate()
{
    LogLine("HGE Started..\n");
    // The high part and the low byte are printed in hexadecimal: a value of 0x180 would read 1.80.
    System_Log("HGE version: %X.%X", HGE_VERSION >> 8, HGE_VERSION & 0xFF);
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
    System_Log("Date: %02d.%02d.%d, %02d:%02d:%02d\n", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
               local.tm_hour, local.tm_min, local.tm_sec);
    System_Log("Application: %s", m_title.c_str());
    System_Log("OS: %s", OsText().c_str());
    long total, available;
    MemoryKilobytes(&total, &available);
    System_Log("Memory: %ldK total, %ldK free\n", total, available);

    Platform::KeepCoreFromSoftwareRasteriser();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        PostError(std::string("Can't create window: ") + SDL_GetError());
        System_Shutdown();
        return false;
    }
    // Set only after SDL accepted the request, so that the shutdown gives back exactly what was
    // taken; SDL counts how often each subsystem is started.
    m_sdlVideo = true;

    // SDL reads these attributes when it creates the window and its context, so they must all be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Nothing tests depth or stencil; a window without those buffers lets the software
    // rasteriser leave them out of every pixel.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // With high DPI allowed the drawable can have more pixels than the window has units, which is
    // why UpdateLetterbox asks SDL for both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!m_windowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_screenWidth,
                                m_screenHeight, flags);
    if (!m_window) {
        PostError(std::string("Can't create window: ") + SDL_GetError());
        System_Shutdown();
        return false;
    }
    ApplyWindowIcon();

    GraphicsSettings settings;
    settings.screenWidth = m_screenWidth;
    settings.screenHeight = m_screenHeight;
    settings.zbuffer = m_zbuffer;
    settings.textureFilter = m_textureFilter;
    settings.textureClamp = m_textureClamp;
    if (!m_graphics->Initiate(m_window, settings)) {
        System_Shutdown();
        return false;
    }
    // The swap interval belongs to the current GL context, so this has to follow the Graphics
    // start.
    if (m_fps == HGEFPS_VSYNC)
        SDL_GL_SetSwapInterval(1);
    else
        SDL_GL_SetSwapInterval(0);
    // The kit's own sound stays off: audio has its own device.

    if (!m_arrowCursor)
        m_arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    // A cursor already chosen is kept; the arrow fills in only when there is none.
    if (!m_windowCursor)
        m_windowCursor = m_arrowCursor;
    UpdateCursorVisibility();
    Platform::WindowDrawable::WatchSystemEvents();
    UpdateLetterbox();
    // Typed characters come in one 8-bit code page: 1252 unless the settings choose 1250 or 1251.
    m_input.SetCodePage(m_ini.GetInt("SYSTEM", "CodePage", CodePage::kDefault));
    // The window shows only after its first black frame, so it never flashes what it held.
    if (m_graphics->Gfx_BeginScene(0)) {
        m_graphics->Gfx_Clear(0xFF000000);
        m_graphics->Gfx_EndScene();
    }
    SDL_ShowWindow(m_window);
    LogLine("Init done.\n");

    // Taken last, so the time spent starting up isn't counted into the first frame.
    m_timer.Reset(m_clock->Now());
    // Seed 0 means the clock. A game that wants a repeatable sequence has to seed after this call,
    // not before it.
    Random_Seed(0);
    m_startNesting = 0;
    m_quit = false;
    m_initiated = true;
    return true;
}

// Ends a normal run and also cleans up a failed start, so each part is checked before it is torn
// down. The Graphics object itself stays, only shut down.
void HGE_Impl::System_Shutdown()
{
    LogLine("\nFinishing..");
    ClearQueue();
    // Graphics goes before the window, because its GL objects need the window's context to be
    // released.
    if (m_graphics)
        m_graphics->Shutdown();
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_sdlVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        m_sdlVideo = false;
    }
    m_initiated = false;
    m_active = false;
    LogLine("The End.");
}

// Each pass answers a termination request, then takes one event, and only with no event waiting
// considers a frame. The frame function may call this again: its returning true ends only the
// innermost loop, while a quit ends all of them, since m_quit is cleared only when the outermost
// loop leaves.
bool HGE_Impl::System_Start()
{
    if (!m_window) {
        PostError("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!m_frameFunc) {
        PostError("System_Start: No frame function defined");
        return false;
    }

    m_startNesting++;
    m_active = true;

    for (;;) {
        const unsigned terminations = Platform::TerminationSignal::Requests();
        // Compared for difference, so several requests since the last pass ask the exit function
        // once.
        if (terminations != m_terminationsSeen) {
            m_terminationsSeen = terminations;
            AskExit();
            if (m_quit)
                break;
        }
        if (!m_parentWindow) {
            SDL_Event event;
            if (SDL_PollEvent(&event)) {
                HandleEvent(event);
                if (m_quit)
                    break;
                // Going round again empties the event queue before a frame runs, so the frame sees
                // everything that was waiting.
                continue;
            }
        }
        // Also ends this loop when m_quit was set during its frame, for instance by a nested loop
        // that was told to quit.
        if (m_quit)
            break;

        if (m_active || m_dontSuspend || m_quitRefused) {
            DWORD dt;
            // Spins until at least one millisecond has passed, so dt is never 0; a replacement
            // clock therefore has to advance between calls. The unsigned subtraction survives the
            // wrap: a start of 0xFFFFFFFB and a Now of 5 give 10.
            do {
                dt = m_clock->Now() - m_timer.GetFrameStart();
            } while (dt < 1);

            if (m_timer.IsFrameDue(dt)) {
                if (m_timer.BeginFrame(dt, m_clock->Now())) {
                    int seconds, percent;
                    SDL_PowerState power = SDL_GetPowerInfo(&seconds, &percent);
                    // On battery the state is the charge itself, so 57 means 57 percent; charging
                    // or fully charged counts as mains power.
                    m_powerStatus = power == SDL_POWERSTATE_UNKNOWN || power == SDL_POWERSTATE_NO_BATTERY
                                        ? HGEPWR_UNSUPPORTED
                                    : power == SDL_POWERSTATE_ON_BATTERY ? percent
                                                                         : HGEPWR_AC;
                }
                // Leaving here skips the render function; the frame's input is then cleared after
                // the loop.
                if (m_frameFunc())
                    break;
                if (m_renderFunc)
                    m_renderFunc();
                if (m_framePacing) {
                    if (!m_pacer)
                        m_pacer.reset(new FramePacer());
                    // The first argument is the time this frame has used so far, rendering
                    // included: begun at 1000 and now at 1012 gives 12.
                    m_timer.SetExtraDelay(m_pacer->ComputeExtraDelay(int(m_clock->Now() - m_timer.GetFrameStart()),
                                                                     int(m_timer.GetFixedDelta())));
                }
                // With a parent window one call runs one frame and returns, and no SDL events are
                // taken by this loop.
                if (m_parentWindow)
                    break;
                // Must follow the frame and render functions, which read this input. A nested loop
                // clears it too, so the outer frame function finds no presses left once the nested
                // call returns.
                ClearQueue();
            } else if (m_timer.ShouldSleep(dt)) {
                m_clock->Sleep(1);
            }
        } else {
            // Suspended: only events and termination requests are looked at, about once a
            // millisecond.
            m_clock->Sleep(1);
        }
    }

    ClearQueue();
    m_startNesting--;
    if (m_startNesting == 0) {
        m_active = false;
        m_quit = false;
        m_quitRefused = false;
    }
    return true;
}

void HGE_Impl::ClearQueue()
{
    m_input.ClearFrame();
}

// No exit function counts as consent. The result also stays in m_quit, which the loop tests after
// each call that may lead here.
bool HGE_Impl::AskExit()
{
    if (m_exitFunc && !m_exitFunc()) {
        m_quitRefused = true;
        return false;
    }
    m_quit = true;
    m_active = false;
    return true;
}

void HGE_Impl::FocusChange(bool active)
{
    // Stands before the early return, so regained focus ends the refusal state even when the kit
    // already counts as active.
    if (active)
        m_quitRefused = false;
    // A repeated focus event changes nothing, so the game's callbacks run once per real change.
    if (m_active == active)
        return;
    m_active = active;
    if (!m_graphics || !m_graphics->IsReady())
        return;
    if (active) {
        if (m_focusGainFunc)
            m_focusGainFunc();
    } else if (m_focusLostFunc) {
        m_focusLostFunc();
    }
}

// Cases that return keep the event from the input state; those that break pass it on. Focus events
// do both jobs: they suspend or resume the kit and then reach m_input.
void HGE_Impl::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        AskExit();
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // SDL queues a quit with the close of the last window: one click asks once.
            AskExit();
            SDL_FlushEvent(SDL_QUIT);
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool activating = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            FocusChange(activating);
            // After FocusChange, because the choice depends on m_active.
            UpdateCursorVisibility();
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateLetterbox();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // Repaints an uncovered window even while no frames run, so the render function can be
            // called without a frame function call before it.
            if (m_graphics->IsReady() && m_renderFunc && m_windowed)
                m_renderFunc();
            break;
        default:
            break;
        }
        break;
    case SDL_SYSWMEVENT:
        // A size the display server gave the window without SDL noticing (a window manager
        // honouring full screen after SDL took it as done).
        if (Platform::WindowDrawable::IsSizeEvent(m_window, event))
            UpdateLetterbox();
        return;
    case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        // Either Alt key counts. The F4 press ends here and is never seen by the game.
        if (key.scancode == SDL_SCANCODE_F4 && (key.mod & KMOD_ALT)) {
            AskExit();
            return;
        }
        break;
    }
    default:
        break;
    }
    m_input.HandleEvent(event);
}

void HGE_Impl::ApplyWindowMode()
{
    SDL_SetWindowFullscreen(m_window, m_windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Only after full screen is left, so the size applies to the ordinary window.
    if (m_windowed)
        SDL_SetWindowSize(m_window, m_screenWidth, m_screenHeight);
    UpdateLetterbox();
    // The context survives the switch, but render targets' owners still expect the call.
    if (m_gfxRestoreFunc)
        m_gfxRestoreFunc();
}

// Works with two measures: window units for the mouse and pixels for the picture. By
// Letterbox::Fit's arithmetic, an 800x600 screen in 1280x720 units gets scale 1.2 and a left bar
// of 160; in 2560x1440 pixels it gets 2.4 and 320, the same place on the glass.
void HGE_Impl::UpdateLetterbox()
{
    // Without a window the units equal the logical size, and only the mouse mapping is updated.
    int unitsWidth = m_screenWidth, unitsHeight = m_screenHeight;
    int pixelsWidth = 0, pixelsHeight = 0, realWidth = 0, realHeight = 0;
    if (m_window) {
        SDL_GetWindowSize(m_window, &unitsWidth, &unitsHeight);
        SDL_GL_GetDrawableSize(m_window, &pixelsWidth, &pixelsHeight);
        bool known = m_drawableSizeSource ? m_drawableSizeSource(m_window, &realWidth, &realHeight)
                                          : Platform::WindowDrawable::RealSize(m_window, &realWidth, &realHeight);
        // Zero sizes tell the fit that there is no answer, whatever a failed query left in the
        // variables.
        if (!known)
            realWidth = realHeight = 0;
    }
    WindowFit fit = WindowFit::Make(unitsWidth, unitsHeight, pixelsWidth, pixelsHeight, realWidth, realHeight,
                                    m_screenWidth, m_screenHeight);
    if (m_graphics && m_window)
        m_graphics->OnWindowResized(fit.drawableWidth, fit.drawableHeight);
    m_input.SetLetterbox(fit.mouse);
}

void HGE_Impl::SetDrawableSizeSource(DrawableSizeSource source)
{
    m_drawableSizeSource = std::move(source);
    // Fits again at once, so a new source counts without waiting for a resize.
    UpdateLetterbox();
}

Letterbox HGE_Impl::GetPictureLetterbox() const
{
    return m_graphics->GetLetterbox();
}

// The pointer is hidden only while the kit is active, so a suspended window shows it again.
void HGE_Impl::UpdateCursorVisibility()
{
    if (!m_window)
        return;
    // A null window cursor means none, not the one shown before.
    if ((m_hideMouse && m_active) || !m_windowCursor) {
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_SetCursor(m_windowCursor);
        SDL_ShowCursor(SDL_ENABLE);
    }
}

void HGE_Impl::ApplyWindowIcon()
{
    if (!m_window || m_icon.empty())
        return;
    SDL_Surface* icon = CreateIconSurface(m_icon.c_str());
    if (!icon) {
        // A missing icon is only logged; the start goes on without it.
        System_Log("Can't load icon: %s", m_icon.c_str());
        return;
    }
    // SDL takes its own copy of the pixels.
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}
