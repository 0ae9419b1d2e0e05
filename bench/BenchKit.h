#pragma once
// The kit of the benchmarks' engines: it starts, keeps a fixed frame time and draws through
// its Graphics object. An engine made after SetCurrent(kit) uses that kit (CreateBenchKit
// is the engine's kit factory).

#include "tests/Kit/RecordingHge.h"

class BenchKit : public RecordingHge
{
public:
    bool System_Initiate() override { return true; }
    float Timer_GetDelta() override { return 1.0f / 60.0f; }
    void Gfx_RenderQuad(const hgeQuad* quad) override { gfx->Gfx_RenderQuad(quad); }

    static void SetCurrent(BenchKit* kit) { Current() = kit; }
    static HGE* CreateBenchKit(int) { return Current(); }

private:
    static BenchKit*& Current()
    {
        static BenchKit* current = nullptr;
        return current;
    }
};
