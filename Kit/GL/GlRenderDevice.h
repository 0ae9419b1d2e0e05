#pragma once
// The OpenGL 3.3 core device: one shader that stands in for the two fixed-function texture
// stages, one vertex buffer orphaned on each draw, the 16-bit quad index buffer, and the
// logical framebuffer object everything renders into. Needs a current GL context; every
// call comes from the thread that created it (checked).

#include "Kit/GL/RenderDevice.h"

#include <memory>

class GlRenderDevice : public IRenderDevice
{
public:
    GlRenderDevice();
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    bool Initiate(int width, int height, std::string* error) override;
    int MaxSimultaneousTextures() const override;
    void UploadTexture(HTEXTURE id, int width, int height, const DWORD* argb, bool mipmap) override;
    void DeleteTexture(HTEXTURE id) override;
    bool CreateTarget(HTARGET id, HTEXTURE texture, int width, int height) override;
    void DeleteTarget(HTARGET id) override;
    void SetRenderTarget(HTARGET id, int width, int height) override;
    void Clear(DWORD color) override;
    void Draw(const D3DStateShadow& state, int primType, const hgeVertex* vertices, int primCount) override;
    void ReadFrame(std::vector<DWORD>* pixels) override;
    void Present(int windowWidth, int windowHeight, float scale, float offsetX, float offsetY) override;

private:
    struct Objects;
    std::unique_ptr<Objects> m_gl;
};
