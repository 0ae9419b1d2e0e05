/*
 * Collects 2D lines, triples and quads in one vertex array and hands each run of equal state to an
 * IRenderDevice as a single draw. Gfx_BeginScene opens the array, the render calls append to it,
 * and RenderBatch flushes it whenever type, texture, blend, clip or transform is about to change,
 * the array is full, or the scene ends. The pending vertices are drawn with the state held in the
 * shadow, so a flush must come before any change to that state. Textures live as pixel copies in
 * memory and reach the device when a draw first needs them, which lets another thread create, load
 * or free them under the texture mutex. Device calls stay on the thread that ran
 * InitiateWithDevice.
 */
#include "Kit/GL/Graphics.h"

#include "Kit/BmpEncoder.h"
#include "Kit/DataFault.h"
#include "Kit/GL/GlRenderDevice.h"
#include "Kit/GL/ImageDecoder.h"
#include "Kit/TextureLimits.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {
constexpr int kVertexCount = 4000;
// Each cap is kVertexCount divided by the vertices of one primitive, rounded down: 4000 / 4 = 1000
// quads, 4000 / 3 = 1333 triples (3999 vertices used), 4000 / 2 = 2000 lines. Change them together
// with kVertexCount, since the render calls rely on them to stay inside the array.
constexpr int kMaxQuads = 1000;
constexpr int kMaxTriples = 1333;
constexpr int kMaxLines = 2000;
constexpr int kMaxTextureSide = kKitMaxTextureSide;

// The lowest factor flagged from firstFlag up (factor n by firstFlag << (n - 1)), else fallback.
int FlaggedFactor(int blend, int firstFlag, int fallback)
{
    // With firstFlag 0x10 the ten flags run from 0x10 to 0x2000, with 0x4000 from 0x4000 to
    // 0x800000, so the source and destination ranges don't overlap. A blend value with 0x40 set
    // gives 3 for the source: 0x10 << 2 is 0x40.
    for (int n = 1; n <= 10; ++n)
        if (blend & (firstFlag << (n - 1)))
            return n;
    return fallback;
}

// The memory side of a texture. The device copy is current only while uploaded is set and dirty is
// clear; a new entry starts the other way round, so its first draw uploads it.
struct TextureEntry
{
    int width = 0, height = 0;
    std::vector<DWORD> pixels; // the A8R8G8B8 copy; empty for a target's texture
    // Marks pixels that exist only on the device: such an entry is never uploaded or locked, and
    // Texture_Free leaves it alone.
    bool target = false;
    bool mipmap = false;
    bool uploaded = false;
    bool dirty = true;
    bool locked = false;
    // Remembered from Texture_Lock so that Texture_Unlock knows whether the pixels may have
    // changed.
    bool lockReadOnly = true;
};

// Ties a render target to the texture handle its image is drawn with; Target_Free removes both.
struct TargetEntry
{
    int width = 0, height = 0;
    HTEXTURE texture = 0;
};

} // namespace

