// Writes the game's window icon (tools/icon/IconShape.h) as a C++ header, so the executable
// carries its own icon (resource 101). Run by the build.
//   MakeIconHeader <output header>
#include "IconShape.h"
#include "../GeneratedHeader.h"

#include <string>

int main(int argc, char** argv)
{
    return GeneratedHeader::Main(argc, argv, "MakeIconHeader", [] {
        return "#pragma once\n// Made by tools/icon/MakeIconHeader at build time.\n\n"
               "#include <cstdint>\n\nnamespace IconImages {\n\nconstexpr int kGameIconSize = " +
               std::to_string(IconShape::kSize) + ";\n// A8R8G8B8, top row first.\nconst uint32_t kGameIcon[] = " +
               GeneratedHeader::WordArray(IconShape::Draw()) + "\n} // namespace IconImages\n";
    });
}
