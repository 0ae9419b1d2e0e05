/*
 * Encodes pictures in memory and returns the file's bytes as a string, leaving any disk write to
 * the caller. Png and Jpeg hand the pixels to libpng and libjpeg, while Bmp, Tga and DdsHeader lay
 * out their fields one after another through Put. The picture writers read w * h words from argb
 * without checking its length, so the vector must hold at least that many.
 */
#pragma once
// Writers of small image files for test media, benchmarks and the demo-asset tool:
// A8R8G8B8 pictures (0xAARRGGBB, top row first) to PNG, JPEG, BMP, TGA and DDS bytes.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace ImageFiles {
// Appends the low bytes of v, lowest first: 0x1007 in 4 bytes becomes 07 10 00 00. A pixel
// 0xAARRGGBB therefore lands as B, G, R, A, and 3 bytes drop the alpha.
inline void Put(std::string& s, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}

// Gives an empty string when libpng reports a failure.
inline std::string Png(int w, int h, const std::vector<uint32_t>& argb)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_BGRA;
    // With a null buffer libpng only works out the size; the second call fills the buffer.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, argb.data(), 0, nullptr))
        return std::string();
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, argb.data(), 0, nullptr))
        return std::string();
    out.resize(size);
    return out;
}

// Alpha is not kept. The standard error manager ends the process on a fatal libjpeg error, so
// callers get no failure value.
inline std::string Jpeg(int w, int h, const std::vector<uint32_t>& argb, int quality = 95)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &mem, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRA;
    // The defaults depend on in_color_space and overwrite the quality and sampling, so they must
    // come between the two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.comp_info[0].h_samp_factor = 1; // no chroma subsampling: small pictures stay close
    info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = (JSAMPROW)(argb.data() + size_t(info.next_scanline) * size_t(w));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // mem and size are final only after jpeg_finish_compress, and the buffer is the caller's to
    // free.
    std::string out(reinterpret_cast<char*>(mem), size);
    jpeg_destroy_compress(&info);
    free(mem);
    return out;
}

// Bottom-up rows (top-down ones, with a negative height, when topDown); 24 bits (rows
// padded to 4 bytes) or 32 bits with alpha.
inline std::string Bmp(int w, int h, const std::vector<uint32_t>& argb, int bits = 24, bool topDown = false)
{
    // Rounds up to a multiple of 4: w = 5 gives 15 bytes of pixels and a row of 16.
    int rowBytes = bits == 32 ? w * 4 : (w * 3 + 3) & ~3;
    std::string s = "BM";
    Put(s, uint32_t(54 + rowBytes * h), 4);
    Put(s, 0, 4);
    Put(s, 54, 4);
    Put(s, 40, 4);
    Put(s, uint32_t(w), 4);
    Put(s, topDown ? uint32_t(-h) : uint32_t(h), 4);
    Put(s, 1, 2);
    Put(s, uint32_t(bits), 2);
    Put(s, 0, 4);
    Put(s, uint32_t(rowBytes * h), 4);
    Put(s, 2835, 4);
    Put(s, 2835, 4);
    Put(s, 0, 4);
    Put(s, 0, 4);
    for (int row = 0; row < h; ++row) {
        int y = topDown ? row : h - 1 - row;
        size_t start = s.size();
        for (int x = 0; x < w; ++x)
            Put(s, argb[size_t(y) * w + x], bits / 8);
        while (int(s.size() - start) < rowBytes)
            s += '\0';
    }
    return s;
}

// Uncompressed 32-bit true colour; topDown sets the origin bit.
inline std::string Tga(int w, int h, const std::vector<uint32_t>& argb, bool topDown)
{
    // The header takes 18 bytes and keeps width and height in 16 bits, so neither may pass 65535.
    std::string s;
    s += char(0);
    s += char(0);
    s += char(2);
    s.append(5, '\0');
    Put(s, 0, 2);
    Put(s, 0, 2);
    Put(s, uint32_t(w), 2);
    Put(s, uint32_t(h), 2);
    s += char(32);
    s += char(topDown ? 0x28 : 0x08);
    for (int row = 0; row < h; ++row) {
        int y = topDown ? row : h - 1 - row;
        for (int x = 0; x < w; ++x)
            Put(s, argb[size_t(y) * w + x], 4);
    }
    return s;
}

// A DDS header; fourCC null gives an RGB(A) surface with the masks.
inline std::string DdsHeader(int w, int h, const char* fourCC, uint32_t bits = 0, uint32_t r = 0, uint32_t g = 0,
                             uint32_t b = 0, uint32_t a = 0)
{
    // Both branches append 28 bytes, which keeps the result at 128 bytes; fourCC must point to at
    // least 4 characters.
    std::string s = "DDS ";
    Put(s, 124, 4);
    Put(s, 0x1007, 4);
    Put(s, uint32_t(h), 4);
    Put(s, uint32_t(w), 4);
    Put(s, 0, 4);
    Put(s, 0, 4);
    Put(s, 1, 4);
    s.append(44, '\0');
    Put(s, 32, 4);
    if (fourCC) {
        Put(s, 0x4, 4);
        s.append(fourCC, 4);
        s.append(20, '\0');
    } else {
        Put(s, a ? 0x41 : 0x40, 4);
        Put(s, 0, 4);
        Put(s, bits, 4);
        Put(s, r, 4);
        Put(s, g, 4);
        Put(s, b, 4);
        Put(s, a, 4);
    }
    Put(s, 0x1000, 4);
    s.append(16, '\0');
    return s;
}
} // namespace ImageFiles
