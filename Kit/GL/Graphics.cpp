// Interim graphics: a GL context that clears and presents.
#include "Kit/GL/Graphics.h"

#include <SDL.h>
#include <SDL_opengl.h>

struct Graphics::State
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GraphicsSettings settings;
    bool inScene = false;
};

Graphics::Graphics(GraphicsServices services) : m_state(new State()), m_services(std::move(services)) {}

Graphics::~Graphics()
{
    Shutdown();
}

bool Graphics::Initiate(SDL_Window* window, const GraphicsSettings& settings)
{
    m_state->window = window;
    m_state->settings = settings;
    m_state->context = SDL_GL_CreateContext(window);
    if (!m_state->context) {
        m_services.postError(std::string("Can't create D3D device: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Graphics::Shutdown()
{
    if (m_state->context) {
        SDL_GL_DeleteContext(m_state->context);
        m_state->context = nullptr;
    }
    m_state->window = nullptr;
}

bool Graphics::IsReady() const
{
    return m_state->context != nullptr;
}
bool Graphics::IsBatchOpen() const
{
    return m_state->inScene;
}
void Graphics::SetTextureClamp(bool) {}
void Graphics::SetTextureFilter(bool) {}
void Graphics::SetZBuffer(bool) {}
void Graphics::OnWindowResized() {}

Letterbox Graphics::GetLetterbox() const
{
    int w = m_state->settings.screenWidth, h = m_state->settings.screenHeight;
    if (m_state->window)
        SDL_GL_GetDrawableSize(m_state->window, &w, &h);
    return Letterbox::Fit(w, h, m_state->settings.screenWidth, m_state->settings.screenHeight);
}

bool Graphics::Gfx_BeginScene(HTARGET)
{
    if (!m_state->context || m_state->inScene)
        return false;
    m_state->inScene = true;
    return true;
}

void Graphics::Gfx_EndScene()
{
    if (!m_state->inScene)
        return;
    m_state->inScene = false;
    SDL_GL_SwapWindow(m_state->window);
}

void Graphics::Gfx_Clear(DWORD color)
{
    if (!m_state->inScene)
        return;
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Graphics::Gfx_RenderLine(float, float, float, float, DWORD, float) {}
void Graphics::Gfx_RenderTriple(const hgeTriple*) {}
void Graphics::Gfx_RenderQuad(const hgeQuad*) {}
hgeVertex* Graphics::Gfx_StartBatch(int, HTEXTURE, HTEXTURE, int, int* max_prim)
{
    if (max_prim)
        *max_prim = 0;
    return nullptr;
}
void Graphics::Gfx_FinishBatch(int) {}
void Graphics::Gfx_SetClipping(int, int, int, int) {}
void Graphics::Gfx_SetTransform(float, float, float, float, float, float, float) {}
HTARGET Graphics::Target_Create(int, int, bool)
{
    return 0;
}
void Graphics::Target_Free(HTARGET) {}
HTEXTURE Graphics::Target_GetTexture(HTARGET)
{
    return 0;
}
HTEXTURE Graphics::Texture_Create(int, int)
{
    return 0;
}
HTEXTURE Graphics::Texture_Load(const char*, DWORD, bool)
{
    return 0;
}
void Graphics::Texture_Free(HTEXTURE) {}
int Graphics::Texture_GetWidth(HTEXTURE, bool)
{
    return 0;
}
int Graphics::Texture_GetHeight(HTEXTURE, bool)
{
    return 0;
}
DWORD* Graphics::Texture_Lock(HTEXTURE, bool, int, int, int, int)
{
    return nullptr;
}
void Graphics::Texture_Unlock(HTEXTURE) {}
void Graphics::System_Snapshot(const char*) {}