struct Graphics::State
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<IRenderDevice> device;
    GlRenderDevice* glDevice = nullptr; // the device, when it draws into the window
    // Worked out on a resize, but passed to the device only when a scene on the screen begins.
    bool directWanted = false;
    GraphicsSettings settings;
    std::thread::id mainThread;
    Letterbox letterbox;
    int drawableWidth = 0; // pixels the window shows
    int drawableHeight = 0;

    // Textures: shared with the preloader's worker.
    mutable std::mutex textureMutex;
    std::unordered_map<HTEXTURE, TextureEntry> textures;
    std::vector<HTEXTURE> pendingDeletes;
    // One counter numbers both textures and targets, and it is atomic because handles are taken
    // outside the mutex. It starts at 1, as 0 means no texture, or the screen when used as a
    // target.
    std::atomic<DWORD> nextHandle{1};

    std::unordered_map<HTARGET, TargetEntry> targets;
    HTARGET currentTarget = 0;

    // Batch (the old locked vertex buffer): vertArray is null outside a scene.
    std::vector<hgeVertex> vertices = std::vector<hgeVertex>(kVertexCount);
    hgeVertex* vertArray = nullptr;
    // Counts primitives, not vertices. The value of a primitive type is also its vertex count, so
    // the first free vertex is nPrim * curPrimType: after 3 quads it is 12.
    int nPrim = 0;
    int curPrimType = HGEPRIM_QUADS;
    int curBlendMode = BLEND_DEFAULT;
    // While this is false, curBlendMode says nothing about the shadow, so the render calls test
    // both before they trust a match.
    bool hasBlendMode = false;
    // These two mirror the textures in shadow.stage and are what new primitives are compared with.
    // SetTexture doesn't update them, so each caller must.
    HTEXTURE curTexture = 0;
    HTEXTURE curTexture2 = 0;

    D3DStateShadow shadow;
    std::vector<DWORD> frame;
    bool frameStale = false; // a scene ended since the frame was read

    Stats stats;

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }
    // The screen has no entry in targets, so a currentTarget of 0 gives the logical screen size.
    int TargetWidth() const
    {
        auto it = targets.find(currentTarget);
        return it != targets.end() ? it->second.width : settings.screenWidth;
    }
    int TargetHeight() const
    {
        auto it = targets.find(currentTarget);
        return it != targets.end() ? it->second.height : settings.screenHeight;
    }
    // Reads currentTarget through the size helpers, so the new target must be set first.
    void FullClip()
    {
        shadow.clipX = shadow.clipY = 0;
        shadow.clipW = TargetWidth();
        shadow.clipH = TargetHeight();
    }
    void ResetView()
    {
        // Two rows of three: x' = m0 * x + m1 * y + m2 and y' = m3 * x + m4 * y + m5.
        const float identity[6] = {1, 0, 0, 0, 1, 0};
        std::memcpy(shadow.view, identity, sizeof identity);
    }

    void SetTexture(int stage, HTEXTURE tex) { shadow.stage[stage].texture = tex; }

    void ApplyBlendMode(int blend)
    {
        if (blend & BLEND_CUSTOM) {
            // Depth writes and the stage-0 colour operation stay as they are, yet the
            // custom value becomes current: the next plain value compares its bits with it.
            shadow.srcBlend = FlaggedFactor(blend, 0x10, D3D::kSrcAlpha);
            shadow.destBlend = FlaggedFactor(blend, 0x4000, D3D::kInvSrcAlpha);
            shadow.stage[1].colorOp = D3D::kModulate;
        } else {
            // The first value after set-up applies all of its bits.
            bool all = !hasBlendMode;
            // Written without comparing bits, so a source factor chosen by an earlier custom value
            // doesn't carry over into a plain mode.
            shadow.srcBlend = D3D::kSrcAlpha;
            if (all || ((blend & BLEND_ALPHABLEND) != (curBlendMode & BLEND_ALPHABLEND)))
                shadow.destBlend = (blend & BLEND_ALPHABLEND) ? D3D::kInvSrcAlpha : D3D::kOne;
            if (all || ((blend & BLEND_ZWRITE) != (curBlendMode & BLEND_ZWRITE)))
                shadow.zWriteEnable = (blend & BLEND_ZWRITE) != 0;
            if (all || ((blend & BLEND_COLORADD) != (curBlendMode & BLEND_COLORADD)))
                shadow.stage[0].colorOp = (blend & BLEND_COLORADD) ? D3D::kAdd : D3D::kModulate;
            shadow.stage[1].colorOp = D3D::kModulate;
            shadow.stage[1].alphaOp = D3D::kModulate;
        }
        curBlendMode = blend;
        hasBlendMode = true;
    }

    void ApplyFilter()
    {
        int filter = settings.textureFilter ? D3D::kLinear : D3D::kPoint;
        shadow.stage[0].magFilter = filter;
        shadow.stage[0].minFilter = filter;
    }
    void ApplyClamp()
    {
        int address = settings.textureClamp ? D3D::kClamp : D3D::kWrap;
        shadow.stage[0].addressU = address;
        shadow.stage[0].addressV = address;
    }

    // The per-device state: render states, both stages, no primitives, nothing bound.
    void InitLost()
    {
        // Starts from default values, so every field not set below is reset as well. Settings must
        // already be stored, because filter, clamp, depth writes and the clip size are read from
        // them.
        shadow = D3DStateShadow();
        shadow.alphaBlendEnable = true;
        shadow.srcBlend = D3D::kSrcAlpha;
        shadow.destBlend = D3D::kInvSrcAlpha;
        shadow.alphaTestEnable = true;
        shadow.alphaRef = 1;
        shadow.zWriteEnable = settings.zbuffer;
        shadow.stage[0].colorOp = D3D::kModulate;
        shadow.stage[0].alphaOp = D3D::kModulate;
        shadow.stage[0].mipFilter = D3D::kPoint;
        ApplyFilter();
        ApplyClamp();
        shadow.stage[1].addressU = D3D::kClamp;
        shadow.stage[1].addressV = D3D::kClamp;
        nPrim = 0;
        curPrimType = HGEPRIM_QUADS;
        // Makes the first primitive apply its whole blend value even if it equals BLEND_DEFAULT.
        hasBlendMode = false;
        curBlendMode = BLEND_DEFAULT;
        curTexture = curTexture2 = 0;
        currentTarget = 0;
        FullClip();
    }

    // Swaps the queue out under the lock and calls the device after releasing it, so another
    // thread can go on queueing meanwhile. Must run on the device's thread.
    void DrainDeletes()
    {
        std::vector<HTEXTURE> deletes;
        {
            std::lock_guard<std::mutex> lock(textureMutex);
            deletes.swap(pendingDeletes);
        }
        for (HTEXTURE t : deletes)
            device->DeleteTexture(t);
    }

    // Uploads the copy of a bound texture the first time and after a write.
    void Prepare(HTEXTURE tex)
    {
        if (!tex)
            return;
        // Held through the upload: another thread could otherwise erase the entry while its pixels
        // are being read.
        std::lock_guard<std::mutex> lock(textureMutex);
        auto it = textures.find(tex);
        // A handle that was freed while still bound is no longer found and is skipped. Targets are
        // skipped because their pixel vector is empty.
        if (it == textures.end() || it->second.target || (it->second.uploaded && !it->second.dirty))
            return;
        TextureEntry& e = it->second;
        device->UploadTexture(tex, e.width, e.height, e.pixels.data(), e.mipmap);
        e.uploaded = true;
        e.dirty = false;
    }

    // Draws the pending primitives; the vertex array stays open unless the scene ends.
    void RenderBatch(bool endScene)
    {
        if (vertArray) {
            // Counts each flush in an open scene, even an empty one, while draws counts only those
            // that had primitives.
            ++stats.flushes;
            if (nPrim) {
                DrainDeletes();
                Prepare(shadow.stage[0].texture);
                Prepare(shadow.stage[1].texture);
                device->Draw(shadow, curPrimType, vertices.data(), nPrim);
                ++stats.draws;
                // A batch cut at its cap means more of the scene follows: the device works
                // on this part meanwhile (a software rasteriser otherwise waits for the end).
                if (nPrim >= kVertexCount / curPrimType)
                    device->Submit();
            }
            // The array is refilled from its start, so any pointer or index worked out before a
            // flush is out of date after it.
            nPrim = 0;
            if (endScene)
                vertArray = nullptr;
        }
    }

    int TextureWidth(HTEXTURE tex) const
    {
        // An unknown or freed handle gives 0, as does handle 0.
        std::lock_guard<std::mutex> lock(textureMutex);
        auto it = textures.find(tex);
        return it != textures.end() ? it->second.width : 0;
    }
    int TextureHeight(HTEXTURE tex) const
    {
        std::lock_guard<std::mutex> lock(textureMutex);
        auto it = textures.find(tex);
        return it != textures.end() ? it->second.height : 0;
    }
};

