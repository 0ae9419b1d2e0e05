/*
 * Hands out the one kit object, counts its references, keeps its log and last error, and stores
 * the states a game sets. A state setter either just remembers the value for System_Initiate or,
 * when it matters at run time, also passes it on to SDL, Graphics, the frame timer or the window
 * toggle. Screen size, colour depth, z-buffer and parent window are frozen while a window exists,
 * so they must be set before System_Initiate. Errors pass through PostError, which logs the text
 * and keeps it for System_GetErrorMessage.
 */
#include "Kit/SDL/HgeImpl.h"

#include "Kit/GL/Graphics.h"

#include <SDL.h>

#include <cstdarg>
#include <ctime>
#include <fstream>
#include <sys/utsname.h>
#include <vector>

HGE_Impl* HGE_Impl::s_instance = nullptr;

// Null when the caller was built against another HGE_VERSION; otherwise each call adds a reference
// that one Release must give back.
HGE* hgeCreate(int ver)
{
    if (ver != HGE_VERSION)
        return nullptr;
    return HGE_Impl::Create();
}

// Two calls return the same object with a count of 2: the first Release lowers it to 1 and returns
// early, the second reaches 0 and deletes it.
HGE_Impl* HGE_Impl::Create()
{
    if (!s_instance)
        s_instance = new HGE_Impl(); // owned by its reference count; the last Release deletes it
    s_instance->m_refCount++;
    return s_instance;
}

void HGE_Impl::Release()
{
    if (--m_refCount > 0)
        return;
    if (m_window)
        System_Shutdown();
    Resource_RemoveAllPacks();
    // Cleared before the delete, so Instance gives null and a later Create builds a new object. No
    // member may be touched after the delete.
    s_instance = nullptr;
    delete this;
}

HGE_Impl::~HGE_Impl()
{
    if (m_arrowCursor)
        SDL_FreeCursor(m_arrowCursor);
}

const char* HGE_Impl::System_GetErrorMessage()
{
    // The preloader's loads post errors from their thread: each reader keeps its own copy,
    // valid until its next call.
    thread_local std::string copy;
    // The lock covers the copying only; the caller then reads its own thread's string, which a
    // later PostError cannot change.
    std::lock_guard<std::mutex> lock(m_errorMutex);
    copy = m_error;
    return copy.c_str();
}

