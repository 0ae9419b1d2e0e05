#pragma once
// The two things the application does with a cursor's animation: advance it while it plays
// and draw it. Kept apart so the application does not depend on the animation class's
// layout; without the kit's animation class both do nothing. Main thread only.

class hgeAnimation;

namespace Quarnel {

void AdvanceCursorSprite(hgeAnimation* sprite, float elapsed);
void DrawCursorSprite(hgeAnimation* sprite, float x, float y, float scale);

} // namespace Quarnel
