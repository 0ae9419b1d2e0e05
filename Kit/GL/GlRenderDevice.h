#pragma once
// The OpenGL 3.3 core device: shader variants that stand in for the two fixed-function
// texture stages and the alpha test, one vertex buffer allocated once that the draws fill
// one after another, the 16-bit quad index buffer, and the logical framebuffer object
// everything renders into unless the window itself can be the logical screen. Needs a current GL context; every call
// comes from the thread that created it (checked).

#include "Kit/GL/RenderDevice.h"

#include <functional>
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
    void Submit() override;
    void WaitIdle() override;
    void Present(int windowWidth, int windowHeight, float scale, float offsetX, float offsetY) override;

    // Whether the window's back buffer keeps its pixels across swaps (swap presents it by
    // calling swap): only then may the logical screen be drawn straight into the window.
    // Leaves the back buffer black.
    bool ProbeDirect(const std::function<void()>& swap);
    // Draws the logical screen straight into the window (when the probe allowed it) or into
    // the framebuffer object that Present scales into the window.
    void SetDirect(bool direct);
    bool IsDirect() const;

private:
    struct Objects;
    std::unique_ptr<Objects> m_gl;
};
