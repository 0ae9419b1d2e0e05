/*
 * Declares the abstract interface between the application and the engine kit, with the plain types
 * and constants that cross it. A caller gets the object from hgeCreate, configures it through the
 * typed state setters, and gives it back with Release. Resources are named by integer handles,
 * while geometry is passed as vertex structs that carry texture handles and blend bits. The inline
 * System_SetState and System_GetState overloads only forward to the virtual methods, choosing one
 * by the enum type of the state.
 */
#pragma once
// The engine kit's interface: one kit object per process, handed out by hgeCreate.
// The operations keep their fixed order (the application reaches the kit only through
// this interface); all of them are called on the main thread, except Resource_Load and
// Resource_Free, which the texture preloader's worker also calls.

#include "Kit/KeyCodes.h"

#include <cstdint>

// Exactly 32 bits on every platform, which the packed colours, the handles and the vertex size
// depend on.
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;

// Handles are 32-bit ids that are never reused.
typedef DWORD HTEXTURE;
// The handle names are aliases of one integer type, so the compiler does not notice a target
// passed as a texture, and functions cannot be overloaded on them.
typedef DWORD HTARGET;
typedef DWORD HEFFECT;
typedef DWORD HMUSIC;
typedef DWORD HSTREAM;
typedef DWORD HCHANNEL;

// Declared without their contents, so users of this header need no SDL include. Unlike the handles
// above, HWND and HCURSOR are real pointers.
struct SDL_Window;
struct SDL_Cursor;
typedef SDL_Window* HWND;
typedef SDL_Cursor* HCURSOR;

#define HGE_VERSION 0x180

#ifndef M_PI
// Used only when no earlier header defined M_PI. These are float constants; if <cmath> came first
// with its own double values, the same expression is computed in double.
#define M_PI 3.14159265358979323846f
#define M_PI_2 1.57079632679489661923f
#define M_PI_4 0.785398163397448309616f
#define M_1_PI 0.318309886183790671538f
#define M_2_PI 0.636619772367581343076f
#endif

// Blend values: the low bits choose colour add, alpha blend and depth write; with
// BLEND_CUSTOM the bits from 0x10 up flag the source and destination factors.
#define BLEND_COLORADD 1
#define BLEND_COLORMUL 0
#define BLEND_ALPHABLEND 2
#define BLEND_ALPHAADD 0
#define BLEND_ZWRITE 4
#define BLEND_NOZWRITE 0
#define BLEND_CUSTOM 8
// Comes to 2, alpha blending without depth writes; BLEND_DEFAULT_Z adds the depth bit and comes to
// 6.
#define BLEND_DEFAULT (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE)
#define BLEND_DEFAULT_Z (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE)

// A plain function pointer: it carries no object or captured data, so a callback reaches its state
// through globals or statics. A lambda converts to it only when it captures nothing.
typedef bool (*hgeCallback)();

// The states are split into enums by value type, which is what lets the overloads in HGE pick the
// matching setter. The state numbers are nevertheless unique across all five enums. The
// FORCE_DWORD entries are not states; their large value makes the enum need a wide integer type.
enum hgeBoolState
{
    HGE_WINDOWED = 1,
    HGE_ZBUFFER = 2,
    HGE_TEXTUREFILTER = 3,
    HGE_USESOUND = 4,
    HGE_DONTSUSPEND = 5,
    HGE_HIDEMOUSE = 6,
    HGE_SHOWSPLASH = 7,
    // 51 and 52 here and 53 in hgeFuncState lie outside the run from 1 to 29, so a new state has
    // to avoid those as well.
    HGE_TEXTURECLAMP = 51,
    HGE_FRAMEPACING = 52,
    HGEBOOLSTATE_FORCE_DWORD = 0x7FFFFFFF
};

enum hgeFuncState
{
    HGE_FRAMEFUNC = 8,
    HGE_RENDERFUNC = 9,
    HGE_FOCUSLOSTFUNC = 10,
    HGE_FOCUSGAINFUNC = 11,
    HGE_GFXRESTOREFUNC = 12,
    HGE_EXITFUNC = 13,
    HGE_AFTERTOGGLEFUNC = 14,
    // The one callback here whose answer can stop an operation: its veto makes ToggleWindowed
    // return false.
    HGE_BEFORETOGGLEFUNC = 53,
    HGEFUNCSTATE_FORCE_DWORD = 0x7FFFFFFF
};

enum hgeHwndState
{
    HGE_HWND = 15,
    HGE_HWNDPARENT = 16,
    HGEHWNDSTATE_FORCE_DWORD = 0x7FFFFFFF
};

