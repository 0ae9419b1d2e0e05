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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return kInvalidData;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return kInvalidData;
    }
    // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    out->width = int(image.width);
    out->height = int(image.height);
    out->pixels.assign(size_t(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        out->pixels.clear();
        return kInvalidData;
    }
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
