#pragma once
// Numbers in the text form the game's files have always used: C's "%g" with six
// significant digits as the Windows runtime prints it, whose exponent has at least three
// digits ("1e-005", "1.5e+010"). Any thread.

#include <string>

namespace Quarnel {

std::string FormatGeneral(double value);

} // namespace Quarnel