Graphics::Graphics(GraphicsServices services) : m_state(new State), m_services(std::move(services)) {}

Graphics::~Graphics()
{
    Shutdown();
}

// Creates the GL context first, since the device needs a current one, then shares the rest of the
// set-up with InitiateWithDevice. A second call while a device exists changes nothing and returns
// true, even with other settings.
bool Graphics::Initiate(SDL_Window* window, const GraphicsSettings& settings)
{
    State& s = *m_state;
    if (s.device)
        return true;
    s.context = SDL_GL_CreateContext(window);
    if (!s.context) {
        if (m_services.log)
            m_services.log(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
        if (m_services.postError)
            m_services.postError("Can't create D3D device");
        return false;
    }
    SDL_GL_MakeCurrent(window, s.context);
    s.window = window;
    // The raw pointer is kept beside the owning one for the calls IRenderDevice lacks. It may be
    // used only after success: on failure the device is destroyed inside the condition, before the
    // context is deleted below.
    auto* gl = new GlRenderDevice;
    if (!InitiateWithDevice(std::unique_ptr<IRenderDevice>(gl), settings)) {
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
        s.window = nullptr;
        return false;
    }
    s.glDevice = gl;
    // Swaps the window's buffers while it tests them, so it runs before the first scene.
    // OnWindowResized then replaces the provisional letterbox with one for the real drawable size.
    gl->ProbeDirect([window] { SDL_GL_SwapWindow(window); });
    OnWindowResized();
    return true;
}

// Takes ownership of the device and destroys it on failure. Without a window, scenes are drawn and
// can be read back, but Gfx_EndScene neither presents nor swaps.
bool Graphics::InitiateWithDevice(std::unique_ptr<IRenderDevice> device, const GraphicsSettings& settings)
{
    State& s = *m_state;
    // Texture_Free compares with this thread to decide whether it may call the device itself.
    s.mainThread = std::this_thread::get_id();
    s.settings = settings;
    std::string error;
    if (!device->Initiate(settings.screenWidth, settings.screenHeight, &error)) {
        if (m_services.log)
            m_services.log("Graphics: " + error);
        if (m_services.postError)
            m_services.postError("Can't create D3D device");
        return false;
    }
    int units = device->MaxSimultaneousTextures();
    if (m_services.log)
        m_services.log("MaxSimultaneousTextures: " + std::to_string(units));
    // Quads can carry two textures that are drawn in one pass, so a single unit isn't enough.
    if (units < 2) {
        if (m_services.postError)
            m_services.postError("Single pass multitexturing not supported");
        return false;
    }
    s.device = std::move(device);
    s.letterbox =
        Letterbox::Fit(settings.screenWidth, settings.screenHeight, settings.screenWidth, settings.screenHeight);
    // Needs s.settings, stored above, for the clip size and the filter and clamp modes.
    s.InitLost();
    return true;
}

// Does nothing without a device, so a second call, such as the destructor's after an explicit one,
// is harmless. The handle counter isn't reset, so handles from before don't come back for new
// textures after another Initiate.
void Graphics::Shutdown()
{
    State& s = *m_state;
    if (!s.device)
        return;
    s.vertArray = nullptr;
    s.glDevice = nullptr;
    // The device goes before the context, because its GL objects can be released only while that
    // context exists.
    s.device.reset();
    {
        std::lock_guard<std::mutex> lock(s.textureMutex);
        s.textures.clear();
        s.pendingDeletes.clear();
    }
    s.targets.clear();
    s.frame.clear();
    s.frameStale = false;
    if (s.context) {
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    s.window = nullptr;
}

bool Graphics::IsReady() const
{
    return m_state->device != nullptr;
}

bool Graphics::IsBatchOpen() const
{
    return m_state->vertArray != nullptr;
}

void Graphics::SetTextureClamp(bool clamp)
{
    State& s = *m_state;
    // Stored even without a device; InitLost applies it when one is set up.
    s.settings.textureClamp = clamp;
    if (!s.device)
        return;
    // Primitives already in the array were given under the old mode, so they are drawn before it
    // changes.
    s.RenderBatch(false);
    s.ApplyClamp();
}

void Graphics::SetTextureFilter(bool filter)
{
    State& s = *m_state;
    s.settings.textureFilter = filter;
    if (!s.device)
        return;
    s.RenderBatch(false);
    s.ApplyFilter();
}

void Graphics::SetZBuffer(bool zbuffer)
{
    // Depth is never tested: z orders only through the entity manager.
    m_state->settings.zbuffer = zbuffer;
}

void Graphics::OnWindowResized()
{
    State& s = *m_state;
    if (!s.window)
        return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    OnWindowResized(w, h);
}

void Graphics::OnWindowResized(int w, int h)
{
    State& s = *m_state;
    // An empty size is ignored, so the last usable letterbox and drawable size stay in force.
    if (!s.window || w <= 0 || h <= 0)
        return;
    s.drawableWidth = w;
    s.drawableHeight = h;
    s.letterbox = Letterbox::Fit(w, h, s.settings.screenWidth, s.settings.screenHeight);
    // A window of the logical size shows the logical screen pixel for pixel: drawn into it
    // directly, nothing is copied. Switched as the next scene on the screen begins.
    s.directWanted = w == s.settings.screenWidth && h == s.settings.screenHeight;
}

Letterbox Graphics::GetLetterbox() const
{
    return m_state->letterbox;
}

bool Graphics::DrawsIntoWindow() const
{
    return m_state->glDevice && m_state->glDevice->IsDirect();
}

// Opens the vertex array for one scene; a target of 0 means the screen. Fails without a device,
// inside an open scene, or for an unknown target, and then leaves the current target as it was.
bool Graphics::Gfx_BeginScene(HTARGET target)
{
    State& s = *m_state;
    if (!s.device)
        return false;
    if (s.vertArray) {
        if (m_services.postError)
            m_services.postError("Gfx_BeginScene: Scene is already being rendered");
        return false;
    }
    if (target && !s.targets.count(target))
        return false;
    if (!target && s.glDevice)
        s.glDevice->SetDirect(s.directWanted);
    // Scenes that follow each other on the same target keep its clipping and transform; only a
    // change of target resets them.
    if (target != s.currentTarget) {
        // Set before the calls below, which look up the size of the current target.
        s.currentTarget = target;
        s.device->SetRenderTarget(target, s.TargetWidth(), s.TargetHeight());
        // A new target starts with the whole of it and no transform.
        s.FullClip();
        s.ResetView();
    }
    s.DrainDeletes();
    s.vertArray = s.vertices.data();
    return true;
}

void Graphics::Gfx_EndScene()
{
    State& s = *m_state;
    if (!s.device || !s.vertArray)
        return;
    // Draws what is left and closes the array, so render calls do nothing until the next
    // Gfx_BeginScene.
    s.RenderBatch(true);
    // The read-lock of the screen surface after every scene waits for the device; the pixels
    // are read only when someone asks for them.
    s.device->WaitIdle();
    s.frameStale = true;
    // A scene drawn into a target isn't shown; its image reaches the window only when its texture
    // is drawn in a scene on the screen.
    if (!s.currentTarget) {
        if (s.window) {
            // The size the window really shows, which SDL may not know.
            s.device->Present(s.drawableWidth, s.drawableHeight, s.letterbox.scale, s.letterbox.offsetX,
                              s.letterbox.offsetY);
            SDL_GL_SwapWindow(s.window);
        }
    }
}

void Graphics::Gfx_Clear(DWORD color)
{
    State& s = *m_state;
    if (!s.device)
        return;
    // Primitives given before the clear are drawn before it, so nothing is reordered.
    s.RenderBatch(false);
    // Also works between scenes, where the flush above does nothing, and then clears the target of
    // the last scene.
    s.device->Clear(color);
}

void Graphics::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z)
{
    State& s = *m_state;
    if (!s.vertArray)
        return;
    // Lines are untextured and use the default blend, so any other pending state ends the batch.
    // At nPrim 2000 the array is full, and the flush brings the next line back to vertex 0.
    if (s.curPrimType != HGEPRIM_LINES || s.nPrim >= kMaxLines || s.curTexture || s.curTexture2 || !s.hasBlendMode ||
        s.curBlendMode != BLEND_DEFAULT) {
        s.RenderBatch(false);
        // Changed only after the flush, which still needs the old type to draw the pending
        // vertices.
        s.curPrimType = HGEPRIM_LINES;
        if (!s.hasBlendMode || s.curBlendMode != BLEND_DEFAULT)
            s.ApplyBlendMode(BLEND_DEFAULT);
        if (s.curTexture) {
            s.SetTexture(0, 0);
            s.curTexture = 0;
        }
        if (s.curTexture2) {
            s.SetTexture(1, 0);
            s.curTexture2 = 0;
        }
    }
    // Taken after the possible flush, because that resets nPrim.
    hgeVertex* v = &s.vertArray[s.nPrim * HGEPRIM_LINES];
    v[0] = hgeVertex{x1, y1, z, color, 0, 0, 0, 0};
    v[1] = hgeVertex{x2, y2, z, color, 0, 0, 0, 0};
    s.nPrim++;
}

// Appends one triangle, flushing first if the type, texture or blend differs or 1333 are pending.
// The vertices are copied, so the caller may reuse the triple at once.
void Graphics::Gfx_RenderTriple(const hgeTriple* triple)
{
    State& s = *m_state;
    if (!s.vertArray || !triple)
        return;
    if (s.curPrimType != HGEPRIM_TRIPLES || s.nPrim >= kMaxTriples || s.curTexture != triple->tex || !s.hasBlendMode ||
        s.curBlendMode != triple->blend) {
        s.RenderBatch(false);
        s.curPrimType = HGEPRIM_TRIPLES;
        if (!s.hasBlendMode || s.curBlendMode != triple->blend)
            s.ApplyBlendMode(triple->blend);
        if (triple->tex != s.curTexture) {
            s.SetTexture(0, triple->tex);
            s.curTexture = triple->tex;
        }
        s.SetTexture(1, 0);
        s.curTexture2 = 0;
    }
    std::memcpy(&s.vertArray[s.nPrim * HGEPRIM_TRIPLES], triple->v, sizeof(hgeVertex) * HGEPRIM_TRIPLES);
    s.nPrim++;
}

// Works like Gfx_RenderTriple, with a second texture as part of the state that must match. That
// texture's scale and offset aren't compared, so quads that differ only in them share a batch.
void Graphics::Gfx_RenderQuad(const hgeQuad* quad)
{
    State& s = *m_state;
    if (!s.vertArray || !quad)
        return;
    if (s.curPrimType != HGEPRIM_QUADS || s.nPrim >= kMaxQuads || s.curTexture != quad->tex ||
        s.curTexture2 != quad->tex2 || !s.hasBlendMode || s.curBlendMode != quad->blend) {
        s.RenderBatch(false);
        s.curPrimType = HGEPRIM_QUADS;
        if (!s.hasBlendMode || s.curBlendMode != quad->blend)
            s.ApplyBlendMode(quad->blend);
        if (quad->tex != s.curTexture) {
            s.SetTexture(0, quad->tex);
            s.curTexture = quad->tex;
        }
        if (quad->tex2 != s.curTexture2) {
            s.SetTexture(1, quad->tex2);
            s.curTexture2 = quad->tex2;
        }
    }
    if (quad->tex2) {
        // Set per quad: a batch draws with the matrix of its last quad.
        float w1 = float(s.TextureWidth(quad->tex)), h1 = float(s.TextureHeight(quad->tex));
        float w2 = float(s.TextureWidth(quad->tex2)), h2 = float(s.TextureHeight(quad->tex2));
        // Texels of the first texture across the quad, divided by texels of the second, then by
        // the quad's own scale. With tex 256 wide and tx from 0 to 0.5 that is 128; with tex2 64
        // wide and tx2 from 0 to 1 it is 64; so sx is 2 at scale 1 and 1 at scale 2. Width is read
        // between corners 0 and 1, height between corners 1 and 2.
        float sx = w1 * (quad->v[1].tx - quad->v[0].tx) / (w2 * (quad->v[1].tx2 - quad->v[0].tx2)) / quad->tex2ScaleX;
        float sy = h1 * (quad->v[2].ty - quad->v[1].ty) / (h2 * (quad->v[2].ty2 - quad->v[1].ty2)) / quad->tex2ScaleY;
        s.shadow.tex1Scale[0] = sx;
        s.shadow.tex1Scale[1] = sy;
        // With both offsets zero a plain 0 is stored, not the -0.0 that negation would give.
        bool offset = quad->tex2OffsetX != 0.0f || quad->tex2OffsetY != 0.0f;
        s.shadow.tex1Offset[0] = offset ? -quad->tex2OffsetX : 0.0f;
        s.shadow.tex1Offset[1] = offset ? -quad->tex2OffsetY : 0.0f;
    }
    std::memcpy(&s.vertArray[s.nPrim * HGEPRIM_QUADS], quad->v, sizeof(hgeVertex) * HGEPRIM_QUADS);
    s.nPrim++;
}

// Lets the caller write vertices straight into the array. It flushes even if the state is
// unchanged, so the returned pointer is the start of an empty batch. Nothing written counts until
// Gfx_FinishBatch gives the number of primitives, and another render call before that would write
// over the same vertices.
hgeVertex* Graphics::Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim)
{
    State& s = *m_state;
    // An unknown primitive type would divide by zero or overrun the buffer.
    if (!s.vertArray || (prim_type != HGEPRIM_LINES && prim_type != HGEPRIM_TRIPLES && prim_type != HGEPRIM_QUADS))
        return nullptr;
    s.RenderBatch(false);
    s.curPrimType = prim_type;
    if (!s.hasBlendMode || s.curBlendMode != blend)
        s.ApplyBlendMode(blend);
    if (tex != s.curTexture) {
        s.SetTexture(0, tex);
        s.curTexture = tex;
    }
    if (tex2 != s.curTexture2) {
        s.SetTexture(1, tex2);
        s.curTexture2 = tex2;
    }
    // The caller's limit in primitives, not vertices: 1000 quads, 1333 triples or 2000 lines.
    if (max_prim)
        *max_prim = kVertexCount / prim_type;
    return s.vertArray;
}