void HGE_Impl::System_Log(const char* format, ...)
{
    // An empty m_logFile means logging is off, so calls before HGE_LOGFILE is set do nothing.
    if (m_logFile.empty() || !format)
        return;
    // Opened in append mode and closed again for each line, so a line has left the process's
    // buffers before the next one is written.
    FILE* file = std::fopen(m_logFile.c_str(), "a");
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

void HGE_Impl::LogLine(const std::string& text)
{
    // The text goes in as an argument, not as the format: a file name with a percent sign in it
    // must not be read as a conversion.
    System_Log("%s", text.c_str());
}

void HGE_Impl::PostError(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    // Logged while m_errorMutex is held. The mutex is not recursive, so nothing that LogLine calls
    // may post an error.
    LogLine(text);
    m_error = text;
}

bool HGE_Impl::System_Launch(const char* url)
{
    return url && SDL_OpenURL(url) == 0;
}

void HGE_Impl::System_Snapshot(const char* filename)
{
    if (!m_graphics)
        return;
    std::string name;
    if (filename) {
        // A name the caller gives is used as it stands, without being resolved against the
        // application folder.
        name = filename;
    } else {
        // The first free "shotNNN.bmp" in the application folder.
        for (int i = 0; i < 1000; i++) {
            char shot[32];
            // The number is padded to three digits: 7 gives shot007.bmp.
            std::snprintf(shot, sizeof shot, "shot%03d.bmp", i);
            name = Resource_MakePath(shot);
            // A name counts as free when it cannot be opened for reading.
            if (!std::ifstream(name))
                break;
        }
    }
    m_graphics->System_Snapshot(name.c_str());
}

bool HGE_Impl::System_IsActive()
{
    return m_active;
}

void HGE_Impl::System_SetStateBool(hgeBoolState state, bool value)
{
    switch (state) {
    case HGE_WINDOWED:
        // No switch in a window owned by a host, nor between Gfx_StartBatch and Gfx_FinishBatch,
        // as the switch resizes the output and calls the restore function.
        if (m_parentWindow || (m_graphics && m_graphics->IsBatchOpen()))
            break;
        if (m_window && m_windowed != value) {
            // Stored before the call, because ApplyWindowMode reads m_windowed to learn which mode
            // to enter.
            m_windowed = value;
            ApplyWindowMode();
        } else {
            m_windowed = value;
        }
        break;
    case HGE_ZBUFFER:
        // Graphics receives this setting once, in System_Initiate, so a change under an existing
        // window is ignored.
        if (!m_window)
            m_zbuffer = value;
        break;
    case HGE_TEXTUREFILTER:
        m_textureFilter = value;
        if (m_graphics)
            m_graphics->SetTextureFilter(value);
        break;
    case HGE_USESOUND:
        m_useSound = value;
        break;
    case HGE_DONTSUSPEND:
        m_dontSuspend = value;
        break;
    case HGE_HIDEMOUSE:
        m_hideMouse = value;
        UpdateCursorVisibility();
        break;
    case HGE_SHOWSPLASH:
        break;
    case HGE_TEXTURECLAMP:
        if (m_textureClamp != value) {
            m_textureClamp = value;
            if (m_graphics)
                m_graphics->SetTextureClamp(value);
        }
        break;
    case HGE_FRAMEPACING:
        m_framePacing = value;
        // The loop updates the extra delay only while pacing is on; without this reset the last
        // computed delay would stay in force.
        if (!value)
            m_timer.SetExtraDelay(0);
        break;
    default:
        break;
    }
}

void HGE_Impl::System_SetStateFunc(hgeFuncState state, hgeCallback value)
{
    switch (state) {
    // The loop tests this callback once, when System_Start begins, and then calls it for each
    // frame, so it must stay set while the loop runs.
    case HGE_FRAMEFUNC:
        m_frameFunc = value;
        break;
    case HGE_RENDERFUNC:
        m_renderFunc = value;
        break;
    case HGE_FOCUSLOSTFUNC:
        m_focusLostFunc = value;
        break;
    case HGE_FOCUSGAINFUNC:
        m_focusGainFunc = value;
        break;
    case HGE_GFXRESTOREFUNC:
        m_gfxRestoreFunc = value;
        break;
    case HGE_EXITFUNC:
        m_exitFunc = value;
        break;
    case HGE_AFTERTOGGLEFUNC:
        m_toggle.SetAfterToggle(value);
        break;
    case HGE_BEFORETOGGLEFUNC:
        m_toggle.SetBeforeToggle(value);
        break;
    default:
        break;
    }
}

void HGE_Impl::System_SetStateHwnd(hgeHwndState state, HWND value)
{
    // HGE_HWND is read-only. A parent window must be chosen before the kit's window exists and
    // makes System_Start return after one frame.
    if (state == HGE_HWNDPARENT && !m_window)
        m_parentWindow = value;
}

void HGE_Impl::System_SetStateInt(hgeIntState state, int value)
{
    switch (state) {
    case HGE_SCREENWIDTH:
        // The letterbox and the windowed size are both computed from the screen size, so it stays
        // fixed under an existing window.
        if (!m_window)
            m_screenWidth = value;
        break;
    case HGE_SCREENHEIGHT:
        if (!m_window)
            m_screenHeight = value;
        break;
    case HGE_SCREENBPP:
        if (!m_window)
            m_screenBpp = value;
        break;
    case HGE_SAMPLERATE:
        m_sampleRate = value;
        break;
    case HGE_FXVOLUME:
        m_fxVolume = value;
        break;
    case HGE_MUSVOLUME:
        m_musVolume = value;
        break;
    case HGE_STREAMVOLUME:
        m_streamVolume = value;
        break;
    case HGE_FPS:
        // The swap interval changes only on entering or leaving vsync: going from 60 to 100 leaves
        // it alone, from HGEFPS_VSYNC to 60 sets it to 0. Without a window there is no GL context
        // to set it on, and System_Initiate does it later.
        if (m_window && (value == HGEFPS_VSYNC) != (m_fps == HGEFPS_VSYNC))
            SDL_GL_SetSwapInterval(value == HGEFPS_VSYNC ? 1 : 0);
        m_fps = value;
        m_timer.SetFrameRate(value);
        break;
    default:
        break;
    }
}

void HGE_Impl::System_SetStateString(hgeStringState state, const char* value)
{
    switch (state) {
    case HGE_ICON:
        // The state may change at any time; a window that exists shows the new icon.
        m_icon = value ? value : "";
        ApplyWindowIcon();
        break;
    case HGE_TITLE:
        m_title = value ? value : "";
        if (m_window)
            SDL_SetWindowTitle(m_window, m_title.c_str());
        break;
    case HGE_INIFILE:
        m_iniFile = value ? Resource_MakePath(value) : "";
        m_ini.SetFileName(m_iniFile);
        break;
    case HGE_LOGFILE:
        // Cleared first, so null or a failed open leaves logging off instead of going on in the
        // former log.
        m_logFile.clear();
        if (value) {
            // A new log starts empty; a file that cannot be made means no log.
            std::string path = Resource_MakePath(value);
            if (FILE* file = std::fopen(path.c_str(), "w")) {
                std::fclose(file);
                m_logFile = path;
            }
        }
        break;
    default:
        break;
    }
}

bool HGE_Impl::System_GetStateBool(hgeBoolState state)
{
    switch (state) {
    case HGE_WINDOWED:
        return m_windowed;
    case HGE_ZBUFFER:
        return m_zbuffer;
    case HGE_TEXTUREFILTER:
        return m_textureFilter;
    case HGE_USESOUND:
        return m_useSound;
    case HGE_DONTSUSPEND:
        return m_dontSuspend;
    case HGE_HIDEMOUSE:
        return m_hideMouse;
    case HGE_TEXTURECLAMP:
        return m_textureClamp;
    default:
        return false; // HGE_SHOWSPLASH and HGE_FRAMEPACING read as false
    }
}

hgeCallback HGE_Impl::System_GetStateFunc(hgeFuncState state)
{
    switch (state) {
    case HGE_FRAMEFUNC:
        return m_frameFunc;
    case HGE_RENDERFUNC:
        return m_renderFunc;
    case HGE_FOCUSLOSTFUNC:
        return m_focusLostFunc;
    case HGE_FOCUSGAINFUNC:
        return m_focusGainFunc;
    case HGE_EXITFUNC:
        return m_exitFunc;
    default:
        return nullptr; // the restore and toggle callbacks are write-only
    }
}

HWND HGE_Impl::System_GetStateHwnd(hgeHwndState state)
{
    switch (state) {
    case HGE_HWND:
        return m_window;
    case HGE_HWNDPARENT:
        return m_parentWindow;
    default:
        return nullptr;
    }
}

int HGE_Impl::System_GetStateInt(hgeIntState state)
{
    switch (state) {
    case HGE_SCREENWIDTH:
        return m_screenWidth;
    case HGE_SCREENHEIGHT:
        return m_screenHeight;
    case HGE_SCREENBPP:
        return m_screenBpp;
    case HGE_SAMPLERATE:
        return m_sampleRate;
    case HGE_FXVOLUME:
        return m_fxVolume;
    case HGE_MUSVOLUME:
        return m_musVolume;
    case HGE_STREAMVOLUME:
        return m_streamVolume;
    case HGE_FPS:
        return m_fps;
    case HGE_POWERSTATUS:
        return m_powerStatus;
    default:
        return 0;
    }
}

const char* HGE_Impl::System_GetStateString(hgeStringState state)
{
    switch (state) {
    case HGE_ICON:
        // The pointer is into the member and lasts until the state is set again. An unset icon,
        // ini file or log file reads as null, while the title is never null.
        return m_icon.empty() ? nullptr : m_icon.c_str();
    case HGE_TITLE:
        return m_title.c_str();
    case HGE_INIFILE:
        return m_iniFile.empty() ? nullptr : m_iniFile.c_str();
    case HGE_LOGFILE:
        return m_logFile.empty() ? nullptr : m_logFile.c_str();
    default:
        return nullptr;
    }
}

float HGE_Impl::Timer_GetTime()
{
    return m_timer.GetTime();
}

float HGE_Impl::Timer_GetDelta()
{
    return m_timer.GetDelta();
}

int HGE_Impl::Timer_GetFPS()
{
    return m_timer.GetFPS();
}

bool HGE_Impl::ToggleWindowed()
{
    // The toggle calls back through the Host methods, so the switch itself ends up in
    // System_SetStateBool.
    return m_toggle.Toggle();
}

void HGE_Impl::System_SetCursor(HCURSOR cursor)
{
    // Kept by pointer and not freed here, so the cursor must outlive its use. Null set before
    // System_Initiate is replaced there by the arrow; set later it hides the cursor.
    m_windowCursor = cursor;
    UpdateCursorVisibility();
}
