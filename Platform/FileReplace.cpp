/*
 * Writes the bytes to "<path>.part", then renames that over the target.
 */
#include "Platform/FileReplace.h"

#include <cstdio>
#include <fstream>

namespace Platform {

bool WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing brings buffered write errors out before the check; the scope then closes the
        // file before the rename.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace Platform
