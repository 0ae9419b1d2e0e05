// The GL device's vertex store: the draws of many frames pass through the one store,
// allocated once, and each draw shows its own vertices wherever in the store they went.
#include "Kit/GL/GlRenderDevice.h"

#include "Kit/GL/GlTestWindow.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Vertex stores (re)specified while counting is on. A software driver allocates a whole
// store for each, and the heap keeps what it cannot reuse.
bool g_counting = false;
int g_vertexStores = 0;

} // namespace

// The test program's own definition wins over the library's for the statically linked kit.
extern "C" void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    static auto real =
        reinterpret_cast<void (*)(GLenum, GLsizeiptr, const void*, GLenum)>(dlsym(RTLD_NEXT, "glBufferData"));
    if (!real) {
        std::fprintf(stderr, "no glBufferData in the GL library\n");
        std::abort();
    }
    if (g_counting && target == GL_ARRAY_BUFFER)
        ++g_vertexStores;
    real(target, size, data, usage);
}

namespace {

hgeQuad Rect(float x, float y, float w, float h, DWORD col)
{
    hgeQuad q;
    q.tex = 0;
    q.blend = BLEND_DEFAULT;
    const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
    for (int i = 0; i < 4; ++i)
        q.v[i] = hgeVertex{xs[i], ys[i], 0.5f, col, 0, 0, 0, 0};
    return q;
}

hgeTriple Triangle(float x, float y, float size, DWORD col)
{
    hgeTriple t;
    t.tex = 0;
    t.blend = BLEND_DEFAULT;
    t.v[0] = hgeVertex{x, y, 0.5f, col, 0, 0, 0, 0};
    t.v[1] = hgeVertex{x + size, y, 0.5f, col, 0, 0, 0, 0};
    t.v[2] = hgeVertex{x, y + size, 0.5f, col, 0, 0, 0, 0};
    return t;
}

class GlRenderDeviceStore : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_window.Ready())
            GTEST_SKIP() << "no GL context: " << m_window.Error();
    }
    void TearDown() override { g_counting = false; }

    Graphics& G() { return *m_window.gfx; }

    GlTestWindow m_window;
};

// Frame after frame: a full batch of quads off the screen, a run of a length that differs
// each frame (so the draws after it start all over the store), then a quad, a triangle and
// a line on the screen, each a draw of its own, in colours and places of that frame. Far
// more vertices go through than any store holds, so it is filled and begun again many times.
TEST_F(GlRenderDeviceStore, EveryDrawShowsItsOwnVerticesAcrossManyFillsOfTheStore)
{
    g_counting = true;
    const hgeQuad hidden = Rect(-8, -8, 2, 2, 0xFFFFFFFF);
    for (int frame = 0; frame < 60; ++frame) {
        const DWORD quadColour = 0xFF000000u | DWORD(0x10 + frame * 3) << 16 | 0x4000u;
        const DWORD triangleColour = 0xFF000000u | DWORD(0x20 + frame * 2) << 8 | 0x30u;
        const DWORD lineColour = 0xFF800000u | DWORD(0x40 + frame * 3);
        const float x = float(frame % 6) * 8;
        G().Gfx_BeginScene(0);
        G().Gfx_Clear(0xFF000000);
        for (int i = 0; i < 1000; ++i)
            G().Gfx_RenderQuad(&hidden);
        for (int i = 0; i < (frame * 137) % 999; ++i)
            G().Gfx_RenderQuad(&hidden);
        hgeQuad quad = Rect(x, 0, 8, 8, quadColour);
        G().Gfx_RenderQuad(&quad);
        hgeTriple triangle = Triangle(x, 20, 12, triangleColour);
        G().Gfx_RenderTriple(&triangle);
        G().Gfx_RenderLine(0, 50.5f, 64, 50.5f, lineColour, 0.5f);
        G().Gfx_EndScene();

        ASSERT_EQ(m_window.Pixel(int(x) + 4, 4), quadColour) << "frame " << frame;
        // Beside the quad the screen is clear: nothing of the runs before shows.
        ASSERT_EQ(m_window.Pixel((int(x) + 12) % 64, 4), 0xFF000000u) << "frame " << frame;
        ASSERT_EQ(m_window.Pixel(int(x) + 2, 22), triangleColour) << "frame " << frame;
        ASSERT_EQ(m_window.Pixel(int(x) + 11, 31), 0xFF000000u) << "frame " << frame << ": past the triangle";
        ASSERT_EQ(m_window.Pixel(40, 50), lineColour) << "frame " << frame;
    }
    EXPECT_EQ(g_vertexStores, 0) << "the store is allocated once, with the device";
}

} // namespace
