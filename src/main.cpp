// Opens the game window and runs until it is closed.
#include "Kit/HGE.h"

#include <cstdio>

namespace {
HGE* g_kit = nullptr;

bool FrameFunc()
{
    return false;
}

bool RenderFunc()
{
    g_kit->Gfx_BeginScene();
    g_kit->Gfx_Clear(0xFF000000);
    g_kit->Gfx_EndScene();
    return false;
}
} // namespace

int main()
{
    g_kit = hgeCreate(HGE_VERSION);
    g_kit->System_SetState(HGE_WINDOWED, true);
    g_kit->System_SetState(HGE_SCREENWIDTH, 1024);
    g_kit->System_SetState(HGE_SCREENHEIGHT, 768);
    g_kit->System_SetState(HGE_FRAMEFUNC, FrameFunc);
    g_kit->System_SetState(HGE_RENDERFUNC, RenderFunc);
    g_kit->System_SetState(HGE_TITLE, "Quarnel");
    g_kit->System_SetState(HGE_USESOUND, false);
    bool ok = g_kit->System_Initiate() && g_kit->System_Start();
    if (!ok)
        std::fprintf(stderr, "%s\n", g_kit->System_GetErrorMessage());
    g_kit->Release();
    return ok ? 0 : 1;
}
