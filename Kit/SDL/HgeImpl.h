#pragma once
// The kit object over SDL2: window, message loop, timing, input, ini, resources; graphics
// go to the owned Graphics. One instance per process, handed out by hgeCreate and
// reference counted. Called on the main thread only, except Resource_Load/Resource_Free.

#include "Kit/FramePacer.h"
#include "Kit/FrameTimer.h"
#include "Kit/HGE.h"
#include "Kit/IniFile.h"
#include "Kit/InputState.h"
#include "Kit/KitClock.h"
#include "Kit/RandomGenerator.h"
#include "Kit/ResourceStore.h"
#include "Kit/WindowToggle.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Only declared here, so a source file that creates or destroys the kit object must include
// Kit/GL/Graphics.h: the unique_ptr below needs the complete type to delete it.
class Graphics;
union SDL_Event;

class HGE_Impl : public HGE, private WindowToggle::Host
{
public:
    static HGE_Impl* Create();
    // Null before the first Create and after the last Release. It adds no reference, so its result
    // must not be released.
    static HGE_Impl* Instance() { return s_instance; }

    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override;
    // The attribute lets the compiler check arguments against the format. The hidden this counts
    // as argument 1, so the format is 2 and the values start at 3.
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    bool System_Launch(const char* url) override;
    void System_Snapshot(const char* filename = 0) override;
    bool System_IsActive() override;

    void System_SetStateBool(hgeBoolState state, bool value) override;
    void System_SetStateFunc(hgeFuncState state, hgeCallback value) override;
    void System_SetStateHwnd(hgeHwndState state, HWND value) override;
    void System_SetStateInt(hgeIntState state, int value) override;
    void System_SetStateString(hgeStringState state, const char* value) override;
    bool System_GetStateBool(hgeBoolState state) override;
    hgeCallback System_GetStateFunc(hgeFuncState state) override;
    HWND System_GetStateHwnd(hgeHwndState state) override;
    int System_GetStateInt(hgeIntState state) override;
    const char* System_GetStateString(hgeStringState state) override;

    // C++ takes default arguments from the static type of the pointer used for the call, so those
    // written on these overrides must agree with the ones in HGE.
    void* Resource_Load(const char* filename, DWORD* size = 0) override;
    void Resource_Free(void* res) override;
    bool Resource_AttachPack(const char* filename, const char* password = 0) override;
    void Resource_RemovePack(const char* filename) override;
    void Resource_RemoveAllPacks() override;
    char* Resource_MakePath(const char* filename = 0) override;
    char* Resource_EnumFiles(const char* wildcard = 0) override;
    char* Resource_EnumFolders(const char* wildcard = 0) override;

    void Ini_SetInt(const char* section, const char* name, int value) override;
    int Ini_GetInt(const char* section, const char* name, int def_val) override;
    void Ini_SetFloat(const char* section, const char* name, float value) override;
    float Ini_GetFloat(const char* section, const char* name, float def_val) override;
    void Ini_SetString(const char* section, const char* name, const char* value) override;
    char* Ini_GetString(const char* section, const char* name, const char* def_val) override;

    void Random_Seed(int seed = 0) override;
    int Random_Int(int min, int max) override;
    float Random_Float(float min, float max) override;

    float Timer_GetTime() override;
    // The delta belongs to the frame begun by the loop, so it does not change between two calls in
    // one frame function.
    float Timer_GetDelta() override;
    int Timer_GetFPS() override;

