// The GL side of a sprite frame on the real device: 10,000 rotated 64x64 quads from one
// texture drawn in batches of a given size (the kit's cap is 1,000), so that the cost of a
// flush shows apart from the cost of the quads. Needs a GL 3.3 context: run with
// SDL_VIDEODRIVER=offscreen (or a display); skips without one.
#include "Kit/GL/Graphics.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kQuads = 10000;

struct Window
{
    SDL_Window* window = nullptr;
    std::unique_ptr<Graphics> gfx;
    HTEXTURE texture = 0;
    std::vector<hgeQuad> quads;

    Window()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // The game's window: no depth or stencil buffer.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return;
        gfx.reset(new Graphics(GraphicsServices()));
        GraphicsSettings settings;
        settings.screenWidth = 1024;
        settings.screenHeight = 768;
        if (!gfx->Initiate(window, settings)) {
            gfx.reset();
            return;
        }
        SDL_GL_SetSwapInterval(0);
        texture = gfx->Texture_Create(64, 64);
        DWORD* p = gfx->Texture_Lock(texture, false, 0, 0, 0, 0);
        for (int i = 0; i < 64 * 64; ++i)
            p[i] = (i % 7) ? 0xFFC08040 : 0x00000000;
        gfx->Texture_Unlock(texture);
        quads.resize(kQuads);
        for (int n = 0; n < kQuads; ++n) {
            hgeQuad& q = quads[n];
            q.tex = texture;
            q.blend = BLEND_DEFAULT;
            float cx = float((n * 37) % 1024), cy = float((n * 53) % 768), a = n * 0.01f;
            float c = std::cos(a) * 32, s = std::sin(a) * 32;
            const float dx[4] = {-1, 1, 1, -1}, dy[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i)
                q.v[i] = hgeVertex{cx + dx[i] * c - dy[i] * s, cy + dx[i] * s + dy[i] * c, 0.5f, 0xFFFFFFFF,
                                   dx[i] > 0 ? 1.0f : 0.0f, dy[i] > 0 ? 1.0f : 0.0f, 0, 0};
        }
    }
    ~Window()
    {
        gfx.reset();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window& Shared()
{
    static Window window;
    return window;
}

// One frame of the 10,000 quads in batches of state.range(0); a second blend value
// (the same pixels: alpha blend with the ZWRITE bit, which nothing tests) ends each batch.
void BM_SpriteFrameByBatchSize(benchmark::State& state)
{
    Window& w = Shared();
    if (!w.gfx) {
        state.SkipWithError("no GL context");
        return;
    }
    int batch = int(state.range(0));
    for (auto _ : state) {
        w.gfx->Gfx_BeginScene(0);
        w.gfx->Gfx_Clear(0xFF000000);
        for (int n = 0; n < kQuads; ++n) {
            w.quads[n].blend = (n / batch) % 2 ? BLEND_DEFAULT | BLEND_ZWRITE : BLEND_DEFAULT;
            w.gfx->Gfx_RenderQuad(&w.quads[n]);
        }
        w.gfx->Gfx_EndScene();
    }
    w.gfx->ResetStats();
    w.gfx->Gfx_BeginScene(0);
    for (int n = 0; n < kQuads; ++n)
        w.gfx->Gfx_RenderQuad(&w.quads[n]);
    w.gfx->Gfx_EndScene();
    state.counters["draws"] = double(w.gfx->GetStats().draws);
}
BENCHMARK(BM_SpriteFrameByBatchSize)->Arg(50)->Arg(100)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
