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

int CountTextLines(const std::string& text)
{
    return 1 + int(std::count(text.begin(), text.end(), '\n'));
}

} // namespace Quarnel
