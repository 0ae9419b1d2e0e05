#include "Kit/GL/GlRenderDevice.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cassert>
#include <thread>
#include <unordered_map>

namespace {
constexpr int kMaxVertices = 4000;
constexpr int kMaxQuads = 1000;

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform vec3 uViewX;
uniform vec3 uViewY;
uniform vec2 uTargetSize;
uniform vec2 uTex1Scale;
uniform vec2 uTex1Offset;
out vec4 vColor;
out vec2 vUv0;
out vec2 vUv1;
void main()
{
    vec2 p = vec2(dot(uViewX, vec3(aPos.xy, 1.0)), dot(uViewY, vec3(aPos.xy, 1.0)));
    // Row 0 of every framebuffer is the top of the logical screen.
    gl_Position = vec4(p / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
    vColor = aColor;
    vUv0 = aUv0;
    vUv1 = aUv1 * uTex1Scale + uTex1Offset;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUv0;
in vec2 vUv1;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform int uStage0;      // 0 pass, 1 modulate, 2 add
uniform int uStage1Color; // 0 pass, 1 modulate
uniform int uStage1Alpha; // 0 pass, 1 modulate
uniform int uAlphaTest;
out vec4 fragColor;
void main()
{
    vec4 c = vColor;
    if (uStage0 != 0)
    {
        vec4 t = texture(uTex0, vUv0);
        c.rgb = uStage0 == 2 ? min(t.rgb + c.rgb, vec3(1.0)) : t.rgb * c.rgb;
        c.a = t.a * c.a;
    }
    if (uStage1Color != 0)
    {
        vec4 t = texture(uTex1, vUv1);
        c.rgb *= t.rgb;
        if (uStage1Alpha != 0)
            c.a *= t.a;
    }
    // Alpha test: reference 1, greater or equal, on the 8-bit value.
    if (uAlphaTest != 0 && c.a * 255.0 < 0.5)
        discard;
    fragColor = c;
}
)";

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

GLuint Compile(GLenum type, const char* source, std::string* error)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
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
};

struct Target
{
    GLuint fbo = 0;
    HTEXTURE texture = 0;
};
} // namespace

struct GlRenderDevice::Objects
{
    std::thread::id owner = std::this_thread::get_id();
    bool ready = false;
    int width = 0, height = 0;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLuint fbo = 0, colour = 0;
    GLuint sampler0 = 0, sampler1 = 0;
    GLint uViewX = -1, uViewY = -1, uTargetSize = -1, uTex1Scale = -1, uTex1Offset = -1;
    GLint uStage0 = -1, uStage1Color = -1, uStage1Alpha = -1, uAlphaTest = -1;
    std::unordered_map<HTEXTURE, Texture> textures;
    std::unordered_map<HTARGET, Target> targets;
    int targetWidth = 0, targetHeight = 0;

    void CheckThread() const { assert(owner == std::this_thread::get_id() && "GL is used on the main thread only"); }
};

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
    glDeleteProgram(g.program);
}

bool GlRenderDevice::Initiate(int width, int height, std::string* error)
{
    Objects& g = *m_gl;
    g.CheckThread();
    g.width = g.targetWidth = width;
    g.height = g.targetHeight = height;

    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fs) {
        if (vs)
            glDeleteShader(vs);
        return false;
    }
    g.program = glCreateProgram();
    glAttachShader(g.program, vs);
    glAttachShader(g.program, fs);
    glLinkProgram(g.program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(g.program, GL_LINK_STATUS, &linked);
    if (!linked) {
        *error = "shader link failed";
        return false;
    }
    glUseProgram(g.program);
    glUniform1i(glGetUniformLocation(g.program, "uTex0"), 0);
    glUniform1i(glGetUniformLocation(g.program, "uTex1"), 1);
    g.uViewX = glGetUniformLocation(g.program, "uViewX");
    g.uViewY = glGetUniformLocation(g.program, "uViewY");
    g.uTargetSize = glGetUniformLocation(g.program, "uTargetSize");
    g.uTex1Scale = glGetUniformLocation(g.program, "uTex1Scale");
    g.uTex1Offset = glGetUniformLocation(g.program, "uTex1Offset");
    g.uStage0 = glGetUniformLocation(g.program, "uStage0");
    g.uStage1Color = glGetUniformLocation(g.program, "uStage1Color");
    g.uStage1Alpha = glGetUniformLocation(g.program, "uStage1Alpha");
    g.uAlphaTest = glGetUniformLocation(g.program, "uAlphaTest");

    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, kMaxVertices * sizeof(hgeVertex), nullptr, GL_STREAM_DRAW);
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
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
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
    glBindFramebuffer(GL_FRAMEBUFFER, it != g.targets.end() ? it->second.fbo : g.fbo);
    g.targetWidth = width;
    g.targetHeight = height;
    glViewport(0, 0, width, height);
}

