#pragma once
// The two things the application does with a cursor's animation: advance it while it plays
// and draw it (scaled about its hot spot). Null does nothing. Main thread only.

class hgeAnimation;

namespace Quarnel {

void AdvanceCursorSprite(hgeAnimation* sprite, float elapsed);
void DrawCursorSprite(hgeAnimation* sprite, float x, float y, float scale);

} // namespace Quarnel
