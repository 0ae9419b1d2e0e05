#include "Kit/GL/GlRenderDevice.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <thread>
#include <unordered_map>

namespace {
constexpr int kMaxVertices = 4000;
constexpr int kMaxQuads = 1000;
// Draws append their vertices to one store, allocated once, and start again at its
// beginning when a draw does not fit. A store respecified on every draw costs a software
// driver an allocation and a release of the whole store each time, and the C heap then
// grows for good wherever a longer-lived allocation lands between two of them.
constexpr int kStreamVertices = 16 * kMaxVertices;

const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform vec3 uViewX;
uniform vec3 uViewY;
uniform vec2 uTargetSize;
uniform float uFlipY;
uniform vec2 uTex1Scale;
uniform vec2 uTex1Offset;
// Every vertex has w 1: linear interpolation gives the same values as the perspective one,
// without its per-fragment division in a software rasteriser.
noperspective out vec4 vColor;
noperspective out vec2 vUv0;
noperspective out vec2 vUv1;
void main()
{
    vec2 p = vec2(dot(uViewX, vec3(aPos.xy, 1.0)), dot(uViewY, vec3(aPos.xy, 1.0)));
    // Row 0 of every framebuffer object is the top of the logical screen; the window's is its
    // bottom (uFlipY -1).
    vec2 ndc = p / uTargetSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, ndc.y * uFlipY, 0.0, 1.0);
    vColor = aColor;
    vUv0 = aUv0;
    vUv1 = aUv1 * uTex1Scale + uTex1Offset;
}
)";

// Every quad of the game draws with one stage-0 texture modulated, no stage 1 and no
// effective alpha test: a software rasteriser pays for each unused instruction per fragment,
// so each combination of the stages and the alpha test gets a program of its own. Most
// sprites are drawn in plain white, which changes no texel: without the colour the
// rasteriser interpolates one varying less per fragment, for the same pixels.
const char* const kFragmentShader = R"(
noperspective in vec4 vColor;
noperspective in vec2 vUv0;
noperspective in vec2 vUv1;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
out vec4 fragColor;
void main()
{
#if WHITE
    vec4 c = vec4(1.0);
#else
    vec4 c = vColor;
#endif
#if STAGE0 != 0
    vec4 t0 = texture(uTex0, vUv0);
#if STAGE0 == 2
    c.rgb = min(t0.rgb + c.rgb, vec3(1.0));
#else
    c.rgb = t0.rgb * c.rgb;
#endif
    c.a = t0.a * c.a;
#endif
#if STAGE1 != 0
    vec4 t1 = texture(uTex1, vUv1);
    c.rgb *= t1.rgb;
#if STAGE1 == 2
    c.a *= t1.a;
#endif
#endif
#if ALPHA_TEST
    // Alpha test: reference 1, greater or equal, on the 8-bit value.
    if (c.a * 255.0 < 0.5)
        discard;
#endif
    fragColor = c;
}
)";

// Stage 0: 0 pass, 1 modulate, 2 add; stage 1: 0 pass, 1 modulate colour, 2 modulate both.
constexpr int kStage0Ops = 3, kStage1Ops = 3;
constexpr int kVariants = kStage0Ops * kStage1Ops * 2 * 2;

int VariantIndex(int stage0, int stage1, bool alphaTest, bool white)
{
    return ((stage0 * kStage1Ops + stage1) * 2 + (alphaTest ? 1 : 0)) * 2 + (white ? 1 : 0);
}

