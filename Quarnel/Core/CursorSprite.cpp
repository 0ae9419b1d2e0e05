/*
 * Passes time and draw calls on to a cursor's animation; scale 1 takes the plain Render path,
 * other scales RenderEx with zero rotation.
 */
#include "Quarnel/Core/CursorSprite.h"

#include "Kit/hgeAnimation.h"

namespace Quarnel {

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

} // namespace Quarnel
