/*
 * Builds the whole file in one string: a 14-byte file header, a 40-byte info header, then the rows
 * from the last to the first. Numbers and pixels alike go out low byte first through shifts, so a
 * pixel 0xRRGGBB lands as blue, green, red on any host.
 */
#include "Kit/BmpEncoder.h"

#include <cstdint>

namespace {

void PutLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string EncodeBmp24(const DWORD* pixels, int width, int height)
{
    // Rows are padded to a multiple of four bytes: width 5 gives (15 + 3) & ~3 = 16, so one zero
    // byte follows its 15.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::string bmp = "BM";
    bmp.reserve(54 + imageBytes);
    PutLittleEndian(bmp, 54 + imageBytes, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 54, 4);
    PutLittleEndian(bmp, 40, 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bmp, 1, 2);
    PutLittleEndian(bmp, 24, 2);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, imageBytes, 4);
    PutLittleEndian(bmp, 2835, 4);
    PutLittleEndian(bmp, 2835, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const DWORD* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            PutLittleEndian(bmp, row[x] & 0xFFFFFF, 3);
        bmp.append(rowBytes - static_cast<uint32_t>(width) * 3, '\0');
    }
    return bmp;
}