enum hgeIntState
{
    HGE_SCREENWIDTH = 17,
    HGE_SCREENHEIGHT = 18,
    HGE_SCREENBPP = 19,
    HGE_SAMPLERATE = 20,
    HGE_FXVOLUME = 21,
    HGE_MUSVOLUME = 22,
    HGE_STREAMVOLUME = 23,
    HGE_FPS = 24,
    HGE_POWERSTATUS = 25,
    HGEINTSTATE_FORCE_DWORD = 0x7FFFFFF
};

enum hgeStringState
{
    HGE_ICON = 26,
    HGE_TITLE = 27,
    HGE_INIFILE = 28,
    HGE_LOGFILE = 29,
    HGESTRINGSTATE_FORCE_DWORD = 0x7FFFFFFF
};

// Neither value is a possible frame rate, so both fit in the same int as a real one.
#define HGEFPS_UNLIMITED 0
#define HGEFPS_VSYNC -1

#define HGEPWR_AC -1
#define HGEPWR_UNSUPPORTED -2

// One corner of a primitive: 32 bytes, the layout of the vertex buffer.
struct hgeVertex
{
    float x, y;     // screen position in pixels
    float z;        // depth 0..1
    DWORD col;      // ARGB colour
    float tx, ty;   // stage-0 texture coordinates
    float tx2, ty2; // stage-1 texture coordinates
};
// Seven floats and one DWORD, 28 + 4 bytes. Adding or widening a field stops the build here,
// before vertices could be read at the wrong stride.
static_assert(sizeof(hgeVertex) == 32, "the vertex buffer stride is 32 bytes");

// Has no constructor, so a local one starts with indeterminate values: fill in the corners, tex
// and blend before passing it on.
struct hgeTriple
{
    hgeVertex v[3];
    HTEXTURE tex;
    int blend;
};

// Corners top-left, top-right, bottom-right, bottom-left; tex2 is drawn on stage 1 in the
// same pass through its own texture matrix.
struct hgeQuad
{
    // v() zeroes the corners, so their colour is 0, which is fully transparent until the caller
    // sets it. The second texture's scale starts at 1 and its offset at 0, which leaves its
    // coordinates unchanged; a scale of 0 would collapse them to one point.
    hgeQuad()
        : v(), tex(0), blend(BLEND_DEFAULT), tex2(0), tex2OffsetX(0), tex2OffsetY(0), tex2ScaleX(1.0f), tex2ScaleY(1.0f)
    {
    }
    hgeVertex v[4];
    HTEXTURE tex;
    int blend;
    HTEXTURE tex2;
    float tex2OffsetX, tex2OffsetY;
    float tex2ScaleX, tex2ScaleY;
};

// One record serves every kind of event: type holds an INPUT_ value and flags a combination of
// HGEINP_ bits.
struct hgeInputEvent
{
    int type;
    int key;
    int flags;
    int chr;
    int wheel;
    float x;
    float y;
};

// Consecutive numbers, not bits: compare with ==. INPUT_MBUTTONDOWN is 3, which equals
// INPUT_KEYDOWN | INPUT_KEYUP, so a mask test would confuse them.
#define INPUT_KEYDOWN 1
#define INPUT_KEYUP 2
#define INPUT_MBUTTONDOWN 3
#define INPUT_MBUTTONUP 4
#define INPUT_MOUSEMOVE 5
#define INPUT_MOUSEWHEEL 6

// Separate bits that can be combined: Shift and Ctrl together give 3. Test one with &, since a
// lock key or repeat may be set at the same time.
#define HGEINP_SHIFT 1
#define HGEINP_CTRL 2
#define HGEINP_ALT 4
#define HGEINP_CAPSLOCK 8
#define HGEINP_SCROLLLOCK 16
#define HGEINP_NUMLOCK 32
#define HGEINP_REPEAT 64

// Each value is also the number of vertices in one primitive, so n primitives take n * type
// vertices: 100 quads take 400.
#define HGEPRIM_LINES 2
#define HGEPRIM_TRIPLES 3
#define HGEPRIM_QUADS 4

// An implementation must define every pure virtual method. Adding, removing or moving one changes
// the layout of the virtual table, so callers and implementations must be rebuilt together.
// Default arguments come from the type used for the call: through an HGE pointer the defaults
// written here apply, whatever an override declares.
class HGE
{
public:
    // Gives back one reference taken with hgeCreate. It is the only way for a holder to let go,
    // because the destructor is protected.
    virtual void Release() = 0;

    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    virtual bool System_Start() = 0;
    virtual const char* System_GetErrorMessage() = 0;
    // printf-style; callers pass texts as arguments ("%s"), never as the format.
    virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual bool System_Launch(const char* url) = 0;
    virtual void System_Snapshot(const char* filename = 0) = 0;
    virtual bool System_IsActive() = 0;

