#pragma once
// Reads DDS surfaces (DXT1, DXT3, DXT5 and uncompressed RGB/RGBA with bit masks) into an
// A8R8G8B8 picture; only the top mip level is kept. Compressed data is expanded, so the
// texture's CPU copy is always 32-bit and every lock reads A8R8G8B8 texels.

#include "Kit/GL/ImageDecoder.h"

class DdsDecoder
{
public:
    // The declared format; kInvalidData when it is unknown or the data is short.
    static int Decode(const void* data, size_t size, DecodedImage* out);
    // Ignores the declared pixel format and reads the data as 32-bit A8R8G8B8 texels.
    static int DecodeAsArgb(const void* data, size_t size, DecodedImage* out);
};
