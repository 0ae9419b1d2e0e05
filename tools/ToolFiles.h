#pragma once
// File output shared by the asset tools.

#include <cstdio>
#include <string>

namespace ToolFiles {

// The whole file, replaced; false when it cannot be written completely.
inline bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace ToolFiles
