#pragma once
// An entity that shows one animation it may replace at any time (a game object). The frames
// effector steps the animation of its parent through this interface and asks for it again
// at every step, so a replaced animation is never used after it is gone. Main thread only.

class hgeAnimation;

namespace Quarnel {

class IAnimationHolder
{
public:
    virtual ~IAnimationHolder() = default;
    // The animation shown now, or null; owned by the holder.
    virtual hgeAnimation* GetAnimation() const = 0;
};

} // namespace Quarnel