    HEFFECT Effect_Load(const char* filename, DWORD size = 0) override;
    void Effect_Free(HEFFECT eff) override;
    HCHANNEL Effect_Play(HEFFECT eff) override;
    HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f, bool loop = false) override;
    HMUSIC Music_Load(const char* filename, DWORD size = 0) override;
    void Music_Free(HMUSIC mus) override;
    HCHANNEL Music_Play(HMUSIC mus, bool loop, int volume = 100, int order = -1, int row = -1) override;
    void Music_SetAmplification(HMUSIC music, int ampl) override;
    int Music_GetAmplification(HMUSIC music) override;
    int Music_GetLength(HMUSIC music) override;
    void Music_SetPos(HMUSIC music, int order, int row) override;
    bool Music_GetPos(HMUSIC music, int* order, int* row) override;
    void Music_SetInstrVolume(HMUSIC music, int instr, int volume) override;
    int Music_GetInstrVolume(HMUSIC music, int instr) override;
    void Music_SetChannelVolume(HMUSIC music, int channel, int volume) override;
    int Music_GetChannelVolume(HMUSIC music, int channel) override;
    HSTREAM Stream_Load(const char* filename, DWORD size = 0) override;
    void Stream_Free(HSTREAM stream) override;
    HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) override;
    void Channel_SetPanning(HCHANNEL chn, int pan) override;
    void Channel_SetVolume(HCHANNEL chn, int volume) override;
    void Channel_SetPitch(HCHANNEL chn, float pitch) override;
    void Channel_Pause(HCHANNEL chn) override;
    void Channel_Resume(HCHANNEL chn) override;
    void Channel_Stop(HCHANNEL chn) override;
    void Channel_PauseAll() override;
    void Channel_ResumeAll() override;
    void Channel_StopAll() override;
    bool Channel_IsPlaying(HCHANNEL chn) override;
    float Channel_GetLength(HCHANNEL chn) override;
    float Channel_GetPos(HCHANNEL chn) override;
    void Channel_SetPos(HCHANNEL chn, float fSeconds) override;
    void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan = -101, float pitch = -1) override;
    bool Channel_IsSliding(HCHANNEL channel) override;

    void Input_GetMousePos(float* x, float* y) override;
    void Input_SetMousePos(float x, float y) override;
    int Input_GetMouseWheel() override;
    bool Input_IsMouseOver() override;
    bool Input_KeyDown(int key) override;
    bool Input_KeyUp(int key) override;
    bool Input_GetKeyState(int key) override;
    const char* Input_GetKeyName(int key) override;
    int Input_GetKey() override;
    int Input_GetChar() override;
    // Events collected since the last frame are readable from the frame and render functions; the
    // loop clears them afterwards.
    bool Input_GetEvent(hgeInputEvent* event) override;

    bool Gfx_BeginScene(HTARGET target = 0) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(DWORD color) override;
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f) override;
    void Gfx_RenderTriple(const hgeTriple* triple) override;
    void Gfx_RenderQuad(const hgeQuad* quad) override;
    // Between this call and Gfx_FinishBatch, a change of HGE_WINDOWED is ignored.
    hgeVertex* Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim) override;
    void Gfx_FinishBatch(int nprim) override;
    void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) override;
    void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0, float hscale = 0,
                          float vscale = 0) override;

    HTARGET Target_Create(int width, int height, bool zbuffer) override;
    void Target_Free(HTARGET target) override;
    HTEXTURE Target_GetTexture(HTARGET target) override;

    HTEXTURE Texture_Create(int width, int height) override;
    HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) override;
    void Texture_Free(HTEXTURE tex) override;
    int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) override;
    int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) override;
    DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0,
                        int height = 0) override;
    void Texture_Unlock(HTEXTURE tex) override;

    bool ToggleWindowed() override;
    void System_SetCursor(HCURSOR cursor) override;

    // For tests: the loop's clock (the system clock by default). Not owned.
    void SetClock(KitClock* clock) { m_clock = clock ? clock : &KitClock::System(); }
    // For tests: feeds one window event as the message loop would.
    void HandleEvent(const SDL_Event& event);
    int GetStartNesting() const { return m_startNesting; }
    // For tests: the window's real size in pixels, false when SDL's own sizes hold (the
    // display server's answer by default); an empty one restores the default. Read after
    // every mode change and resize.
    typedef std::function<bool(SDL_Window*, int*, int*)> DrawableSizeSource;
    void SetDrawableSizeSource(DrawableSizeSource source);
    // Where the picture sits in the window's pixels.
    Letterbox GetPictureLetterbox() const;
    int GetPacingExtraDelay() const { return m_timer.GetExtraDelay(); }