GLenum BlendFactor(int d3d)
{
    switch (d3d) {
    case D3D::kZero:
        return GL_ZERO;
    case D3D::kOne:
        return GL_ONE;
    case D3D::kSrcColor:
        return GL_SRC_COLOR;
    case D3D::kInvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3D::kSrcAlpha:
        return GL_SRC_ALPHA;
    case D3D::kInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3D::kDestAlpha:
        return GL_DST_ALPHA;
    case D3D::kInvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3D::kDestColor:
        return GL_DST_COLOR;
    case D3D::kInvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

GLuint Compile(GLenum type, const std::string& head, const char* body, std::string* error)
{
    GLuint shader = glCreateShader(type);
    const char* sources[] = {head.c_str(), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        *error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

struct Texture
{
    GLuint name = 0;
    int width = 0, height = 0;
    bool mipmaps = false;
    bool opaque = false; // every texel's alpha is 255 (a target's never counts as such)
};

bool AllOpaque(const DWORD* argb, size_t count)
{
    // No early exit: the loop vectorises, and a texture is read once per upload.
    DWORD all = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
        all &= argb[i];
    return (all >> 24) == 0xFF;
}

bool IsWhole(float v)
{
    return v == std::floor(v);
}

// Texel coordinates this close to whole numbers give bilinear weights far below the 8 bits
// of a filter's fraction.
bool NearWhole(float v)
{
    return std::fabs(v - std::round(v)) < 1e-3f;
}

// Whether every quad lies on whole pixels, axis-aligned, with one texel to a pixel in each
// direction (mirrored or not) from whole texel corners: each pixel centre then samples a
// texel centre, where linear filtering gives that texel alone, as point sampling does.
bool TexelsMapOneToOne(const hgeVertex* vertices, int quads, const float* view, int texWidth, int texHeight)
{
    if (view[0] != 1 || view[1] != 0 || view[3] != 0 || view[4] != 1 || !IsWhole(view[2]) || !IsWhole(view[5]))
        return false;
    for (int q = 0; q < quads; ++q) {
        const hgeVertex* v = vertices + q * 4;
        float u[4], t[4];
        for (int i = 0; i < 4; ++i) {
            if (!IsWhole(v[i].x) || !IsWhole(v[i].y))
                return false;
            u[i] = v[i].tx * float(texWidth);
            t[i] = v[i].ty * float(texHeight);
            if (!NearWhole(u[i]) || !NearWhole(t[i]))
                return false;
        }
        // v0-v1 and v3-v2 run along x, v1-v2 and v0-v3 along y, or the other way round.
        bool alongX = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
        bool alongY = v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y;
        if (!alongX && !alongY)
            return false;
        // Texture u follows screen x and v follows screen y alone, one to one.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                float dx = std::fabs(v[b].x - v[a].x), dy = std::fabs(v[b].y - v[a].y);
                float du = std::fabs(u[b] - u[a]), dv = std::fabs(t[b] - t[a]);
                if (std::fabs(du - dx) > 1e-3f || std::fabs(dv - dy) > 1e-3f)
                    return false;
            }
    }
    return true;
}

bool VerticesWhite(const hgeVertex* vertices, int count)
{
    for (int i = 0; i < count; ++i)
        if (vertices[i].col != 0xFFFFFFFFu)
            return false;
    return true;
}

bool VerticesOpaque(const hgeVertex* vertices, int count)
{
    for (int i = 0; i < count; ++i)
        if ((vertices[i].col >> 24) != 0xFF)
            return false;
    return true;
}

struct Target
{
    GLuint fbo = 0;
    HTEXTURE texture = 0;
};

struct Program
{
    GLuint name = 0;
    bool failed = false;
    GLint uViewX = -1, uViewY = -1, uTargetSize = -1, uFlipY = -1, uTex1Scale = -1, uTex1Offset = -1;
};
} // namespace

struct GlRenderDevice::Objects
{
    std::thread::id owner = std::this_thread::get_id();
    bool ready = false;
    int width = 0, height = 0;
    GLuint vertexShader = 0, vao = 0, vbo = 0, ibo = 0;
    int streamNext = 0; // the first vertex of the store the next draw may write
    Program programs[kVariants];
    GLuint fbo = 0, colour = 0;
    GLuint sampler0 = 0, sampler1 = 0;
    std::unordered_map<HTEXTURE, Texture> textures;
    std::unordered_map<HTARGET, Target> targets;
    int targetWidth = 0, targetHeight = 0;

    // Direct: the logical screen is the window's back buffer itself (same size, kept
    // across swaps), so nothing is copied to present it.
    bool directAllowed = false, direct = false;
    bool screenBound = true; // drawing goes to the logical screen, not a target

    void CheckThread() const { assert(owner == std::this_thread::get_id() && "GL is used on the main thread only"); }
    // The program of a variant, linked on first use; null when it does not build.
    const Program* GetProgram(int stage0, int stage1, bool alphaTest, bool white, std::string* error);
    bool DrawsToWindow() const { return direct && screenBound; }
    void BindScreen()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : fbo);
        // The window may have alpha bits: they stay 1, as the screen has none.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, direct ? GL_FALSE : GL_TRUE);
    }
};

