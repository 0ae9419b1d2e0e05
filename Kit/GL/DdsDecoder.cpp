/*
 * Decodes the first image of a DDS file held in memory into 0xAARRGGBB pixels, top row first as
 * stored. Decode validates the header with ReadSize, then the pixel format flags choose between
 * compressed 4x4 blocks (DecodeBlocks) and plain texels described by bit masks (DecodeMasked).
 * DecodeAsArgb uses the same header check but ignores the pixel format and takes the data as
 * 32-bit texels. The data length is checked before the output is touched, so a kInvalidData result
 * leaves it as it was.
 */
#include "Kit/GL/DdsDecoder.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr size_t kHeaderEnd = 128; // "DDS " + 124-byte header
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfAlpha = 0x2;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kPfLuminance = 0x20000;
constexpr uint32_t kMaxSide = uint32_t(ImageDecoder::kMaxSide);

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t FourCC(const char* s)
{
    return Read32(reinterpret_cast<const uint8_t*>(s));
}

// Must succeed before anything else is read: it proves that size is at least kHeaderEnd, so the
// later header reads stay in bounds and size - kHeaderEnd cannot wrap. The length is tested first
// because the other two tests already read the bytes.
bool ReadSize(const uint8_t* p, size_t size, int* w, int* h)
{
    if (size < kHeaderEnd || std::memcmp(p, "DDS ", 4) != 0 || Read32(p + 4) != 124)
        return false;
    uint32_t height = Read32(p + 12), width = Read32(p + 16);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return false;
    *w = int(width);
    *h = int(height);
    return true;
}

DWORD Expand565(uint16_t c)
{
    DWORD r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248
    // | 7 = 255, 0 stays 0 and 16 becomes 128 | 4 = 132.
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Weighted mean of each colour channel, rounded down; the result is opaque. The weights must add
// up to div to keep a channel within 255: 255 and 0 mixed 2:1 give 510 / 3 = 170.
DWORD Mix(DWORD a, DWORD b, int wa, int wb, int div)
{
    DWORD out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= DWORD((ca * wa + cb * wb) / div) << shift;
    }
    return out;
}