// Only records the count; the draw comes with the next flush, and primitives of the same state may
// still be appended. For quads, 1500 is cut to 1000 and a negative count becomes 0.
void Graphics::Gfx_FinishBatch(int nprim)
{
    State& s = *m_state;
    if (!s.vertArray)
        return;
    // A count beyond the buffer would make the draw read past it.
    int max = kVertexCount / s.curPrimType;
    s.nPrim = nprim < 0 ? 0 : (nprim > max ? max : nprim);
}

void Graphics::Gfx_SetClipping(int x, int y, int w, int h)
{
    State& s = *m_state;
    if (!s.device)
        return;
    int width = s.TargetWidth(), height = s.TargetHeight();
    // The pending primitives belong to the old rectangle, so they are drawn before it changes.
    s.RenderBatch(false);
    // Four zeros mean the whole target, not an empty rectangle.
    if (!x && !y && !w && !h) {
        s.FullClip();
        return;
    }
    // Cutting off the part left of the target keeps the right edge in place: x = -10, w = 100
    // becomes x = 0, w = 90.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    // Done before the width is cut, so width - x can't go negative. On an 800 wide target, x =
    // 780, w = 50 gives w = 20, and x = 900 gives x = 800, w = 0.
    if (x > width)
        x = width;
    if (y > height)
        y = height;
    if (x + w > width)
        w = width - x;
    if (y + h > height)
        h = height - y;
    s.shadow.clipX = x;
    s.shadow.clipY = y;
    // A rectangle wholly left of or above the target has a negative size by now and becomes empty.
    s.shadow.clipW = w < 0 ? 0 : w;
    s.shadow.clipH = h < 0 ? 0 : h;
}

