#include "Quarnel/Saving/NumberFormat.h"

#include <cstdio>
#include <cstring>

namespace Quarnel {

std::string FormatGeneral(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string result(text);
    // Our C library writes at least two exponent digits; pad to three.
    size_t e = result.find('e');
    if (e != std::string::npos && e + 2 <= result.size()) {
        size_t digits = result.size() - (e + 2);
        if (digits < 3)
            result.insert(e + 2, 3 - digits, '0');
    }
    return result;
}

} // namespace Quarnel
