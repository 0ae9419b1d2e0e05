/*
 * Keeps the fake's settings and records in public fields, so a test sets the answers before the
 * engine runs and reads the traces afterwards. What the engine passes to a state setter lands in a
 * map keyed by that state, and the matching getter reads the same map. The loop, log and ini calls
 * draw on those maps too: the function stored under HGE_FRAMEFUNC is the one System_Start calls.
 * Overrides with no field behind them return fixed answers and keep nothing.
 */
#pragma once
// A stand-in kit for engine tests: it keeps the states it is given, reads ini values from
// the HGE_INIFILE file, writes System_Log lines to the HGE_LOGFILE file as the kit does
// (the file starts empty when set), and runs System_Start as a loop that calls the frame
// function until it returns true (nesting allowed). Calls that draw are recorded.

#include "Kit/HGE.h"

#include <map>
#include <string>
#include <vector>

class FakeKit : public HGE
{
public:
    // The factory engines use in tests: hands out the current fake, counting references.
    static HGE* Create(int version);
    // Not owned here: the test must point it at a live fake before the engine calls Create, which
    // returns null while this is null.
    static FakeKit* s_current;

    // Raised by Create and lowered by Release. Reaching 0 deletes nothing, so the test can still
    // read the records after the engine has let go.
    int refCount = 0;
    // False makes System_Initiate fail; the call is recorded either way.
    bool initiateResult = true;
    bool attachPackResult = true;
    bool mouseOver = true;
    // The same step is returned on every call, so elapsed times in a test are predictable.
    float delta = 0.01f;
    float mouseX = 0.0f, mouseY = 0.0f;
    // Runs on over all System_Start calls and is not reset, so a second loop continues from the
    // first one's count.
    int frames = 0;
    // How many System_Start loops are running now; it is back at 0 once the outermost returns.
    int nesting = 0;
    // Stays at the deepest level reached: 2 once a frame function has itself called System_Start.
    int maxNesting = 0;
    // Safety net: a loop that never stops ends here.
    int frameLimit = 10000;
    // One text per recorded call, in call order. Quads and lines go to their own lists, so their
    // place between Gfx_BeginScene and Gfx_EndScene cannot be read from here.
    std::vector<std::string> calls;
    std::vector<hgeQuad> quads;
    // The fields stand in the order of Gfx_RenderLine's arguments, because its braces fill them by
    // position.
    struct SLine
    {
        float x1, y1, x2, y2;
        DWORD color;
        float z;
    };
    std::vector<SLine> lines;
    // The getters read these maps with [], so a state that was never set reads as false, 0, an
    // empty string or no function, and gains an entry by being read.
    std::map<int, bool> bools;
    std::map<int, int> ints;
    std::map<int, std::string> strings;
    // True where the last value set was null, which strings alone cannot show.
    std::map<int, bool> stringIsNull;
    std::map<int, hgeCallback> funcs;

