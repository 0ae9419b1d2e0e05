/*
 * Implements the HGE interface so that helper classes can run without the real kit. Calls take one
 * of three paths: some are noted in public vectors and a counter that tests read directly,
 * resource calls go to plain files, and graphics calls pass on to the Graphics object if the
 * pointer is set. The remaining methods do nothing or return a zero, false, null or empty value.
 * Nothing clears the records, so they build up over the object's lifetime.
 */
#pragma once
// A kit object for tests of the helper classes: it records the quads drawn and the log
// lines, reads resources from disk, forwards graphics to a Graphics object when one is
// given, and answers everything else with nothing. Put in place with HelperKit::Substitute.

#include "Kit/GL/Graphics.h"
#include "Kit/HGE.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// A test sets the fields it needs before the code under test runs. Since the overrides cover the
// interface's pure virtual methods, the object can be created directly, for example as a fixture
// member.
class RecordingHge : public HGE
{
public:
    // Borrowed, never deleted here: its owner must keep it alive for as long as calls may be
    // forwarded. While it is null, drawing calls are dropped and graphics queries give zero or
    // null.
    Graphics* gfx = nullptr;
    // Copies of the quads in the order they were drawn. Lines, triples and batches are not
    // recorded here.
    std::vector<hgeQuad> quads;
    // Formatted text, one entry for each System_Log call.
    std::vector<std::string> logLines;
    // One entry for each Texture_Load call, including those that fail or have no Graphics object
    // to go to.
    std::vector<std::string> textureLoads;
    int releases = 0;