void Graphics::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    State& s = *m_state;
    if (!s.device)
        return;
    s.RenderBatch(false);
    // A vertical scale of 0 asks for the identity, whatever the other arguments are.
    if (vscale == 0.0f) {
        s.ResetView();
        return;
    }
    // Move the centre to the origin, scale, rotate (x cos - y sin, x sin + y cos, the same
    // turn as hgeSprite::RenderEx), then move it to (x + dx, y + dy).
    float c = std::cos(rot), sn = std::sin(rot);
    float* m = s.shadow.view;
    // The centre (x, y) stays fixed when dx and dy are 0. With centre (400, 300), no rotation and
    // both scales 2, m[2] is -800 + 400 = -400 and m[5] is -600 + 300 = -300, so the point (400,
    // 300) maps to 800 - 400 and 600 - 300, itself again.
    m[0] = hscale * c;
    m[1] = -vscale * sn;
    m[2] = -x * hscale * c + y * vscale * sn + x + dx;
    m[3] = hscale * sn;
    m[4] = vscale * c;
    m[5] = -x * hscale * sn - y * vscale * c + y + dy;
}

HTARGET Graphics::Target_Create(int width, int height, bool zbuffer)
{
    (void)zbuffer; // no depth buffers: nothing tests depth
    State& s = *m_state;
    if (!s.device || width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        if (m_services.postError)
            m_services.postError("Can't create render target texture");
        return 0;
    }
    // Two handles, one to render into and one to draw the result with. If the device refuses,
    // neither is registered.
    HTARGET id = s.nextHandle++;
    HTEXTURE tex = s.nextHandle++;
    if (!s.device->CreateTarget(id, tex, width, height)) {
        if (m_services.postError)
            m_services.postError("Can't create render target texture");
        return 0;
    }
    TextureEntry entry;
    entry.width = width;
    entry.height = height;
    // Together these flags keep Prepare from uploading the entry, which has no pixels in memory.
    entry.target = true;
    entry.uploaded = true;
    entry.dirty = false;
    {
        std::lock_guard<std::mutex> lock(s.textureMutex);
        s.textures[tex] = std::move(entry);
    }
    s.targets[id] = TargetEntry{width, height, tex};
    return id;
}

