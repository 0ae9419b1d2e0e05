#pragma once
// The graphics side of the kit object: GL context, the 1024x768-style logical framebuffer,
// batching, textures and targets. HGE_Impl owns one and forwards every Gfx_*, Target_*,
// Texture_* call and System_Snapshot to it with the same meaning.
// Called on the main thread only, except the texture operations (Texture_Create, _Load,
// _Free, _GetWidth, _GetHeight, _Lock, _Unlock), which the texture preloader's worker may
// call too: they work on the textures' A8R8G8B8 copies under a lock, and the GL upload
// waits for the main thread (first bind).

#include "Kit/GL/D3DStateShadow.h"
#include "Kit/GL/RenderDevice.h"
#include "Kit/HGE.h"
#include "Kit/Letterbox.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the graphics side needs of the rest of the kit.
struct GraphicsServices
{
    std::function<void*(const char* name, DWORD* size)> loadResource; // Resource_Load
    std::function<void(void* data)> freeResource;                     // Resource_Free
    std::function<void(const std::string& line)> log;                 // one kit log line
    std::function<void(const std::string& text)> postError;           // kit error text, also logged
};

struct GraphicsSettings
{
    int screenWidth = 800;
    int screenHeight = 600;
    bool zbuffer = false;
    bool textureFilter = true;
    bool textureClamp = false;
};

class Graphics
{
public:
    explicit Graphics(GraphicsServices services);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Makes the GL 3.3 context on the window and the logical framebuffer; on failure posts
    // the error and returns false.
    bool Initiate(SDL_Window* window, const GraphicsSettings& settings);
    // The same without a window, on a given device (tests, benchmarks): the logical
    // framebuffer is settings.screenWidth x settings.screenHeight and is never presented.
    bool InitiateWithDevice(std::unique_ptr<IRenderDevice> device, const GraphicsSettings& settings);
    void Shutdown();
    bool IsReady() const;
    // True between Gfx_BeginScene and Gfx_EndScene (the window mode cannot change then).
    bool IsBatchOpen() const;

    void SetTextureClamp(bool clamp);
    void SetTextureFilter(bool filter);
    void SetZBuffer(bool zbuffer);
    // The window's drawable size changed: the framebuffer is scaled into it anew. Without a
    // size, SDL's drawable size is taken.
    void OnWindowResized();
    void OnWindowResized(int drawableWidth, int drawableHeight);
    Letterbox GetLetterbox() const;
    // Whether the logical screen is drawn straight into the window (a window of the logical
    // size whose back buffer keeps its pixels), not into a framebuffer object scaled into it.
    bool DrawsIntoWindow() const;

    bool Gfx_BeginScene(HTARGET target);
    void Gfx_EndScene();
    void Gfx_Clear(DWORD color);
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z);
    void Gfx_RenderTriple(const hgeTriple* triple);
    void Gfx_RenderQuad(const hgeQuad* quad);
    hgeVertex* Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim);
    void Gfx_FinishBatch(int nprim);
    void Gfx_SetClipping(int x, int y, int w, int h);
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale);

    HTARGET Target_Create(int width, int height, bool zbuffer);
    void Target_Free(HTARGET target);
    HTEXTURE Target_GetTexture(HTARGET target);

    HTEXTURE Texture_Create(int width, int height);
    HTEXTURE Texture_Load(const char* filename, DWORD size, bool bMipmap);
    void Texture_Free(HTEXTURE tex);
    int Texture_GetWidth(HTEXTURE tex, bool bOriginal);
    int Texture_GetHeight(HTEXTURE tex, bool bOriginal);
    DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height);
    void Texture_Unlock(HTEXTURE tex);

    // Saves the finished frame as a BMP file; without a name as the next free "shot%03d.bmp".
    void System_Snapshot(const char* filename);

    // The last finished frame (top row first, 0xAARRGGBB, screenWidth x screenHeight), read
    // back from the logical framebuffer on the first call after a scene ended; empty before
    // the first scene. Call it between scenes.
    const std::vector<DWORD>& GetFinishedFrame();
    // The Direct3D state record the drawing algorithms keep.
    const D3DStateShadow& GetStateShadow() const;
    struct Stats
    {
        long flushes = 0; // pending batches handed on (also empty ones)
        long draws = 0;   // batches that drew something
    };
    Stats GetStats() const;
    void ResetStats();

private:
    struct State;
    std::unique_ptr<State> m_state;
    GraphicsServices m_services;
};