    // Only counts. The object is not deleted, so a test can hold it as a member or local variable
    // and still read its records after the code under test has released it.
    void Release() override { ++releases; }
    bool System_Initiate() override { return bool(); }
    void System_Shutdown() override {}
    bool System_Start() override { return bool(); }
    const char* System_GetErrorMessage() override { return ""; }
    void System_Log(const char* format, ...) override
    {
        // A longer message is cut to 1023 characters plus the terminator; vsnprintf never writes
        // past the size it is given.
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        // push_back builds a std::string from the buffer, so the entry outlives this call.
        logLines.push_back(line);
    }
    bool System_Launch(const char*) override { return bool(); }
    void System_Snapshot(const char* filename) override
    {
        if (gfx)
            gfx->System_Snapshot(filename);
    }
    bool System_IsActive() override { return bool(); }
    void System_SetStateBool(hgeBoolState, bool) override {}
    void System_SetStateFunc(hgeFuncState, hgeCallback) override {}
    void System_SetStateHwnd(hgeHwndState, HWND) override {}
    void System_SetStateInt(hgeIntState, int) override {}
    void System_SetStateString(hgeStringState, const char*) override {}
    bool System_GetStateBool(hgeBoolState) override { return bool(); }
    hgeCallback System_GetStateFunc(hgeFuncState) override { return hgeCallback(); }
    HWND System_GetStateHwnd(hgeHwndState) override { return HWND(); }
    int System_GetStateInt(hgeIntState) override { return int(); }
    const char* System_GetStateString(hgeStringState) override { return ""; }
    // The name is used as an ordinary file path, with no search through packs. The caller owns the
    // returned block and hands it back through Resource_Free.
    void* Resource_Load(const char* filename, DWORD* size) override { return LoadFile(filename, size); }
    // The cast restores the char type with which LoadFile allocated the block, as delete[] needs.
    // A null pointer is accepted and does nothing.
    void Resource_Free(void* res) override { delete[] static_cast<char*>(res); }
    bool Resource_AttachPack(const char*, const char*) override { return bool(); }
    void Resource_RemovePack(const char*) override {}
    void Resource_RemoveAllPacks() override {}
    char* Resource_MakePath(const char*) override { return nullptr; }
    char* Resource_EnumFiles(const char*) override { return nullptr; }
    char* Resource_EnumFolders(const char*) override { return nullptr; }
    void Ini_SetInt(const char*, const char*, int) override {}
    // The default passed by the caller is ignored: a request with default 5 still gets 0. The
    // float version does the same, and the string version returns null.
    int Ini_GetInt(const char*, const char*, int) override { return int(); }
    void Ini_SetFloat(const char*, const char*, float) override {}
    float Ini_GetFloat(const char*, const char*, float) override { return float(); }
    void Ini_SetString(const char*, const char*, const char*) override {}
    char* Ini_GetString(const char*, const char*, const char*) override { return nullptr; }
    void Random_Seed(int) override {}
    // Returns 0 even if that lies outside the requested range, so Random_Int(5, 9) gives 0 here.
    // Tests that depend on random values need a real generator.
    int Random_Int(int, int) override { return int(); }
    float Random_Float(float, float) override { return float(); }
    float Timer_GetTime() override { return float(); }
    // Time stands still: code that moves by this delta makes no progress, so tests should pass
    // their own time steps.
    float Timer_GetDelta() override { return float(); }
    int Timer_GetFPS() override { return int(); }
    HEFFECT Effect_Load(const char*, DWORD) override { return HEFFECT(); }
    void Effect_Free(HEFFECT) override {}
    HCHANNEL Effect_Play(HEFFECT) override { return HCHANNEL(); }
    HCHANNEL Effect_PlayEx(HEFFECT, int, int, float, bool) override { return HCHANNEL(); }
    HMUSIC Music_Load(const char*, DWORD) override { return HMUSIC(); }
    void Music_Free(HMUSIC) override {}
    HCHANNEL Music_Play(HMUSIC, bool, int, int, int) override { return HCHANNEL(); }
    void Music_SetAmplification(HMUSIC, int) override {}
    int Music_GetAmplification(HMUSIC) override { return int(); }
    int Music_GetLength(HMUSIC) override { return int(); }
    void Music_SetPos(HMUSIC, int, int) override {}
    // Returns false and leaves both output values unwritten.
    bool Music_GetPos(HMUSIC, int*, int*) override { return bool(); }
    void Music_SetInstrVolume(HMUSIC, int, int) override {}
    int Music_GetInstrVolume(HMUSIC, int) override { return int(); }
    void Music_SetChannelVolume(HMUSIC, int, int) override {}
    int Music_GetChannelVolume(HMUSIC, int) override { return int(); }
    HSTREAM Stream_Load(const char*, DWORD) override { return HSTREAM(); }
    void Stream_Free(HSTREAM) override {}
    HCHANNEL Stream_Play(HSTREAM, bool, int) override { return HCHANNEL(); }
    void Channel_SetPanning(HCHANNEL, int) override {}
    void Channel_SetVolume(HCHANNEL, int) override {}
    void Channel_SetPitch(HCHANNEL, float) override {}
    void Channel_Pause(HCHANNEL) override {}
    void Channel_Resume(HCHANNEL) override {}
    void Channel_Stop(HCHANNEL) override {}
    void Channel_PauseAll() override {}
    void Channel_ResumeAll() override {}
    void Channel_StopAll() override {}
    bool Channel_IsPlaying(HCHANNEL) override { return bool(); }
    float Channel_GetLength(HCHANNEL) override { return float(); }
    float Channel_GetPos(HCHANNEL) override { return float(); }
    void Channel_SetPos(HCHANNEL, float) override {}
    void Channel_SlideTo(HCHANNEL, float, int, int, float) override {}
    bool Channel_IsSliding(HCHANNEL) override { return bool(); }
    // Writes nothing through the pointers, so the caller's variables keep the values they had.
    void Input_GetMousePos(float*, float*) override {}
    void Input_SetMousePos(float, float) override {}
    int Input_GetMouseWheel() override { return int(); }
    bool Input_IsMouseOver() override { return bool(); }
    bool Input_KeyDown(int) override { return bool(); }
    bool Input_KeyUp(int) override { return bool(); }
    bool Input_GetKeyState(int) override { return bool(); }
    const char* Input_GetKeyName(int) override { return ""; }
    int Input_GetKey() override { return int(); }
    int Input_GetChar() override { return int(); }
    bool Input_GetEvent(hgeInputEvent*) override { return bool(); }
    // Without a Graphics object this reports false, so code that draws only after a successful
    // begin will record no quads.
    bool Gfx_BeginScene(HTARGET target) override { return gfx ? gfx->Gfx_BeginScene(target) : bool(); }
    void Gfx_EndScene() override
    {
        if (gfx)
            gfx->Gfx_EndScene();
    }
    void Gfx_Clear(DWORD color) override
    {
        if (gfx)
            gfx->Gfx_Clear(color);
    }
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) override
    {
        if (gfx)
            gfx->Gfx_RenderLine(x1, y1, x2, y2, color, z);
    }
    void Gfx_RenderTriple(const hgeTriple* triple) override
    {
        if (gfx)
            gfx->Gfx_RenderTriple(triple);
    }
    void Gfx_RenderQuad(const hgeQuad* quad) override
    {
        // Copied before forwarding, so the caller may reuse or change its quad afterwards, and the
        // record exists with or without a Graphics object.
        quads.push_back(*quad);
        if (gfx)
            gfx->Gfx_RenderQuad(quad);
    }
    hgeVertex* Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim) override
    {
        // Null means no batch could be started. In that case max_prim is not written, so the
        // caller has to test the pointer before it reads the limit or fills in vertices.
        return gfx ? gfx->Gfx_StartBatch(prim_type, tex, tex2, blend, max_prim) : nullptr;
    }
    void Gfx_FinishBatch(int nprim) override
    {
        if (gfx)
            gfx->Gfx_FinishBatch(nprim);
    }
    void Gfx_SetClipping(int x, int y, int w, int h) override
    {
        if (gfx)
            gfx->Gfx_SetClipping(x, y, w, h);
    }
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) override
    {
        if (gfx)
            gfx->Gfx_SetTransform(x, y, dx, dy, rot, hscale, vscale);
    }
    HTARGET Target_Create(int width, int height, bool zbuffer) override
    {
        return gfx ? gfx->Target_Create(width, height, zbuffer) : HTARGET();
    }
    void Target_Free(HTARGET target) override
    {
        if (gfx)
            gfx->Target_Free(target);
    }
    HTEXTURE Target_GetTexture(HTARGET target) override { return gfx ? gfx->Target_GetTexture(target) : HTEXTURE(); }
    HTEXTURE Texture_Create(int width, int height) override
    {
        return gfx ? gfx->Texture_Create(width, height) : HTEXTURE();
    }
    HTEXTURE Texture_Load(const char* filename, DWORD size, bool bMipmap) override
    {
        // With a nonzero size, filename points at image data in memory rather than at text, and
        // building a string from it could read past its end. The fixed marker is stored instead.
        // With size 0 it must be a valid, non-null path.
        textureLoads.push_back(size ? "(memory)" : filename);
        return gfx ? gfx->Texture_Load(filename, size, bMipmap) : 0;
    }
    void Texture_Free(HTEXTURE tex) override
    {
        if (gfx)
            gfx->Texture_Free(tex);
    }
    int Texture_GetWidth(HTEXTURE tex, bool bOriginal) override
    {
        // Without a Graphics object the width is 0, and so is the height below, which matters to
        // code that divides by the texture's size.
        return gfx ? gfx->Texture_GetWidth(tex, bOriginal) : int();
    }
    int Texture_GetHeight(HTEXTURE tex, bool bOriginal) override
    {
        return gfx ? gfx->Texture_GetHeight(tex, bOriginal) : int();
    }
    DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height) override
    {
        // Null without a Graphics object, so the caller must check it before touching pixels.
        return gfx ? gfx->Texture_Lock(tex, bReadOnly, left, top, width, height) : nullptr;
    }
    void Texture_Unlock(HTEXTURE tex) override
    {
        if (gfx)
            gfx->Texture_Unlock(tex);
    }
    bool ToggleWindowed() override { return bool(); }
    void System_SetCursor(HCURSOR) override {}

    ~RecordingHge() override = default;

private:
    // Reads a whole file into a new[] block and returns null if it can't be opened, in which case
    // the size is left as it was. The data gets no terminating zero, so callers have to go by the
    // size.
    static void* LoadFile(const char* name, DWORD* size)
    {
        // Binary mode keeps the bytes unchanged, so the length measured by seeking matches what is
        // read.
        FILE* f = std::fopen(name, "rb");
        if (!f)
            return nullptr;
        // Finds the length by seeking to the end, then returns to the start; without the second
        // seek the read would get nothing.
        std::fseek(f, 0, SEEK_END);
        long n = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        // ftell gives -1 on failure, and a negative number cast to size_t would ask for a huge
        // block. For an empty file n is 0: one byte is allocated, none are read, and the result is
        // a non-null pointer with size 0.
        char* data = new char[size_t(n > 0 ? n : 1)];
        size_t got = std::fread(data, 1, size_t(n > 0 ? n : 0), f);
        std::fclose(f);
        // Reports the bytes actually read, which can be fewer than n after a short read. Callers
        // that don't need the size may pass null.
        if (size)
            *size = DWORD(got);
        return data;
    }
};