void Graphics::Target_Free(HTARGET target)
{
    State& s = *m_state;
    auto it = s.targets.find(target);
    if (it == s.targets.end() || !s.device)
        return;
    s.device->DeleteTarget(target);
    {
        std::lock_guard<std::mutex> lock(s.textureMutex);
        s.textures.erase(it->second.texture);
    }
    // Erased last, because the texture handle above is read through this iterator.
    s.targets.erase(it);
}

HTEXTURE Graphics::Target_GetTexture(HTARGET target)
{
    auto it = m_state->targets.find(target);
    return it != m_state->targets.end() ? it->second.texture : 0;
}

// Touches only memory, so it works without a device and off the main thread; the upload waits for
// the first draw.
HTEXTURE Graphics::Texture_Create(int width, int height)
{
    State& s = *m_state;
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        if (m_services.postError)
            m_services.postError("Can't create texture");
        return 0;
    }
    TextureEntry entry;
    entry.width = width;
    entry.height = height;
    // Starts as transparent black. One side is widened to size_t first, so the product isn't
    // computed as an int.
    entry.pixels.assign(size_t(width) * height, 0);
    HTEXTURE id = s.nextHandle++;
    // Locked only for the insertion, so filling the pixels doesn't hold up a draw on another
    // thread.
    std::lock_guard<std::mutex> lock(s.textureMutex);
    s.textures[id] = std::move(entry);
    return id;
}