private:
    // Private together with the destructor, so objects come only from Create and end only in
    // Release, which keeps the count and s_instance true.
    HGE_Impl();
    ~HGE_Impl() override;

    // WindowToggle::Host
    bool IsWindowed() override { return m_windowed; }
    // Goes through the public state, so the checks for a parent window and an open batch hold for
    // a toggle as well.
    void SetWindowed(bool windowed) override { System_SetStateBool(HGE_WINDOWED, windowed); }

    // The picture fits the pixels the window really shows, and the mouse, in window units,
    // maps back through the same fit.
    void UpdateLetterbox();

    // Callable from any thread that loads resources: it locks m_errorMutex, which the caller must
    // not hold.
    void PostError(const std::string& text);
    void LogLine(const std::string& text);
    // Records the new focus and tells the game, but only when it differs from the present one.
    void FocusChange(bool active);
    // Needs an existing window and reads m_windowed, which must hold the new mode already.
    void ApplyWindowMode();
    // Works from m_hideMouse, m_active, m_windowCursor and the window, so call it after changing
    // one of them.
    void UpdateCursorVisibility();
    // Gives the window the icon HGE_ICON names; an unknown one leaves the desktop's default.
    void ApplyWindowIcon();
    void ClearQueue();
    // True when the loop is going to end, false when the exit function refused.
    bool AskExit();

    static HGE_Impl* s_instance;
    // Held by the callers of Create; not atomic, in keeping with use from the main thread.
    int m_refCount = 0;

    // Never null: the constructor sets the system clock and SetClock turns null back into it. A
    // test's clock must outlive its use here.
    KitClock* m_clock;
    FrameTimer m_timer;
    // Made on the first frame that runs with pacing on, then kept even if pacing is turned off.
    std::unique_ptr<FramePacer> m_pacer;
    WindowToggle m_toggle;
    // Made in the constructor and kept through System_Shutdown, so calls may reach it before a
    // window exists.
    std::unique_ptr<Graphics> m_graphics;
    IniFile m_ini;
    InputState m_input;
    RandomGenerator m_random;
    // Its error callback captures this object and ends in PostError, so a failed load also becomes
    // the kit's last error.
    ResourceStore m_resources;

    SDL_Window* m_window = nullptr;
    DrawableSizeSource m_drawableSizeSource;
    HWND m_parentWindow = nullptr;
    bool m_initiated = false;
    bool m_active = false;
    bool m_quit = false;
    // A quit request the exit function refused: frames run even while suspended, so a game
    // that ends from its frame function is not held until the focus comes back.
    bool m_quitRefused = false;
    int m_startNesting = 0;
    // Termination requests (SIGTERM, SIGINT) the loop has answered, each as a closed window.
    unsigned m_terminationsSeen = 0;

    // States
    bool m_windowed = false;
    bool m_zbuffer = false;
    bool m_textureFilter = true;
    bool m_useSound = true;
    bool m_dontSuspend = false;
    bool m_hideMouse = true;
    bool m_textureClamp = false;
    bool m_framePacing = false;
    hgeCallback m_frameFunc = nullptr;
    hgeCallback m_renderFunc = nullptr;
    hgeCallback m_focusLostFunc = nullptr;
    hgeCallback m_focusGainFunc = nullptr;
    hgeCallback m_gfxRestoreFunc = nullptr;
    hgeCallback m_exitFunc = nullptr;
    // The size the game draws in. The real window may differ in full screen or after a resize, and
    // the letterbox maps between the two.
    int m_screenWidth = 800;
    int m_screenHeight = 600;
    int m_screenBpp = 32;
    int m_sampleRate = 44100;
    int m_fxVolume = 100;
    int m_musVolume = 100;
    int m_streamVolume = 100;
    int m_fps = HGEFPS_UNLIMITED;
    // A charge percentage on battery, else HGEPWR_AC or HGEPWR_UNSUPPORTED; refreshed from the
    // loop, so it keeps its initial value until then.
    int m_powerStatus = HGEPWR_UNSUPPORTED;
    std::string m_icon;
    std::string m_title = "HGE";
    // Absolute path, or empty when no ini file was named.
    std::string m_iniFile;
    std::string m_logFile;
    std::string m_error;
    std::mutex m_errorMutex;          // errors also come from the preloader's loads
    HCURSOR m_windowCursor = nullptr; // not owned, but for the arrow made at start
    HCURSOR m_arrowCursor = nullptr;
    // Set once SDL_InitSubSystem succeeds, so System_Shutdown gives back exactly what was taken:
    // SDL counts the uses of each subsystem.
    bool m_sdlVideo = false;
    std::string m_snapshotPath;
};
