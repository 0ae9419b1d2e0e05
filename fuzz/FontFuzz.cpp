// The kit's font description file over arbitrary bytes: read through the kit's resource
// loader as the game reads it, then measured and drawn.
#include "FuzzKit.h"
#include "Kit/hgeFont.h"
#include "tools/ImageFiles.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzKit kit;
    static const std::string folder = [] {
        std::string f = FuzzFolder("fontfuzz");
        std::string png = ImageFiles::Png(64, 64, std::vector<uint32_t>(64 * 64, 0xFFFFFFFFu));
        WriteFile(f + "/font.png", png.data(), png.size());
        return f;
    }();
    kit.NextInput();
    const std::string path = folder + "/in.fnt";
    if (!WriteFile(path, data, size))
        return 0;

    hgeFont font(path.c_str());
    font.GetStringWidth("The quick brown fox\njumps 0123456789");
    font.Render(10, 10, HGETEXT_LEFT, "Hello, world!\nSecond line");
    font.printfb(0, 0, 300, 200, HGETEXT_CENTER | HGETEXT_MIDDLE, "%s", "Words that wrap inside a box of text");
    font.SetScale(2.5f);
    font.SetTracking(-3.0f);
    font.Render(500, 400, HGETEXT_RIGHT, "\xE9\xFF\x01 end");
    return 0;
}