// A size of 0 means filename names a resource to load; any other size means filename points at
// that many bytes of image data. The image is decoded on the calling thread, and the device sees
// it at the first draw.
HTEXTURE Graphics::Texture_Load(const char* filename, DWORD size, bool bMipmap)
{
    State& s = *m_state;
    if (!filename)
        return 0;
    const void* data = filename;
    DWORD dataSize = size;
    void* loaded = nullptr;
    if (!size) {
        if (!m_services.loadResource)
            return 0;
        loaded = m_services.loadResource(filename, &dataSize);
        if (!loaded)
            return 0;
        data = loaded;
    }
    DecodedImage image;
    // hr2 matters only when the first attempt fails; one successful attempt is enough.
    int hr1, hr2 = ImageDecoder::kOk;
    // DDS data is tried in its declared format first; everything else as A8R8G8B8 first.
    bool dds = ImageDecoder::IsDds(data, dataSize);
    ImageDecoder::Mode first = dds ? ImageDecoder::Mode::Declared : ImageDecoder::Mode::Argb;
    ImageDecoder::Mode second = dds ? ImageDecoder::Mode::Argb : ImageDecoder::Mode::Declared;
    hr1 = ImageDecoder::Decode(data, dataSize, first, &image);
    // The mode tells only DDS data apart: anything else would be decoded again to the same end.
    if (hr1 != ImageDecoder::kOk)
        hr2 = dds ? ImageDecoder::Decode(data, dataSize, second, &image) : hr1;
    if (hr1 != ImageDecoder::kOk && hr2 != ImageDecoder::kOk) {
        // A texture given in memory has no name to print (the pointer is the data).
        std::string message = "Can't create texture, HRESULT1 = " + std::to_string(hr1) +
                              ", HRESULT2 = " + std::to_string(hr2) + "\nFileName: " + (size ? "(memory)" : filename);
        if (m_services.postError)
            m_services.postError(message);
        DataFault::Report(message);
        if (loaded && m_services.freeResource)
            m_services.freeResource(loaded);
        return 0;
    }
    // The decoded pixels are in the image's own vector, so the raw resource can be released here.
    // Data passed in by the caller leaves loaded null and isn't freed.
    if (loaded && m_services.freeResource)
        m_services.freeResource(loaded);
    TextureEntry entry;
    entry.width = image.width;
    entry.height = image.height;
    entry.pixels = std::move(image.pixels);
    entry.mipmap = bMipmap;
    HTEXTURE id = s.nextHandle++;
    std::lock_guard<std::mutex> lock(s.textureMutex);
    s.textures[id] = std::move(entry);
    return id;
}

