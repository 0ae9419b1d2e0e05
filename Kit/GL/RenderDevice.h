#pragma once
// What Graphics needs of the device that draws: the GL device in the game, a recording
// device in tests. Graphics owns the device; every call comes from the main thread.
// Texture and target ids are Graphics' handles; the device keeps its own objects for them.

#include "Kit/GL/D3DStateShadow.h"
#include "Kit/HGE.h"

#include <cstdint>
#include <string>
#include <vector>

class IRenderDevice
{
public:
    virtual ~IRenderDevice() = default;

    // Makes the logical framebuffer of width x height; false with a reason on failure.
    virtual bool Initiate(int width, int height, std::string* error) = 0;
    // How many textures one pass may sample.
    virtual int MaxSimultaneousTextures() const = 0;

    // (Re)loads a texture from its A8R8G8B8 copy (0xAARRGGBB words, pitch = width).
    virtual void UploadTexture(HTEXTURE id, int width, int height, const DWORD* argb, bool mipmap) = 0;
    virtual void DeleteTexture(HTEXTURE id) = 0;
    // A render target drawing into the texture id (no CPU copy).
    virtual bool CreateTarget(HTARGET id, HTEXTURE texture, int width, int height) = 0;
    virtual void DeleteTarget(HTARGET id) = 0;

    // Directs drawing to a target (0 = the logical framebuffer).
    virtual void SetRenderTarget(HTARGET id, int width, int height) = 0;
    virtual void Clear(DWORD color) = 0;
    // Draws primCount primitives (2 = lines, 3 = triangles, 4 = quads through the index
    // buffer) with the state the shadow holds now.
    virtual void Draw(const D3DStateShadow& state, int primType, const hgeVertex* vertices, int primCount) = 0;
    // Starts the device on what was drawn so far, without waiting for it.
    virtual void Submit() = 0;
    // Reads the logical framebuffer, top row first, as 0xAARRGGBB words.
    virtual void ReadFrame(std::vector<DWORD>* pixels) = 0;
    // Returns when everything drawn so far is finished (what a read-lock of the screen waits for).
    virtual void WaitIdle() = 0;
    // Shows the logical framebuffer in the window, scaled and letterboxed.
    virtual void Present(int windowWidth, int windowHeight, float scale, float offsetX, float offsetY) = 0;
};
