#include "Quarnel/Core/StringUtils.h"

#include "Platform/PathResolver.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace Quarnel {

float StringToFloat(const std::string& text)
{
    const float kDegreesToRadians = 0.017453292f;
    size_t d = text.find('d');
    bool degrees = d != std::string::npos && d + 1 == text.size();
    std::istringstream in(degrees ? text.substr(0, d) : text);
    float value = 0.0f;
    if (!(in >> value))
        return 0.0f;
    return degrees ? value * kDegreesToRadians : value;
}

int HexToInt(const char* text)
{
    if (!text)
        return 0;
    uint32_t result = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        int code = *p;
        // Below "0" the digit arithmetic would go negative and spread over all the bits.
        if (code < '0')
            continue;
        if (code > 96)
            code -= 39;
        if (code > 64)
            code -= 7;
        int digit = code - 48;
        if (digit > 15)
            digit = 15;
        result = (result << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int>(result);
}

std::string ToHexString(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string GetExecutableFolder()
{
    char buffer[4096];
    ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (size <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(size));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void MakeAbsolutePath(std::string& path)
{
    // Relative names start in the current folder, the game's folder, as every read's do
    // (the kit's resource store and the path resolver); an absolute one starts at the root.
    if (path.empty() || (path[0] != '/' && path[0] != '\\'))
        path = PathResolver::CurrentFolder() + "/" + path;
    for (char& c : path)
        if (c == '\\')
            c = '/';
}

} // namespace Quarnel