// Forgets the entry at once, but removes the device copy only on the device's thread. A texture
// that was never uploaded has no such copy and needs no device call.
void Graphics::Texture_Free(HTEXTURE tex)
{
    State& s = *m_state;
    bool uploaded = false;
    {
        std::lock_guard<std::mutex> lock(s.textureMutex);
        auto it = s.textures.find(tex);
        // A target's texture goes with its target.
        if (it == s.textures.end() || it->second.target)
            return;
        uploaded = it->second.uploaded;
        s.textures.erase(it);
        // Queued under the same lock that removed the entry; DrainDeletes passes it on when the
        // next scene begins or the next batch is drawn.
        if (uploaded && (!s.device || !s.IsMainThread())) {
            s.pendingDeletes.push_back(tex);
            return;
        }
    }
    if (uploaded && s.device)
        s.device->DeleteTexture(tex);
}

int Graphics::Texture_GetWidth(HTEXTURE tex, bool bOriginal)
{
    (void)bOriginal; // textures keep their image size
    return m_state->TextureWidth(tex);
}

int Graphics::Texture_GetHeight(HTEXTURE tex, bool bOriginal)
{
    (void)bOriginal;
    return m_state->TextureHeight(tex);
}

// Gives direct access to the pixels in memory and refuses a second lock until Texture_Unlock. The
// pointer is used after the mutex is released and ends with the texture, so the texture must not
// be freed while it is in use.
DWORD* Graphics::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height)
{
    State& s = *m_state;
    std::lock_guard<std::mutex> lock(s.textureMutex);
    auto it = s.textures.find(tex);
    // Targets have no copy and are not lockable, as on the old device.
    if (it == s.textures.end() || it->second.target || it->second.locked)
        return nullptr;
    TextureEntry& e = it->second;
    // Either size being 0 selects the whole texture and ignores left and top.
    if (!width || !height) {
        left = top = 0;
        width = e.width;
        height = e.height;
    }
    if (left < 0 || top < 0 || width < 0 || height < 0 || left + width > e.width || top + height > e.height)
        return nullptr;
    e.locked = true;
    e.lockReadOnly = bReadOnly;
    // Rows are e.width pixels apart even for a smaller region. In a 256 wide texture, left 2 and
    // top 3 start at pixel 3 * 256 + 2 = 770.
    return e.pixels.data() + size_t(top) * e.width + left;
}

void Graphics::Texture_Unlock(HTEXTURE tex)
{
    State& s = *m_state;
    std::lock_guard<std::mutex> lock(s.textureMutex);
    auto it = s.textures.find(tex);
    if (it == s.textures.end() || !it->second.locked)
        return;
    it->second.locked = false;
    // Only a writable lock causes another upload, which happens at the next draw that uses the
    // texture.
    if (!it->second.lockReadOnly)
        it->second.dirty = true;
}

void Graphics::System_Snapshot(const char* filename)
{
    State& s = *m_state;
    if (!s.device)
        return;
    char name[32];
    if (!filename) {
        // Stops at the first name that can't be opened for reading, starting from shot000.bmp. If
        // all 1000 exist, the last one tried, shot999.bmp, is written again.
        for (int i = 0; i < 1000; ++i) {
            std::snprintf(name, sizeof name, "shot%03d.bmp", i);
            FILE* probe = std::fopen(name, "rb");
            if (!probe)
                break;
            std::fclose(probe);
        }
        filename = name;
    }
    // Forces a read when none has been made yet, even if no scene has ended.
    if (s.frame.empty())
        s.frameStale = true;
    const std::vector<DWORD>& frame = GetFinishedFrame();
    int w = s.settings.screenWidth, h = s.settings.screenHeight;
    // Without a full frame of the logical size no file is written, as the encoder is told to
    // expect w * h pixels.
    if (frame.size() != size_t(w) * h)
        return;
    const std::string bmp = EncodeBmp24(frame.data(), w, h);
    FILE* f = std::fopen(filename, "wb");
    if (!f) {
        if (m_services.log)
            m_services.log(std::string("Can't write snapshot ") + filename);
        return;
    }
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);
}

// Reads from the device at most once after each finished scene and otherwise returns the kept
// pixels. The reference is to that kept vector, so a later read or Shutdown changes what it shows.
const std::vector<DWORD>& Graphics::GetFinishedFrame()
{
    State& s = *m_state;
    if (s.frameStale && s.device) {
        s.device->ReadFrame(&s.frame);
        s.frameStale = false;
    }
    return s.frame;
}

const D3DStateShadow& Graphics::GetStateShadow() const
{
    return m_state->shadow;
}

Graphics::Stats Graphics::GetStats() const
{
    return m_state->stats;
}

void Graphics::ResetStats()
{
    m_state->stats = Stats();
}
