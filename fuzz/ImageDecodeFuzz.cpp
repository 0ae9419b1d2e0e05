// The image decoders (PNG, JPEG, BMP, TGA, DDS, told apart by content) over arbitrary bytes,
// through the kit's texture load from memory as the texture loader uses it, with its size
// cap, then the decoded copy read back whole.
#include "FuzzKit.h"
#include "Kit/GL/ImageDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzKit kit;
    kit.NextInput();
    if (size == 0)
        return 0;

    HTEXTURE texture = kit.Texture_Load(reinterpret_cast<const char*>(data), DWORD(size), false);
    if (texture) {
        int width = kit.Texture_GetWidth(texture, false);
        int height = kit.Texture_GetHeight(texture, false);
        DWORD* pixels = kit.Texture_Lock(texture, true, 0, 0, 0, 0);
        if (width <= 0 || height <= 0 || !pixels)
            std::abort(); // a loaded texture has a picture
        volatile DWORD sum = 0;
        for (long i = 0; i < long(width) * height; ++i)
            sum = sum + pixels[i];
        kit.Texture_Unlock(texture);
        kit.Texture_Free(texture);
    }

    // The declared-format path of DDS data as well.
    DecodedImage image;
    if (ImageDecoder::Decode(data, size, ImageDecoder::Mode::Declared, &image) == ImageDecoder::kOk &&
        image.pixels.size() != size_t(image.width) * size_t(image.height))
        std::abort();
    return 0;
}
