// Writes the game's cursor pictures as a C++ header, so the executable carries its own
// system cursors. Run by the build.
//   MakeCursorHeader <output header>
#include "CursorShapes.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeCursorHeader <output header>\n");
        return 2;
    }
    std::string text = "#pragma once\n// Made by tools/cursors/MakeCursorHeader at build time.\n\n"
                       "#include <cstdint>\n\nnamespace CursorImages {\n\nstruct SImage\n{\n"
                       "    const char* name;\n    int hotX, hotY;\n    const uint32_t* argb; // 32x32\n};\n\n";
    std::vector<CursorShapes::SShape> shapes = CursorShapes::All();
    for (size_t i = 0; i < shapes.size(); ++i) {
        text += "const uint32_t kPixels" + std::to_string(i) + "[] = {";
        for (size_t p = 0; p < shapes[i].argb.size(); ++p) {
            char word[16];
            std::snprintf(word, sizeof word, "%s0x%08X", p == 0 ? "\n    " : p % 8 ? ", " : ",\n    ", unsigned(shapes[i].argb[p]));
            text += word;
        }
        text += "\n};\n";
    }
    text += "\nconst SImage kImages[] = {\n";
    for (size_t i = 0; i < shapes.size(); ++i)
        text += "    {\"" + shapes[i].name + "\", " + std::to_string(shapes[i].hotX) + ", " +
                std::to_string(shapes[i].hotY) + ", kPixels" + std::to_string(i) + "},\n";
    text += "};\n\n} // namespace CursorImages\n";
    FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "MakeCursorHeader: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
