#include "Kit/GL/ImageDecoder.h"

#include "Kit/GL/DdsDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {
// Keeps decoded pictures to a size whose byte count fits an int.
constexpr unsigned kMaxSide = 16384;

bool StartsWith(const void* data, size_t size, const char* magic, size_t n)
{
    return size >= n && std::memcmp(data, magic, n) == 0;
}

struct JpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

struct PngSource
{
    const unsigned char* data;
    size_t size;
    size_t at;
};

void ReadPng(png_structp png, png_bytep out, png_size_t n)
{
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > source->size - source->at)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->at, n);
    source->at += n;
}

void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}
} // namespace

bool ImageDecoder::IsDds(const void* data, size_t size)
{
    return StartsWith(data, size, "DDS ", 4);
}

int ImageDecoder::Decode(const void* data, size_t size, Mode mode, DecodedImage* out)
{
    if (!data || size == 0)
        return kInvalidData;
    if (IsDds(data, size))
        return mode == Mode::Declared ? DdsDecoder::Decode(data, size, out) : DdsDecoder::DecodeAsArgb(data, size, out);
    if (StartsWith(data, size, "\x89PNG", 4))
        return DecodePng(data, size, out);
    if (StartsWith(data, size, "\xFF\xD8", 2))
        return DecodeJpeg(data, size, out);
    return DecodeOther(data, size, out);
}

int ImageDecoder::DecodePng(const void* data, size_t size, DecodedImage* out)
{
    // The classic interface: libpng's simplified one converts through linear light when
    // adding alpha and is many times slower.
    if (size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return kInvalidData;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png)
        return kOutOfMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return kOutOfMemory;
    }
    PngSource source{static_cast<const unsigned char*>(data), size, 0};
    std::vector<png_bytep> rows;
    // Nothing with a destructor is made between setjmp and the decoder's calls.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out->pixels.clear();
        return kInvalidData;
    }
    png_set_read_fn(png, &source, ReadPng);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        png_destroy_read_struct(&png, &info, nullptr);
        return kInvalidData;
    }
    // Everything becomes 8-bit B, G, R, A bytes: 0xAARRGGBB words on a little-endian machine.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out->width = int(width);
    out->height = int(height);
    out->pixels.assign(size_t(width) * height, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out->pixels.data() + size_t(y) * width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return kOk;
}

int ImageDecoder::DecodeJpeg(const void* data, size_t size, DecodedImage* out)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnJpegError;
    error.mgr.output_message = OnJpegMessage;
    // Nothing with a destructor lives between setjmp and the decoder's calls.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        out->pixels.clear();
        return kInvalidData;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width > kMaxSide ||
        info.image_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        return kInvalidData;
    }
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    out->width = int(info.output_width);
    out->height = int(info.output_height);
    out->pixels.assign(size_t(out->width) * out->height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(out->pixels.data() + size_t(info.output_scanline) * out->width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return kOk;
}

int ImageDecoder::DecodeOther(const void* data, size_t size, DecodedImage* out)
{
    if (size > size_t(0x7FFFFFFF))
        return kInvalidData;
    int w = 0, h = 0, channels = 0;
    const stbi_uc* bytes = static_cast<const stbi_uc*>(data);
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels) || w <= 0 || h <= 0 || unsigned(w) > kMaxSide ||
        unsigned(h) > kMaxSide)
        return kInvalidData;
    stbi_uc* rgba = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!rgba)
        return kInvalidData;
    out->width = w;
    out->height = h;
    out->pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        out->pixels[i] = DWORD(p[3]) << 24 | DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return kOk;
}
