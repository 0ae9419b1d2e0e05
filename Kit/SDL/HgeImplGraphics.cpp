// The kit object's graphics operations: all of them belong to the owned Graphics.
#include "Kit/SDL/HgeImpl.h"

#include "Kit/GL/Graphics.h"

// These calls go straight on without a null test, because the constructor makes m_graphics and
// System_Shutdown does not drop it. Target 0 is the window itself, as System_Initiate uses it for
// the first frame.
bool HGE_Impl::Gfx_BeginScene(HTARGET target)
{
    return m_graphics->Gfx_BeginScene(target);
}
void HGE_Impl::Gfx_EndScene()
{
    m_graphics->Gfx_EndScene();
}
void HGE_Impl::Gfx_Clear(DWORD color)
{
    m_graphics->Gfx_Clear(color);
}

void HGE_Impl::Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z)
{
    m_graphics->Gfx_RenderLine(x1, y1, x2, y2, color, z);
}

void HGE_Impl::Gfx_RenderTriple(const hgeTriple* triple)
{
    m_graphics->Gfx_RenderTriple(triple);
}
void HGE_Impl::Gfx_RenderQuad(const hgeQuad* quad)
{
    m_graphics->Gfx_RenderQuad(quad);
}

// The returned vertices belong to Graphics; the caller fills them and then reports the number of
// primitives, not of vertices, to Gfx_FinishBatch.
hgeVertex* HGE_Impl::Gfx_StartBatch(int prim_type, HTEXTURE tex, HTEXTURE tex2, int blend, int* max_prim)
{
    return m_graphics->Gfx_StartBatch(prim_type, tex, tex2, blend, max_prim);
}

void HGE_Impl::Gfx_FinishBatch(int nprim)
{
    m_graphics->Gfx_FinishBatch(nprim);
}
void HGE_Impl::Gfx_SetClipping(int x, int y, int w, int h)
{
    m_graphics->Gfx_SetClipping(x, y, w, h);
}

void HGE_Impl::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    m_graphics->Gfx_SetTransform(x, y, dx, dy, rot, hscale, vscale);
}

// A switch between window and full screen calls the HGE_GFXRESTOREFUNC callback, where the owner
// of a target can draw its content again.
HTARGET HGE_Impl::Target_Create(int width, int height, bool zbuffer)
{
    return m_graphics->Target_Create(width, height, zbuffer);
}

void HGE_Impl::Target_Free(HTARGET target)
{
    m_graphics->Target_Free(target);
}
HTEXTURE HGE_Impl::Target_GetTexture(HTARGET target)
{
    return m_graphics->Target_GetTexture(target);
}
HTEXTURE HGE_Impl::Texture_Create(int width, int height)
{
    return m_graphics->Texture_Create(width, height);
}

// Graphics has no file access of its own here: the constructor gave it Resource_Load and
// Resource_Free as services, so a texture can come from an attached pack as well as from disk.
HTEXTURE HGE_Impl::Texture_Load(const char* filename, DWORD size, bool bMipmap)
{
    return m_graphics->Texture_Load(filename, size, bMipmap);
}

void HGE_Impl::Texture_Free(HTEXTURE tex)
{
    m_graphics->Texture_Free(tex);
}
int HGE_Impl::Texture_GetWidth(HTEXTURE tex, bool bOriginal)
{
    return m_graphics->Texture_GetWidth(tex, bOriginal);
}
int HGE_Impl::Texture_GetHeight(HTEXTURE tex, bool bOriginal)
{
    return m_graphics->Texture_GetHeight(tex, bOriginal);
}

// Pair it with Texture_Unlock, and do not use the pointer after that call.
DWORD* HGE_Impl::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height)
{
    return m_graphics->Texture_Lock(tex, bReadOnly, left, top, width, height);
}

void HGE_Impl::Texture_Unlock(HTEXTURE tex)
{
    m_graphics->Texture_Unlock(tex);
}