// One 4x4 colour block; fourColour forces the 4-colour mode of DXT3/5.
void DecodeColourBlock(const uint8_t* p, bool fourColour, DWORD out[16])
{
    uint16_t c0 = uint16_t(p[0] | p[1] << 8), c1 = uint16_t(p[2] | p[3] << 8);
    DWORD pal[4];
    pal[0] = Expand565(c0);
    pal[1] = Expand565(c1);
    // In DXT1 the order of the two stored colours selects the mode: c0 > c1 means two blends at
    // thirds, otherwise one midpoint and a transparent entry. The comparison needs the raw 16-bit
    // values, not the expanded ones.
    if (fourColour || c0 > c1) {
        pal[2] = Mix(pal[0], pal[1], 2, 1, 3);
        pal[3] = Mix(pal[0], pal[1], 1, 2, 3);
    } else {
        pal[2] = Mix(pal[0], pal[1], 1, 1, 2);
        pal[3] = 0; // transparent black
    }
    // Two bits per pixel, lowest first, row by row from the block's top left.
    uint32_t bits = Read32(p + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = pal[(bits >> (2 * i)) & 3];
}

void DecodeDxt5Alpha(const uint8_t* p, BYTE alpha[16])
{
    int a0 = p[0], a1 = p[1];
    int pal[8] = {a0, a1};
    // The order of the end values selects the ramp. With a0 = 255 and a1 = 0 there are six steps
    // between them, the first 6 * 255 / 7 = 218; otherwise there are four steps, and the last two
    // entries are fixed at 0 and 255.
    if (a0 > a1)
        for (int i = 1; i < 7; ++i)
            pal[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    else {
        for (int i = 1; i < 5; ++i)
            pal[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        pal[6] = 0;
        pal[7] = 255;
    }
    // The sixteen 3-bit indices straddle byte borders, so all 48 bits are gathered into one number
    // first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(p[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alpha[i] = BYTE(pal[(bits >> (3 * i)) & 7]);
}

int DecodeBlocks(const uint8_t* data, size_t size, int w, int h, int format, DecodedImage* out)
{
    // Sizes round up to whole blocks: a width of 5 takes two blocks, and even a 1x1 image takes
    // one.
    size_t blocksX = size_t(w + 3) / 4, blocksY = size_t(h + 3) / 4;
    size_t blockBytes = format == 1 ? 8 : 16;
    if (size - kHeaderEnd < blocksX * blocksY * blockBytes)
        return ImageDecoder::kInvalidData;
    out->width = w;
    out->height = h;
    out->pixels.assign(size_t(w) * h, 0);
    const uint8_t* p = data + kHeaderEnd;
    for (size_t by = 0; by < blocksY; ++by)
        for (size_t bx = 0; bx < blocksX; ++bx, p += blockBytes) {
            DWORD colour[16];
            BYTE alpha[16];
            bool hasAlpha = format != 1;
            if (format == 3)
                for (int i = 0; i < 16; ++i) {
                    // Two pixels share a byte, the low half first. Multiplying by 17 spreads 0..15
                    // over 0..255: 8 becomes 136 and 15 becomes 255.
                    int nibble = (p[i / 2] >> (4 * (i & 1))) & 15;
                    alpha[i] = BYTE(nibble * 17);
                }
            else if (format == 5)
                DecodeDxt5Alpha(p, alpha);
            // In the 16-byte formats the alpha half comes first and the colour half starts at byte
            // 8.
            DecodeColourBlock(hasAlpha ? p + 8 : p, hasAlpha, colour);
            for (int i = 0; i < 16; ++i) {
                size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks at the right and bottom edges may reach beyond the image; those pixels
                // are dropped, or they would land in the next row or past the end.
                if (x >= size_t(w) || y >= size_t(h))
                    continue;
                DWORD c = colour[i];
                if (hasAlpha)
                    c = (c & 0x00FFFFFFu) | DWORD(alpha[i]) << 24;
                out->pixels[y * w + x] = c;
            }
        }
    return ImageDecoder::kOk;
}

// Scales a masked field to 8 bits.
DWORD Channel(uint32_t texel, uint32_t mask, DWORD missing)
{
    // Besides supplying the default, this keeps the shift loop below from running forever on a
    // mask with no bit set.
    if (mask == 0)
        return missing;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    uint32_t max = mask >> shift;
    uint32_t value = (texel & mask) >> shift;
    // Rounds to nearest: 16 under a 5-bit mask gives (4080 + 15) / 31 = 132. The product is 64
    // bits wide because a wide mask would overflow 32.
    return DWORD((uint64_t(value) * 255 + max / 2) / max);
}

int DecodeMasked(const uint8_t* data, size_t size, int w, int h, DecodedImage* out)
{
    uint32_t flags = Read32(data + 80);
    uint32_t bits = Read32(data + 88);
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return ImageDecoder::kInvalidData;
    uint32_t rMask = Read32(data + 92), gMask = Read32(data + 96), bMask = Read32(data + 100);
    // The alpha mask counts only when a flag announces it; otherwise it is 0 and Channel makes
    // each texel opaque.
    uint32_t aMask = (flags & (kPfAlphaPixels | kPfAlpha)) ? Read32(data + 104) : 0;
    bool luminance = (flags & kPfLuminance) != 0;
    size_t bytes = bits / 8;
    if (size - kHeaderEnd < size_t(w) * h * bytes)
        return ImageDecoder::kInvalidData;
    out->width = w;
    out->height = h;
    out->pixels.resize(size_t(w) * h);
    const uint8_t* p = data + kHeaderEnd;
    for (size_t i = 0; i < out->pixels.size(); ++i, p += bytes) {
        uint32_t texel = 0;
        for (size_t b = 0; b < bytes; ++b)
            texel |= uint32_t(p[b]) << (8 * b);
        DWORD a = Channel(texel, aMask, 255);
        DWORD r = Channel(texel, rMask, 0);
        // Luminance files keep their grey value under the red mask, so it is copied to the other
        // two channels.
        DWORD g = luminance ? r : Channel(texel, gMask, 0);
        DWORD b = luminance ? r : Channel(texel, bMask, 0);
        out->pixels[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return ImageDecoder::kOk;
}
} // namespace

int DdsDecoder::Decode(const void* data, size_t size, DecodedImage* out)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    int w, h;
    if (!ReadSize(p, size, &w, &h))
        return ImageDecoder::kInvalidData;
    uint32_t flags = Read32(p + 80);
    if (flags & kPfFourCC) {
        uint32_t code = Read32(p + 84);
        if (code == FourCC("DXT1"))
            return DecodeBlocks(p, size, w, h, 1, out);
        // DXT2 shares its block layout with DXT3, as DXT4 does with DXT5. Their colours are
        // returned as stored, with no division by alpha.
        if (code == FourCC("DXT2") || code == FourCC("DXT3"))
            return DecodeBlocks(p, size, w, h, 3, out);
        if (code == FourCC("DXT4") || code == FourCC("DXT5"))
            return DecodeBlocks(p, size, w, h, 5, out);
        return ImageDecoder::kInvalidData;
    }
    if (flags & (kPfRgb | kPfLuminance | kPfAlpha))
        return DecodeMasked(p, size, w, h, out);
    return ImageDecoder::kInvalidData;
}

int DdsDecoder::DecodeAsArgb(const void* data, size_t size, DecodedImage* out)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    int w, h;
    if (!ReadSize(p, size, &w, &h) || size - kHeaderEnd < size_t(w) * h * 4)
        return ImageDecoder::kInvalidData;
    out->width = w;
    out->height = h;
    out->pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < out->pixels.size(); ++i)
        out->pixels[i] = Read32(p + kHeaderEnd + 4 * i);
    return ImageDecoder::kOk;
}
