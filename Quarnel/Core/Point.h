#pragma once
// A position on the logical screen, as drag callbacks receive it.

namespace Quarnel {

struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

} // namespace Quarnel