const Program* GlRenderDevice::Objects::GetProgram(int stage0, int stage1, bool alphaTest, bool white,
                                                   std::string* error)
{
    Program& p = programs[VariantIndex(stage0, stage1, alphaTest, white)];
    if (p.name || p.failed)
        return p.name ? &p : nullptr;
    std::string head = "#version 330 core\n#define STAGE0 " + std::to_string(stage0) + "\n#define STAGE1 " +
                       std::to_string(stage1) + "\n#define ALPHA_TEST " + (alphaTest ? "1" : "0") + "\n#define WHITE " +
                       (white ? "1" : "0") + "\n";
    std::string ignored;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head, kFragmentShader, error ? error : &ignored);
    if (!fs) {
        p.failed = true;
        return nullptr;
    }
    p.name = glCreateProgram();
    glAttachShader(p.name, vertexShader);
    glAttachShader(p.name, fs);
    glLinkProgram(p.name);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &linked);
    if (!linked) {
        if (error)
            *error = "shader link failed";
        glDeleteProgram(p.name);
        p.name = 0;
        p.failed = true;
        return nullptr;
    }
    glUseProgram(p.name);
    glUniform1i(glGetUniformLocation(p.name, "uTex0"), 0);
    glUniform1i(glGetUniformLocation(p.name, "uTex1"), 1);
    p.uViewX = glGetUniformLocation(p.name, "uViewX");
    p.uViewY = glGetUniformLocation(p.name, "uViewY");
    p.uTargetSize = glGetUniformLocation(p.name, "uTargetSize");
    p.uFlipY = glGetUniformLocation(p.name, "uFlipY");
    p.uTex1Scale = glGetUniformLocation(p.name, "uTex1Scale");
    p.uTex1Offset = glGetUniformLocation(p.name, "uTex1Offset");
    return &p;
}

GlRenderDevice::GlRenderDevice() : m_gl(new Objects) {}

GlRenderDevice::~GlRenderDevice()
{
    Objects& g = *m_gl;
    if (!g.ready)
        return;
    g.CheckThread();
    for (auto& t : g.textures)
        glDeleteTextures(1, &t.second.name);
    for (auto& t : g.targets)
        glDeleteFramebuffers(1, &t.second.fbo);
    glDeleteSamplers(1, &g.sampler0);
    glDeleteSamplers(1, &g.sampler1);
    glDeleteFramebuffers(1, &g.fbo);
    glDeleteRenderbuffers(1, &g.colour);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    for (Program& p : g.programs)
        if (p.name)
            glDeleteProgram(p.name);
    glDeleteShader(g.vertexShader);
}

