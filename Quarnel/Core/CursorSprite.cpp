#include "Quarnel/Core/CursorSprite.h"

#if __has_include("Kit/hgeAnimation.h")
#include "Kit/hgeAnimation.h"
#define QUARNEL_HAVE_ANIMATION 1
#endif

namespace Quarnel {

#ifdef QUARNEL_HAVE_ANIMATION

void AdvanceCursorSprite(hgeAnimation* sprite, float elapsed)
{
    if (sprite && sprite->IsPlaying())
        sprite->Update(elapsed);
}

void DrawCursorSprite(hgeAnimation* sprite, float x, float y, float scale)
{
    if (!sprite)
        return;
    if (scale == 1.0f)
        sprite->Render(x, y);
    else
        sprite->RenderEx(x, y, 0.0f, scale, scale);
}

#else

void AdvanceCursorSprite(hgeAnimation*, float) {}

void DrawCursorSprite(hgeAnimation*, float, float, float) {}

#endif

} // namespace Quarnel
