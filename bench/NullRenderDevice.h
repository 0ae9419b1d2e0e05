#pragma once
// A render device that draws nothing: what a benchmark measures is the kit's own work per
// primitive, not the GL driver's.

#include "Kit/GL/RenderDevice.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

class NullRenderDevice : public IRenderDevice
{
public:
    bool Initiate(int, int, std::string*) override { return true; }
    int MaxSimultaneousTextures() const override { return 8; }
    void UploadTexture(HTEXTURE, int, int, const DWORD*, bool) override {}
    void DeleteTexture(HTEXTURE) override {}
    bool CreateTarget(HTARGET, HTEXTURE, int, int) override { return true; }
    void DeleteTarget(HTARGET) override {}
    void SetRenderTarget(HTARGET, int, int) override {}
    void Clear(DWORD) override {}
    void Draw(const D3DStateShadow&, int, const hgeVertex* v, int n) override
    {
        benchmark::DoNotOptimize(v[n > 0 ? n - 1 : 0]);
    }
    void ReadFrame(std::vector<DWORD>* pixels) override { pixels->assign(1, 0); }
    void Submit() override {}
    void WaitIdle() override {}
    void Present(int, int, float, float, float) override {}
};
