#pragma once
// Colours as scripts write them, and faded by an opacity. ToHexString
// (Quarnel/Core/StringUtils.h) writes "0x" and eight upper-case digits; ColorFromString reads
// that form back. Any thread.

#include <cstdint>
#include <string>

namespace Quarnel {

// A text beginning with "0x" (or "0X") is the hexadecimal number after the prefix, letters
// in either case; any other text is a decimal number. Reading stops at the first character
// that is not a digit; a text without leading digits gives 0 (black, transparent), and a
// larger number keeps its low 32 bits.
unsigned ColorFromString(const std::string& text);

// 0xAARRGGBB colour with its alpha byte multiplied by opacity, the product truncated.
uint32_t ScaleAlpha(uint32_t color, float opacity);

// 1 + the number of line feeds.
int CountTextLines(const std::string& text);

} // namespace Quarnel