void GlRenderDevice::Clear(DWORD color)
{
    m_gl->CheckThread();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                 float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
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
    glUseProgram(g.program);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Orphan the buffer so the driver need not wait for the previous draw.
    glBufferData(GL_ARRAY_BUFFER, kMaxVertices * sizeof(hgeVertex), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexCount * sizeof(hgeVertex)), vertices);

    if (s.alphaBlendEnable) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(s.srcBlend), BlendFactor(s.destBlend));
    } else
        glDisable(GL_BLEND);

    int stage0 = 0;
    auto tex0 = s.stage[0].texture ? g.textures.find(s.stage[0].texture) : g.textures.end();
    if (tex0 != g.textures.end() && s.stage[0].colorOp != D3D::kDisable) {
        stage0 = s.stage[0].colorOp == D3D::kAdd ? 2 : 1;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex0->second.name);
        GLint wrap = s.stage[0].addressU == D3D::kClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        GLint wrapV = s.stage[0].addressV == D3D::kClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        bool linearMag = s.stage[0].magFilter == D3D::kLinear, linearMin = s.stage[0].minFilter == D3D::kLinear;
        GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        if (tex0->second.mipmaps && s.stage[0].mipFilter != D3D::kNone)
            minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        glSamplerParameteri(g.sampler0, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(g.sampler0, GL_TEXTURE_WRAP_T, wrapV);
        glSamplerParameteri(g.sampler0, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(g.sampler0, GL_TEXTURE_MIN_FILTER, minFilter);
    }
    int stage1Color = 0, stage1Alpha = 0;
    auto tex1 = s.stage[1].texture ? g.textures.find(s.stage[1].texture) : g.textures.end();
    // A disabled stage 1, or one without a texture, passes the colour through.
    if (tex1 != g.textures.end() && s.stage[1].colorOp != D3D::kDisable) {
        stage1Color = 1;
        stage1Alpha = s.stage[1].alphaOp == D3D::kModulate ? 1 : 0;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, tex1->second.name);
    }
    glUniform1i(g.uStage0, stage0);
    glUniform1i(g.uStage1Color, stage1Color);
    glUniform1i(g.uStage1Alpha, stage1Alpha);
    glUniform1i(g.uAlphaTest, s.alphaTestEnable && s.alphaRef >= 1 ? 1 : 0);
    glUniform2f(g.uTex1Scale, s.tex1Scale[0], s.tex1Scale[1]);
    glUniform2f(g.uTex1Offset, s.tex1Offset[0], s.tex1Offset[1]);
    glUniform3f(g.uViewX, s.view[0], s.view[1], s.view[2]);
    glUniform3f(g.uViewY, s.view[3], s.view[4], s.view[5]);
    glUniform2f(g.uTargetSize, float(g.targetWidth), float(g.targetHeight));

    glEnable(GL_SCISSOR_TEST);
    glScissor(s.clipX, s.clipY, s.clipW, s.clipH);

    if (primType == HGEPRIM_QUADS) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glDrawElements(GL_TRIANGLES, primCount * 6, GL_UNSIGNED_SHORT, nullptr);
    } else
        glDrawArrays(primType == HGEPRIM_LINES ? GL_LINES : GL_TRIANGLES, 0, vertexCount);
}

void GlRenderDevice::ReadFrame(std::vector<DWORD>* pixels)
{
    Objects& g = *m_gl;
    g.CheckThread();
    pixels->resize(size_t(g.width) * g.height);
    GLint current = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    // Rows come bottom-of-GL first, which is the logical top.
    glReadPixels(0, 0, g.width, g.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(current));
}

void GlRenderDevice::Present(int windowWidth, int windowHeight, float scale, float offsetX, float offsetY)
{
    Objects& g = *m_gl;
    g.CheckThread();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    int x0 = int(offsetX + 0.5f), x1 = int(offsetX + g.width * scale + 0.5f);
    int top = int(offsetY + 0.5f), bottom = int(offsetY + g.height * scale + 0.5f);
    // The window's row 0 is its bottom: flip while scaling.
    glBlitFramebuffer(0, 0, g.width, g.height, x0, windowHeight - top, x1, windowHeight - bottom, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(0, 0, g.targetWidth, g.targetHeight);
}