bool GlRenderDevice::Initiate(int width, int height, std::string* error)
{
    Objects& g = *m_gl;
    g.CheckThread();
    g.width = g.targetWidth = width;
    g.height = g.targetHeight = height;

    g.vertexShader = Compile(GL_VERTEX_SHADER, "#version 330 core\n", kVertexShader, error);
    // The variants of every sprite are built now, so a broken driver fails here and no frame
    // waits for a compile.
    if (!g.vertexShader || !g.GetProgram(1, 0, false, false, error) || !g.GetProgram(1, 0, false, true, error))
        return false;

    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, kStreamVertices * sizeof(hgeVertex), nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(hgeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(hgeVertex, x)));
    // 0xAARRGGBB words are B, G, R, A bytes in memory.
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(hgeVertex, col)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(hgeVertex, tx)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(hgeVertex, tx2)));

    std::vector<GLushort> indices(kMaxQuads * 6);
    for (int n = 0; n < kMaxQuads; ++n) {
        GLushort* i = &indices[size_t(n) * 6];
        GLushort b = GLushort(n * 4);
        i[0] = b;
        i[1] = GLushort(b + 1);
        i[2] = GLushort(b + 2);
        i[3] = GLushort(b + 2);
        i[4] = GLushort(b + 3);
        i[5] = b;
    }
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    // The screen has no alpha bits: destination alpha reads 1, as on X8R8G8B8.
    glGenRenderbuffers(1, &g.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, g.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "framebuffer incomplete";
        return false;
    }
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    glGenSamplers(1, &g.sampler0);
    glGenSamplers(1, &g.sampler1);
    // Stage 1: clamp in U and V, point filtering (the old device's defaults).
    glSamplerParameteri(g.sampler1, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(g.sampler1, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(g.sampler1, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(g.sampler1, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindSampler(0, g.sampler0);
    glBindSampler(1, g.sampler1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    g.ready = true;
    return true;
}

int GlRenderDevice::MaxSimultaneousTextures() const
{
    m_gl->CheckThread();
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    return units;
}

void GlRenderDevice::UploadTexture(HTEXTURE id, int width, int height, const DWORD* argb, bool mipmap)
{
    Objects& g = *m_gl;
    g.CheckThread();
    Texture& t = g.textures[id];
    if (!t.name)
        glGenTextures(1, &t.name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.name);
    if (t.width == width && t.height == height && t.mipmaps == mipmap)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, argb);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, argb);
    t.width = width;
    t.height = height;
    t.mipmaps = mipmap;
    t.opaque = AllOpaque(argb, size_t(width) * size_t(height));
    if (mipmap)
        glGenerateMipmap(GL_TEXTURE_2D);
    else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

void GlRenderDevice::DeleteTexture(HTEXTURE id)
{
    Objects& g = *m_gl;
    g.CheckThread();
    auto it = g.textures.find(id);
    if (it == g.textures.end())
        return;
    glDeleteTextures(1, &it->second.name);
    g.textures.erase(it);
}

bool GlRenderDevice::CreateTarget(HTARGET id, HTEXTURE texture, int width, int height)
{
    Objects& g = *m_gl;
    g.CheckThread();
    Texture& t = g.textures[texture];
    glGenTextures(1, &t.name);
    t.width = width;
    t.height = height;
    t.opaque = false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    Target target;
    target.texture = texture;
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    g.BindScreen();
    if (!complete) {
        glDeleteFramebuffers(1, &target.fbo);
        glDeleteTextures(1, &t.name);
        g.textures.erase(texture);
        return false;
    }
    g.targets[id] = target;
    return true;
}

void GlRenderDevice::DeleteTarget(HTARGET id)
{
    Objects& g = *m_gl;
    g.CheckThread();
    auto it = g.targets.find(id);
    if (it == g.targets.end())
        return;
    glDeleteFramebuffers(1, &it->second.fbo);
    DeleteTexture(it->second.texture);
    g.targets.erase(it);
}

void GlRenderDevice::SetRenderTarget(HTARGET id, int width, int height)
{
    Objects& g = *m_gl;
    g.CheckThread();
    auto it = id ? g.targets.find(id) : g.targets.end();
    g.screenBound = it == g.targets.end();
    if (g.screenBound)
        g.BindScreen();
    else {
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    g.targetWidth = width;
    g.targetHeight = height;
    glViewport(0, 0, width, height);
}

void GlRenderDevice::Clear(DWORD color)
{
    Objects& g = *m_gl;
    g.CheckThread();
    glDisable(GL_SCISSOR_TEST);
    bool window = g.DrawsToWindow();
    // The window's alpha, where it has one, reads 1 like the screen's missing alpha.
    if (window)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                 float(color & 0xFF) / 255.0f, window ? 1.0f : float(color >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (window)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GlRenderDevice::Draw(const D3DStateShadow& s, int primType, const hgeVertex* vertices, int primCount)
{
    Objects& g = *m_gl;
    g.CheckThread();
    if (primCount <= 0)
        return;
    int vertexCount = primType == HGEPRIM_QUADS ? primCount * 4 : primCount * primType;
    if (vertexCount > kMaxVertices)
        return;

    int stage0 = 0;
    auto tex0 = s.stage[0].texture ? g.textures.find(s.stage[0].texture) : g.textures.end();
    if (tex0 != g.textures.end() && s.stage[0].colorOp != D3D::kDisable)
        stage0 = s.stage[0].colorOp == D3D::kAdd ? 2 : 1;
    int stage1 = 0;
    auto tex1 = s.stage[1].texture ? g.textures.find(s.stage[1].texture) : g.textures.end();
    // A disabled stage 1, or one without a texture, passes the colour through.
    if (tex1 != g.textures.end() && s.stage[1].colorOp != D3D::kDisable)
        stage1 = s.stage[1].alphaOp == D3D::kModulate ? 2 : 1;
    // Blending by source alpha onto the destination (times one or inverse source alpha)
    // leaves every pixel as it was where the 8-bit alpha is 0, which is all the test rejects.
    bool alphaTest = s.alphaTestEnable && s.alphaRef >= 1 &&
                     !(s.alphaBlendEnable && s.srcBlend == D3D::kSrcAlpha &&
                       (s.destBlend == D3D::kInvSrcAlpha || s.destBlend == D3D::kOne));
    // Plain white vertices are opaque too: the blend below asks only when they are not.
    const bool white = VerticesWhite(vertices, vertexCount);
    const Program* program = g.GetProgram(stage0, stage1, alphaTest, white, nullptr);
    if (!program)
        return;

    glUseProgram(program->name);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Past the vertices of the draws before, so the driver need not wait for them: by the
    // time the store comes round again they were drawn long ago.
    if (g.streamNext + vertexCount > kStreamVertices)
        g.streamNext = 0;
    const int first = g.streamNext;
    g.streamNext += vertexCount;
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(first) * GLintptr(sizeof(hgeVertex)),
                    GLsizeiptr(vertexCount * sizeof(hgeVertex)), vertices);

    // Blending by source alpha and its inverse changes nothing where every fragment's alpha
    // is 1 (opaque textures under opaque vertex colours); unblended, a software rasteriser
    // need not read the destination.
    bool blend = s.alphaBlendEnable && !(s.srcBlend == D3D::kSrcAlpha && s.destBlend == D3D::kInvSrcAlpha &&
                                         (!stage0 || tex0->second.opaque) && (stage1 != 2 || tex1->second.opaque) &&
                                         (white || VerticesOpaque(vertices, vertexCount)));
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(s.srcBlend), BlendFactor(s.destBlend));
    } else
        glDisable(GL_BLEND);

    if (stage0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex0->second.name);
        GLint wrap = s.stage[0].addressU == D3D::kClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        GLint wrapV = s.stage[0].addressV == D3D::kClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        bool linearMag = s.stage[0].magFilter == D3D::kLinear, linearMin = s.stage[0].minFilter == D3D::kLinear;
        // Point sampling costs a software rasteriser far less than filtering, and gives the
        // same pixels where texels fall one to one on pixels (a background at its size).
        if ((linearMag || linearMin) && primType == HGEPRIM_QUADS &&
            TexelsMapOneToOne(vertices, primCount, s.view, tex0->second.width, tex0->second.height))
            linearMag = linearMin = false;
        GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        if (tex0->second.mipmaps && s.stage[0].mipFilter != D3D::kNone)
            minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        glSamplerParameteri(g.sampler0, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(g.sampler0, GL_TEXTURE_WRAP_T, wrapV);
        glSamplerParameteri(g.sampler0, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(g.sampler0, GL_TEXTURE_MIN_FILTER, minFilter);
    }
    if (stage1) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, tex1->second.name);
        glUniform2f(program->uTex1Scale, s.tex1Scale[0], s.tex1Scale[1]);
        glUniform2f(program->uTex1Offset, s.tex1Offset[0], s.tex1Offset[1]);
    }
    bool window = g.DrawsToWindow();
    glUniform3f(program->uViewX, s.view[0], s.view[1], s.view[2]);
    glUniform3f(program->uViewY, s.view[3], s.view[4], s.view[5]);
    glUniform2f(program->uTargetSize, float(g.targetWidth), float(g.targetHeight));
    glUniform1f(program->uFlipY, window ? -1.0f : 1.0f);

    glEnable(GL_SCISSOR_TEST);
    glScissor(s.clipX, window ? g.targetHeight - s.clipY - s.clipH : s.clipY, s.clipW, s.clipH);

    if (primType == HGEPRIM_QUADS) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glDrawElementsBaseVertex(GL_TRIANGLES, primCount * 6, GL_UNSIGNED_SHORT, nullptr, first);
    } else
        glDrawArrays(primType == HGEPRIM_LINES ? GL_LINES : GL_TRIANGLES, first, vertexCount);
}

void GlRenderDevice::ReadFrame(std::vector<DWORD>* pixels)
{
    Objects& g = *m_gl;
    g.CheckThread();
    pixels->resize(size_t(g.width) * g.height);
    GLint current = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.direct ? 0 : g.fbo);
    if (g.direct)
        glReadBuffer(GL_BACK);
    glReadPixels(0, 0, g.width, g.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(current));
    // The object's rows come logical top first; the window's bottom first.
    if (g.direct)
        for (int top = 0, bottom = g.height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels->begin() + ptrdiff_t(top) * g.width, pixels->begin() + ptrdiff_t(top + 1) * g.width,
                             pixels->begin() + ptrdiff_t(bottom) * g.width);
    for (DWORD& p : *pixels)
        p |= 0xFF000000u;
}

