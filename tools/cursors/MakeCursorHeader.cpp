// Writes the game's cursor pictures as a C++ header, so the executable carries its own
// system cursors. Run by the build.
//   MakeCursorHeader <output header>
#include "CursorShapes.h"
#include "../GeneratedHeader.h"

int main(int argc, char** argv)
{
    return GeneratedHeader::Main(argc, argv, "MakeCursorHeader", [] {
        std::string text = "#pragma once\n// Made by tools/cursors/MakeCursorHeader at build time.\n\n"
                           "#include <cstdint>\n\nnamespace CursorImages {\n\nstruct SImage\n{\n"
                           "    const char* name;\n    int hotX, hotY;\n    const uint32_t* argb; // 32x32\n};\n\n";
        std::vector<CursorShapes::SShape> shapes = CursorShapes::All();
        for (size_t i = 0; i < shapes.size(); ++i)
            text += "const uint32_t kPixels" + std::to_string(i) + "[] = " + GeneratedHeader::WordArray(shapes[i].argb);
        text += "\nconst SImage kImages[] = {\n";
        for (size_t i = 0; i < shapes.size(); ++i)
            text += "    {\"" + shapes[i].name + "\", " + std::to_string(shapes[i].hotX) + ", " +
                    std::to_string(shapes[i].hotY) + ", kPixels" + std::to_string(i) + "},\n";
        return text + "};\n\n} // namespace CursorImages\n";
    });
}
