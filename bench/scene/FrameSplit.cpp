/*
 * Stands in front of the GL and SDL functions the kit calls, so their time and work can be counted
 * without changing the kit. The functions at the end carry the library's names; each one finds the
 * real function once, forwards the call and, while counting is on, adds its wall time to one
 * counter. They share a single unlocked SState, so the calls and the CFrameSplit setters belong on
 * one thread. A vertex upload leaves its data pointer there, and the next draw uses it to work out
 * the pixels covered.
 */
#include "bench/scene/FrameSplit.h"

#include "Kit/HGE.h"

// Makes the header declare the GL functions themselves, so the definitions below are checked
// against their signatures and the state queries can be called directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <dlfcn.h>
#include <type_traits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct SState
{
    bool counting = false;
    bool pixels = false;
    std::FILE* trace = nullptr;
    int width = 1024, height = 768;
    SFrameCounters counters;
    // The vertices of the last upload: the next draw takes them.
    const hgeVertex* vertices = nullptr;
    long vertexCount = 0;
};

SState& State()
{
    // Built on first use, so it is ready however early a GL call or a setter comes.
    static SState state;
    return state;
}

template <typename F> F Real(const char* name)
{
    // The next definition after the executable's own: the library's.
    void* symbol = dlsym(RTLD_NEXT, name);
    // Without the real function the call cannot be forwarded, so the program stops at the first
    // use, not at start.
    if (!symbol) {
        std::fprintf(stderr, "FrameSplit: no %s\n", name);
        std::abort();
    }
    // The cast checks nothing: F must repeat the library function's exact signature.
    return reinterpret_cast<F>(symbol);
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The area of a convex polygon inside [0, w] x [0, h] (Sutherland-Hodgman, then the shoelace).
double ClippedArea(std::vector<float> poly, float w, float h)
{
    // Cuts the polygon along one line, axis 0 being x and 1 being y. Each edge a-b gives its start
    // if that is inside, and the crossing point if the edge changes sides; the modulo closes the
    // ring.
    auto clip = [&](int axis, float limit, bool keepBelow) {
        std::vector<float> out;
        size_t n = poly.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const float* a = &poly[i * 2];
            const float* b = &poly[((i + 1) % n) * 2];
            bool inA = keepBelow ? a[axis] <= limit : a[axis] >= limit;
            bool inB = keepBelow ? b[axis] <= limit : b[axis] >= limit;
            if (inA)
                out.insert(out.end(), {a[0], a[1]});
            if (inA != inB) {
                // The ends lie on different sides of the limit, so the divisor is never zero.
                float t = (limit - a[axis]) / (b[axis] - a[axis]);
                out.insert(out.end(), {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t});
            }
        }
        poly.swap(out);
    };
    // A square from x -10 to 10 and y 0 to 10 on a 100 x 100 screen: both crossing edges have t =
    // 0.5 and meet x = 0, leaving a 10 x 10 square of area 100. A polygon wholly outside becomes
    // empty, and the later cuts and the sum then give 0.
    clip(0, 0, false);
    clip(0, w, true);
    clip(1, 0, false);
    clip(1, h, true);
    double area = 0;
    size_t n = poly.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const float* a = &poly[i * 2];
        const float* b = &poly[((i + 1) % n) * 2];
        area += double(a[0]) * b[1] - double(b[0]) * a[1];
    }
    // The sum's sign depends on the winding, so both directions give the same area.
    return std::abs(area) / 2;
}

double DrawnArea(const SState& s, int corners, long primitives)
{
    // The vertices must cover the whole draw: 10 quads need 40. If the last upload holds fewer,
    // the area counts as 0 and nothing is read past its end.
    if (!s.vertices || primitives * corners > s.vertexCount)
        return 0;
    double area = 0;
    std::vector<float> poly;
    for (long p = 0; p < primitives; ++p) {
        poly.clear();
        for (int c = 0; c < corners; ++c) {
            const hgeVertex& v = s.vertices[p * corners + c];
            poly.insert(poly.end(), {v.x, v.y});
        }
        // Overlapping primitives each add their full area, so the total includes overdraw and can
        // exceed the screen.
        area += ClippedArea(poly, float(s.width), float(s.height));
    }
    return area;
}

void CountDraw(int corners, long primitives, Clock::time_point start)
{
    SState& s = State();
    SFrameCounters& c = s.counters;
    // Taken first, so the clipping and state queries below stay out of the draw time. They still
    // fall within the render time the host measures.
    c.drawMs += Since(start);
    ++c.draws;
    c.primitives += primitives;
    double area = s.pixels ? DrawnArea(s, corners, primitives) : 0;
    c.pixels += area;
    bool blended = glIsEnabled(GL_BLEND) == GL_TRUE;
    if (blended)
        c.blendedPixels += area;
    if (s.trace) {
        GLint program = 0, texture = 0, src = 0, dst = 0, active = 0, sampler = 0, filter = 0;
        // The sampler is read from unit 0, so the active unit is saved and put back; the kit's
        // next texture bind would otherwise go to the wrong unit.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        if (sampler)
            glGetSamplerParameteriv(GLuint(sampler), GL_TEXTURE_MAG_FILTER, &filter);
        glActiveTexture(GLenum(active));
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_BLEND_SRC_RGB, &src);
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
        std::fprintf(s.trace, "draw program %d texture %d %s blend %s (0x%x, 0x%x) primitives %ld pixels %.0f\n",
                     program, texture, filter == GL_NEAREST ? "point" : "linear", blended ? "on" : "off", src, dst,
                     primitives, area);
    }
}

} // namespace

