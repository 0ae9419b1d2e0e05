#pragma once
// Turns an image file held in memory into an A8R8G8B8 picture (0xAARRGGBB words, top row
// first, pitch = width). PNG through libpng, JPEG through libjpeg, BMP/DIB and TGA through
// stb_image, DDS through DdsDecoder; the format is told by content, not by name.
// Thread-safe (no shared state): the texture preloader's worker decodes too.
//
// A header alone never sizes an allocation beyond what the data can fill: sides above
// kMaxSide, uncompressed BMP and TGA data shorter than their header declares, and
// compressed data too short for the declared size at the format's highest possible
// compression (deflate's 1032:1 for PNG; one Huffman bit per 8x8 block for JPEG) are
// refused as invalid.

#include "Kit/HGE.h"

#include <cstddef>
#include <vector>

struct DecodedImage
{
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

class ImageDecoder
{
public:
    // Result codes in the shape of the old loader's HRESULTs, printed signed in messages.
    static constexpr int kOk = 0;
    static constexpr int kInvalidData = int(0x88760B59u); // D3DXERR_INVALIDDATA
    static constexpr int kOutOfMemory = int(0x8007000Eu); // E_OUTOFMEMORY

    // The largest width and height taken: the texture size every GL 3.3 device takes (the
    // class of hardware that offers 3.3 guarantees 8192), so a picture that decodes is one
    // the renderer can hold. Larger headers are refused before anything is allocated.
    static constexpr int kMaxSide = 8192;

    // How a texture load asks for the picture: in the format the file declares, or
    // converted to A8R8G8B8. Only DDS data tells them apart: "as A8R8G8B8" also takes a
    // DDS whose pixel format is not understood but whose data holds 32-bit texels.
    enum class Mode
    {
        Declared,
        Argb
    };

    static bool IsDds(const void* data, size_t size);
    static int Decode(const void* data, size_t size, Mode mode, DecodedImage* out);

    static int DecodePng(const void* data, size_t size, DecodedImage* out);
    static int DecodeJpeg(const void* data, size_t size, DecodedImage* out);
    // BMP/DIB, TGA and whatever else stb_image reads.
    static int DecodeOther(const void* data, size_t size, DecodedImage* out);
};