    // These have a separate name for each value type; the System_SetState overloads below give
    // them one common name.
    virtual void System_SetStateBool(hgeBoolState state, bool value) = 0;
    virtual void System_SetStateFunc(hgeFuncState state, hgeCallback value) = 0;
    virtual void System_SetStateHwnd(hgeHwndState state, HWND value) = 0;
    virtual void System_SetStateInt(hgeIntState state, int value) = 0;
    virtual void System_SetStateString(hgeStringState state, const char* value) = 0;
    virtual bool System_GetStateBool(hgeBoolState state) = 0;
    virtual hgeCallback System_GetStateFunc(hgeFuncState state) = 0;
    virtual HWND System_GetStateHwnd(hgeHwndState state) = 0;
    virtual int System_GetStateInt(hgeIntState state) = 0;
    virtual const char* System_GetStateString(hgeStringState state) = 0;

    // Thread-safe: the whole load runs under the kit's resource lock.
    virtual void* Resource_Load(const char* filename, DWORD* size = 0) = 0;
    // May run on the preloader's worker while the main thread uses the kit, so an implementation
    // has to allow for both.
    virtual void Resource_Free(void* res) = 0;
    virtual bool Resource_AttachPack(const char* filename, const char* password = 0) = 0;
    virtual void Resource_RemovePack(const char* filename) = 0;
    virtual void Resource_RemoveAllPacks() = 0;
    virtual char* Resource_MakePath(const char* filename = 0) = 0;
    virtual char* Resource_EnumFiles(const char* wildcard = 0) = 0;
    virtual char* Resource_EnumFolders(const char* wildcard = 0) = 0;

    virtual void Ini_SetInt(const char* section, const char* name, int value) = 0;
    virtual int Ini_GetInt(const char* section, const char* name, int def_val) = 0;
    virtual void Ini_SetFloat(const char* section, const char* name, float value) = 0;
    virtual float Ini_GetFloat(const char* section, const char* name, float def_val) = 0;
    virtual void Ini_SetString(const char* section, const char* name, const char* value) = 0;
    virtual char* Ini_GetString(const char* section, const char* name, const char* def_val) = 0;

    virtual void Random_Seed(int seed = 0) = 0;
    virtual int Random_Int(int min, int max) = 0;
    virtual float Random_Float(float min, float max) = 0;

    virtual float Timer_GetTime() = 0;
    virtual float Timer_GetDelta() = 0;
    virtual int Timer_GetFPS() = 0;