void GlRenderDevice::Submit()
{
    m_gl->CheckThread();
    glFlush();
}

void GlRenderDevice::WaitIdle()
{
    m_gl->CheckThread();
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!fence)
        return;
    // A second at most: a lost device must not hang the game.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    glDeleteSync(fence);
}

bool GlRenderDevice::ProbeDirect(const std::function<void()>& swap)
{
    Objects& g = *m_gl;
    g.CheckThread();
    GLint viewport[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Two frames of their own colours: the back buffer must still hold each after its swap,
    // or a frame asked for after its presentation could not be read back.
    bool kept = true;
    const float colours[2][3] = {{1, 0, 1}, {0, 1, 0}};
    const DWORD expected[2] = {0xFFFF00FFu, 0xFF00FF00u};
    for (int i = 0; i < 2 && kept; ++i) {
        glClearColor(colours[i][0], colours[i][1], colours[i][2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
        swap();
        DWORD pixel = 0;
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
        kept = (pixel | 0xFF000000u) == expected[i] && glGetError() == GL_NO_ERROR;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    g.directAllowed = kept;
    g.BindScreen();
    return kept;
}

void GlRenderDevice::SetDirect(bool direct)
{
    Objects& g = *m_gl;
    g.CheckThread();
    direct = direct && g.directAllowed;
    if (direct == g.direct)
        return;
    g.direct = direct;
    if (g.screenBound)
        g.BindScreen();
}

bool GlRenderDevice::IsDirect() const
{
    return m_gl->direct;
}

void GlRenderDevice::Present(int windowWidth, int windowHeight, float scale, float offsetX, float offsetY)
{
    Objects& g = *m_gl;
    g.CheckThread();
    if (g.direct)
        return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    int x0 = int(offsetX + 0.5f), x1 = int(offsetX + g.width * scale + 0.5f);
    int top = int(offsetY + 0.5f), bottom = int(offsetY + g.height * scale + 0.5f);
    // Bars only where the frame leaves some of the window uncovered.
    if (x0 > 0 || top > 0 || x1 < windowWidth || bottom < windowHeight) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    // Pixel for pixel when the window is the logical size: a plain copy, the same pixels.
    bool exact = x1 - x0 == g.width && bottom - top == g.height;
    // The window's row 0 is its bottom: flip while scaling.
    glBlitFramebuffer(0, 0, g.width, g.height, x0, windowHeight - top, x1, windowHeight - bottom, GL_COLOR_BUFFER_BIT,
                      exact ? GL_NEAREST : GL_LINEAR);
    g.BindScreen();
    glViewport(0, 0, g.targetWidth, g.targetHeight);
}