void CFrameSplit::SetScreen(int width, int height)
{
    State().width = width;
    State().height = height;
}

void CFrameSplit::SetCounting(bool on)
{
    // The totals stay when counting goes off, which lets the host print them afterwards.
    State().counting = on;
}

void CFrameSplit::SetPixelCounting(bool on)
{
    State().pixels = on;
}

void CFrameSplit::SetTrace(std::FILE* out)
{
    // The stream stays the caller's: it is written to but not closed here.
    State().trace = out;
}

SFrameCounters& CFrameSplit::Counters()
{
    return State().counters;
}

namespace {

// Calls the library's function, its time added to one of the counters while counting is on.
template <typename R, typename... Args> R Timed(R (*real)(Args...), double SFrameCounters::*bucket, Args... args)
{
    // With counting off, the call costs one test more than the library's own.
    if (!State().counting)
        return real(args...);
    Clock::time_point start = Clock::now();
    // A void result cannot be held in a variable while the time is added, hence the two branches.
    if constexpr (std::is_void_v<R>) {
        real(args...);
        State().counters.*bucket += Since(start);
    } else {
        R result = real(args...);
        State().counters.*bucket += Since(start);
        return result;
    }
}

} // namespace

extern "C" {

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static auto real = Real<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    if (!State().counting)
        return real(mode, count, type, indices);
    Clock::time_point start = Clock::now();
    real(mode, count, type, indices);
    // The kit draws quads as two triangles each through its index buffer.
    CountDraw(4, count / 6, start);
}

void glDrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint baseVertex)
{
    static auto real = Real<void (*)(GLenum, GLsizei, GLenum, const void*, GLint)>("glDrawElementsBaseVertex");
    if (!State().counting)
        return real(mode, count, type, indices, baseVertex);
    Clock::time_point start = Clock::now();
    real(mode, count, type, indices, baseVertex);
    // baseVertex matters only to the library: the area is read from the start of the last upload,
    // not from the start of the buffer. 60 indices make 10 quads.
    CountDraw(4, count / 6, start);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static auto real = Real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    if (!State().counting)
        return real(mode, first, count);
    Clock::time_point start = Clock::now();
    real(mode, first, count);
    // Other modes count as a draw with no primitives and no area; the corner count then has no
    // effect.
    if (mode == GL_TRIANGLES)
        CountDraw(3, count / 3, start);
    else
        CountDraw(2, 0, start);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    static auto real = Real<void (*)(GLenum, GLsizeiptr, const void*, GLenum)>("glBufferData");
    Timed(real, &SFrameCounters::uploadMs, target, size, data, usage);
}

void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    static auto real = Real<void (*)(GLenum, GLintptr, GLsizeiptr, const void*)>("glBufferSubData");
    SState& s = State();
    // The kit uploads each draw's vertices just before the draw.
    if (target == GL_ARRAY_BUFFER) {
        // Kept even while counting is off, so the first counted draw finds its vertices. Only the
        // pointer is stored: the caller's array must stay alive and unchanged until the draw.
        s.vertices = static_cast<const hgeVertex*>(data);
        s.vertexCount = long(size / GLsizeiptr(sizeof(hgeVertex)));
    }
    Timed(real, &SFrameCounters::uploadMs, target, offset, size, data);
}

void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels)
{
    static auto real =
        Real<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>("glTexImage2D");
    Timed(real, &SFrameCounters::textureMs, target, level, internalformat, width, height, border, format, type, pixels);
    // Adds 1 while counting and 0 otherwise. A call with null pixels, which only allocates the
    // texture, counts too.
    State().counters.textureUploads += State().counting;
}

void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, const void* pixels)
{
    static auto real =
        Real<void (*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)>("glTexSubImage2D");
    Timed(real, &SFrameCounters::textureMs, target, level, x, y, width, height, format, type, pixels);
    State().counters.textureUploads += State().counting;
}

void glGenerateMipmap(GLenum target)
{
    static auto real = Real<void (*)(GLenum)>("glGenerateMipmap");
    // Mipmap time joins the texture time, but is no upload.
    Timed(real, &SFrameCounters::textureMs, target);
}

void glClear(GLbitfield mask)
{
    static auto real = Real<void (*)(GLbitfield)>("glClear");
    Timed(real, &SFrameCounters::clearMs, mask);
    SState& s = State();
    if (!s.counting)
        return;
    ++s.counters.clears;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport's size stands for the cleared area: 1024 x 768 adds 786,432 pixels.
    s.counters.clearedPixels += double(viewport[2]) * viewport[3];
    if (s.trace)
        std::fprintf(s.trace, "clear %dx%d\n", viewport[2], viewport[3]);
}

GLenum glClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout)
{
    static auto real = Real<GLenum (*)(GLsync, GLbitfield, GLuint64)>("glClientWaitSync");
    // The status goes back unchanged, since the caller must tell a signalled fence from a timeout.
    return Timed(real, &SFrameCounters::waitMs, sync, flags, timeout);
}

void glBlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
                       GLint dstY1, GLbitfield mask, GLenum filter)
{
    static auto real =
        Real<void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum)>("glBlitFramebuffer");
    Timed(real, &SFrameCounters::presentMs, srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static auto real = Real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    // Any time the driver blocks in the swap is counted here, apart from the draw time.
    Timed(real, &SFrameCounters::swapMs, window);
}

} // extern "C"