    void Release() override;
    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override { return ""; }
    // The implicit this counts as argument 1, so the format is argument 2 and its values start at
    // 3.
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void System_SetStateBool(hgeBoolState state, bool value) override;
    void System_SetStateFunc(hgeFuncState state, hgeCallback value) override;
    void System_SetStateInt(hgeIntState state, int value) override;
    void System_SetStateString(hgeStringState state, const char* value) override;
    bool System_GetStateBool(hgeBoolState state) override { return bools[state]; }
    hgeCallback System_GetStateFunc(hgeFuncState state) override { return funcs[state]; }
    int System_GetStateInt(hgeIntState state) override { return ints[state]; }
    // The pointer leads into the stored string and holds only until that state is set again.
    const char* System_GetStateString(hgeStringState state) override { return strings[state].c_str(); }
    int Ini_GetInt(const char* section, const char* name, int def_val) override;
    float Ini_GetFloat(const char* section, const char* name, float def_val) override;
    char* Ini_GetString(const char* section, const char* name, const char* def_val) override;
    bool Resource_AttachPack(const char*, const char*) override { return attachPackResult; }
    float Timer_GetDelta() override { return delta; }
    void Input_GetMousePos(float* x, float* y) override;
    bool Input_IsMouseOver() override { return mouseOver; }
    bool Gfx_BeginScene(HTARGET target) override;
    void Gfx_EndScene() override { calls.push_back("Gfx_EndScene"); }
    void Gfx_Clear(DWORD color) override;
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) override;
    // Stores a copy, so the caller may change or reuse its quad afterwards. The pointer must not
    // be null.
    void Gfx_RenderQuad(const hgeQuad* quad) override { quads.push_back(*quad); }

    // From here on the overrides leave no trace in calls, so a test cannot tell from the records
    // whether the engine used them.
    bool System_Launch(const char*) override { return false; }
    void System_Snapshot(const char*) override {}
    bool System_IsActive() override { return false; }
    void System_SetStateHwnd(hgeHwndState, HWND) override {}
    HWND System_GetStateHwnd(hgeHwndState) override { return nullptr; }
    void* Resource_Load(const char*, DWORD*) override { return nullptr; }
    void Resource_Free(void*) override {}
    void Resource_RemovePack(const char*) override {}
    void Resource_RemoveAllPacks() override {}
    char* Resource_MakePath(const char*) override { return nullptr; }
    char* Resource_EnumFiles(const char*) override { return nullptr; }
    char* Resource_EnumFolders(const char*) override { return nullptr; }
    // Writes are dropped: a later Ini_GetInt still returns what the file holds.
    void Ini_SetInt(const char*, const char*, int) override {}
    void Ini_SetFloat(const char*, const char*, float) override {}
    void Ini_SetString(const char*, const char*, const char*) override {}
    void Random_Seed(int) override {}
    // Returns 0 whatever range is asked for, so code that relies on the lower bound must allow for
    // it.
    int Random_Int(int, int) override { return 0; }
    float Random_Float(float, float) override { return 0.0f; }
    float Timer_GetTime() override { return 0.0f; }
    int Timer_GetFPS() override { return 0; }
    HEFFECT Effect_Load(const char*, DWORD) override { return 0; }
    void Effect_Free(HEFFECT) override {}
    HCHANNEL Effect_Play(HEFFECT) override { return 0; }
    HCHANNEL Effect_PlayEx(HEFFECT, int, int, float, bool) override { return 0; }
    HMUSIC Music_Load(const char*, DWORD) override { return 0; }
    void Music_Free(HMUSIC) override {}
    HCHANNEL Music_Play(HMUSIC, bool, int, int, int) override { return 0; }
    void Music_SetAmplification(HMUSIC, int) override {}
    int Music_GetAmplification(HMUSIC) override { return 0; }
    int Music_GetLength(HMUSIC) override { return 0; }
    void Music_SetPos(HMUSIC, int, int) override {}
    // The two output values are left as the caller had them.
    bool Music_GetPos(HMUSIC, int*, int*) override { return false; }
    void Music_SetInstrVolume(HMUSIC, int, int) override {}
    int Music_GetInstrVolume(HMUSIC, int) override { return 0; }
    void Music_SetChannelVolume(HMUSIC, int, int) override {}
    int Music_GetChannelVolume(HMUSIC, int) override { return 0; }
    HSTREAM Stream_Load(const char*, DWORD) override { return 0; }
    void Stream_Free(HSTREAM) override {}
    HCHANNEL Stream_Play(HSTREAM, bool, int) override { return 0; }
    void Channel_SetPanning(HCHANNEL, int) override {}
    void Channel_SetVolume(HCHANNEL, int) override {}
    void Channel_SetPitch(HCHANNEL, float) override {}
    void Channel_Pause(HCHANNEL) override {}
    void Channel_Resume(HCHANNEL) override {}
    void Channel_Stop(HCHANNEL) override {}
    void Channel_PauseAll() override {}
    void Channel_ResumeAll() override {}
    void Channel_StopAll() override {}
    bool Channel_IsPlaying(HCHANNEL) override { return false; }
    float Channel_GetLength(HCHANNEL) override { return 0.0f; }
    float Channel_GetPos(HCHANNEL) override { return 0.0f; }
    void Channel_SetPos(HCHANNEL, float) override {}
    void Channel_SlideTo(HCHANNEL, float, int, int, float) override {}
    bool Channel_IsSliding(HCHANNEL) override { return false; }
    void Input_SetMousePos(float, float) override {}
    int Input_GetMouseWheel() override { return 0; }
    bool Input_KeyDown(int) override { return false; }
    bool Input_KeyUp(int) override { return false; }
    bool Input_GetKeyState(int) override { return false; }
    const char* Input_GetKeyName(int) override { return nullptr; }
    int Input_GetKey() override { return 0; }
    int Input_GetChar() override { return 0; }
    bool Input_GetEvent(hgeInputEvent*) override { return false; }
    void Gfx_RenderTriple(const hgeTriple*) override {}
    hgeVertex* Gfx_StartBatch(int, HTEXTURE, HTEXTURE, int, int*) override { return nullptr; }
    void Gfx_FinishBatch(int) override {}
    void Gfx_SetClipping(int, int, int, int) override {}
    void Gfx_SetTransform(float, float, float, float, float, float, float) override {}
    HTARGET Target_Create(int, int, bool) override { return 0; }
    void Target_Free(HTARGET) override {}
    HTEXTURE Target_GetTexture(HTARGET) override { return 0; }
    HTEXTURE Texture_Create(int, int) override { return 0; }
    HTEXTURE Texture_Load(const char*, DWORD, bool) override { return 0; }
    void Texture_Free(HTEXTURE) override {}
    int Texture_GetWidth(HTEXTURE, bool) override { return 0; }
    int Texture_GetHeight(HTEXTURE, bool) override { return 0; }
    DWORD* Texture_Lock(HTEXTURE, bool, int, int, int, int) override { return nullptr; }
    void Texture_Unlock(HTEXTURE) override {}
    bool ToggleWindowed() override { return false; }
    void System_SetCursor(HCURSOR) override {}

private:
    // Reads the file afresh on each call, so edits made during a test are seen. Section and name
    // must match exactly, case included; when nothing matches, value is left unchanged and the
    // result is false.
    bool IniValue(const char* section, const char* name, std::string& value);
    // Backs the pointer that Ini_GetString returns, so the next Ini_GetString call overwrites the
    // earlier result.
    std::string m_iniBuffer;
};