    // The kit's own sound: present for the interface's order, always failing; audio goes
    // through the audio device adapter.
    virtual HEFFECT Effect_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Effect_Free(HEFFECT eff) = 0;
    virtual HCHANNEL Effect_Play(HEFFECT eff) = 0;
    virtual HCHANNEL Effect_PlayEx(HEFFECT eff, int volume = 100, int pan = 0, float pitch = 1.0f,
                                   bool loop = false) = 0;
    virtual HMUSIC Music_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Music_Free(HMUSIC mus) = 0;
    virtual HCHANNEL Music_Play(HMUSIC mus, bool loop, int volume = 100, int order = -1, int row = -1) = 0;
    virtual void Music_SetAmplification(HMUSIC music, int ampl) = 0;
    virtual int Music_GetAmplification(HMUSIC music) = 0;
    virtual int Music_GetLength(HMUSIC music) = 0;
    virtual void Music_SetPos(HMUSIC music, int order, int row) = 0;
    virtual bool Music_GetPos(HMUSIC music, int* order, int* row) = 0;
    virtual void Music_SetInstrVolume(HMUSIC music, int instr, int volume) = 0;
    virtual int Music_GetInstrVolume(HMUSIC music, int instr) = 0;
    virtual void Music_SetChannelVolume(HMUSIC music, int channel, int volume) = 0;
    virtual int Music_GetChannelVolume(HMUSIC music, int channel) = 0;
    virtual HSTREAM Stream_Load(const char* filename, DWORD size = 0) = 0;
    virtual void Stream_Free(HSTREAM stream) = 0;
    virtual HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) = 0;
    virtual void Channel_SetPanning(HCHANNEL chn, int pan) = 0;
    virtual void Channel_SetVolume(HCHANNEL chn, int volume) = 0;
    virtual void Channel_SetPitch(HCHANNEL chn, float pitch) = 0;
    virtual void Channel_Pause(HCHANNEL chn) = 0;
    virtual void Channel_Resume(HCHANNEL chn) = 0;
    virtual void Channel_Stop(HCHANNEL chn) = 0;
    virtual void Channel_PauseAll() = 0;
    virtual void Channel_ResumeAll() = 0;
    virtual void Channel_StopAll() = 0;
    virtual bool Channel_IsPlaying(HCHANNEL chn) = 0;
    virtual float Channel_GetLength(HCHANNEL chn) = 0;
    virtual float Channel_GetPos(HCHANNEL chn) = 0;
    virtual void Channel_SetPos(HCHANNEL chn, float fSeconds) = 0;
    virtual void Channel_SlideTo(HCHANNEL channel, float time, int volume, int pan = -101, float pitch = -1) = 0;
    virtual bool Channel_IsSliding(HCHANNEL channel) = 0;

    // Mouse positions are logical-screen pixels.
    virtual void Input_GetMousePos(float* x, float* y) = 0;
    virtual void Input_SetMousePos(float x, float y) = 0;
    virtual int Input_GetMouseWheel() = 0;
    virtual bool Input_IsMouseOver() = 0;
    virtual bool Input_KeyDown(int key) = 0;
    virtual bool Input_KeyUp(int key) = 0;
    virtual bool Input_GetKeyState(int key) = 0;
    virtual const char* Input_GetKeyName(int key) = 0;
    virtual int Input_GetKey() = 0;
    virtual int Input_GetChar() = 0;
    virtual bool Input_GetEvent(hgeInputEvent* event) = 0;

    // With no argument drawing goes to the logical framebuffer rather than a target. Check the
    // result before drawing, and close a started scene with Gfx_EndScene.
    virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Clear(DWORD color) = 0;
    // The defaults are opaque white and the middle of the 0..1 depth range.
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f) = 0;
    virtual void Gfx_RenderTriple(const hgeTriple* triple) = 0;
    virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
    // Returns the place to write vertices into and stores the room there in *max_prim, counted in
    // primitives: with HGEPRIM_QUADS, a limit of 1000 means 4000 vertices. The caller fills it in
    // and then calls Gfx_FinishBatch.
    virtual hgeVertex* Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim) = 0;
    // nprim counts primitives written, not vertices, and must not exceed the limit that
    // Gfx_StartBatch gave.
    virtual void Gfx_FinishBatch(int nprim) = 0;
    virtual void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
    // The scales default to 0, not 1, so a call that gives only a position passes zero scales. To
    // move or rotate at the same size, pass 1 for both.
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rot = 0, float hscale = 0,
                                  float vscale = 0) = 0;

    virtual HTARGET Target_Create(int width, int height, bool zbuffer) = 0;
    virtual void Target_Free(HTARGET target) = 0;
    // A target and its texture are different handles. To draw what was rendered, put this one in a
    // quad's tex, not the target's own.
    virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;

    virtual HTEXTURE Texture_Create(int width, int height) = 0;
    virtual HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false) = 0;
    virtual void Texture_Free(HTEXTURE tex) = 0;
    virtual int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false) = 0;
    virtual int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false) = 0;
    // Works on the texture's A8R8G8B8 CPU copy (0xAARRGGBB words, pitch = width).
    virtual DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0,
                                int height = 0) = 0;
    // Ends the access begun by Texture_Lock. bReadOnly defaults to true there, so code that
    // changes pixels must pass false.
    virtual void Texture_Unlock(HTEXTURE tex) = 0;

    // Returns false only when the before-toggle callback vetoed.
    virtual bool ToggleWindowed() = 0;
    virtual void System_SetCursor(HCURSOR cursor) = 0;

    // Overloads in the kit's style.
    void System_SetState(hgeBoolState s, bool v) { System_SetStateBool(s, v); }
    // The enum type of the first argument selects the overload, so System_SetState(HGE_FPS, 60)
    // reaches System_SetStateInt. A plain integer as the state does not compile. Being
    // non-virtual, these add nothing for an implementation to define.
    void System_SetState(hgeFuncState s, hgeCallback v) { System_SetStateFunc(s, v); }
    void System_SetState(hgeHwndState s, HWND v) { System_SetStateHwnd(s, v); }
    void System_SetState(hgeIntState s, int v) { System_SetStateInt(s, v); }
    void System_SetState(hgeStringState s, const char* v) { System_SetStateString(s, v); }
    // The return type follows the enum too: a string state yields const char*, an int state yields
    // int.
    bool System_GetState(hgeBoolState s) { return System_GetStateBool(s); }
    hgeCallback System_GetState(hgeFuncState s) { return System_GetStateFunc(s); }
    HWND System_GetState(hgeHwndState s) { return System_GetStateHwnd(s); }
    int System_GetState(hgeIntState s) { return System_GetStateInt(s); }
    const char* System_GetState(hgeStringState s) { return System_GetStateString(s); }

protected:
    // Protected, so deleting through an HGE pointer does not compile and holders have to use
    // Release.
    virtual ~HGE() = default;
};

// Hands out the one kit object; accepts only HGE_VERSION and counts references.
HGE* hgeCreate(int ver);
