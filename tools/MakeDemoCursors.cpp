// Writes the cursor sprites of the demo data: every cursor picture side by side in one
// strip, in the order of the "Animation Cursor..." resources of data/Resource/main.res.
//   MakeDemoCursors [data folder]
// Writes <data>/Textures/Cursors.png.
#include "tools/ImageFiles.h"
#include "tools/ToolFiles.h"
#include "tools/cursors/CursorShapes.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string data = argc > 1 ? argv[1] : "data";
    std::vector<CursorShapes::SShape> shapes = CursorShapes::All();
    const int size = CursorShapes::kSize;
    const int width = size * int(shapes.size());
    std::vector<uint32_t> strip(size_t(width) * size, 0);
    for (size_t i = 0; i < shapes.size(); ++i)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                strip[size_t(y) * width + i * size + x] = shapes[i].argb[size_t(y) * size + x];
    std::string path = data + "/Textures/Cursors.png";
    if (!ToolFiles::WriteFile(path, ImageFiles::Png(width, size, strip))) {
        std::fprintf(stderr, "MakeDemoCursors: cannot write %s\n", path.c_str());
        return 1;
    }
    for (size_t i = 0; i < shapes.size(); ++i)
        std::printf("Animation %s: rect=%d,0,%d,%d hotspot=%d,%d\n", shapes[i].name.c_str(), int(i) * size, size,
                    size, shapes[i].hotX, shapes[i].hotY);
    return 0;
}
