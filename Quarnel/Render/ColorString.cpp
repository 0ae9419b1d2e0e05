/*
 * Parses and fades packed colours and counts text lines, each function working on its arguments
 * alone.
 */
#include "Quarnel/Render/ColorString.h"

#include <algorithm>
#include <cstdlib>

namespace Quarnel {

unsigned ColorFromString(const std::string& text)
{
    const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = text.c_str() + (hex ? 2 : 0);
    return unsigned(std::strtoul(digits, nullptr, hex ? 16 : 10));
}

uint32_t ScaleAlpha(uint32_t color, float opacity)
{
    // Alpha 255 at opacity 0.5 gives 127.5, cut to 127; opacity 2 gives 510, of which the mask
    // keeps 254.
    uint32_t alpha = static_cast<uint32_t>(static_cast<float>(color >> 24) * opacity) & 0xFF;
    return (color & 0x00FFFFFF) | (alpha << 24);
}

int CountTextLines(const std::string& text)
{
    return 1 + int(std::count(text.begin(), text.end(), '\n'));
}

} // namespace Quarnel
