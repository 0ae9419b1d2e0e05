#pragma once
// Small stateless text helpers: values to text, text to numbers (with a degrees suffix),
// colour hexadecimals and absolute paths. Any thread.

#include <sstream>
#include <string>

namespace Quarnel {

// The value through an output string stream with default formatting: integers in decimal,
// floats with up to six significant digits and no trailing zeros (0.5 gives "0.5").
template <typename T> std::string ToString(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The longest leading number of the text; a text ending in a single "d" after the number
// is in degrees and comes back in radians ("90d" gives about 1.5707964). A text that does
// not start with a number gives 0.
float StringToFloat(const std::string& text);

// Hexadecimal digits to a 32-bit value, any case; a leading "0x" shifts out of the 32 bits
// when eight digits follow ("0xFF00FF00" and "FF00FF00" agree). Letters past "f" count
// as 15. Characters below "0" (blanks, "#", punctuation) are skipped.
int HexToInt(const char* text);

// "0x" followed by exactly eight upper-case digits.
std::string ToHexString(unsigned value);

// Puts the current folder (the game's folder, where every relative read starts too) and a
// "/" in front of a path that is not absolute, then turns every "\" into "/". An empty path
// becomes the current folder with a final "/".
void MakeAbsolutePath(std::string& path);

// The folder of the running executable with a final "/"; empty when it cannot be read.
std::string GetExecutableFolder();

} // namespace Quarnel
