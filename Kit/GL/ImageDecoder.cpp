/*
 * Decode picks a decoder from the leading bytes, and each decoder fills the same DecodedImage and
 * reports failure through its return code. The PNG, JPEG and stb_image paths share one order: read
 * the header, refuse sides or pixel counts the input could not back, and only then size the pixel
 * vector. libpng and libjpeg report errors by a long jump back into the decoding method, which
 * frees the library's state and clears the pixels. On failure width and height may already be set,
 * so callers must go by the result.
 */
#include "Kit/GL/ImageDecoder.h"

#include "Kit/GL/DdsDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdint>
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
constexpr unsigned kMaxSide = unsigned(ImageDecoder::kMaxSide);
// Deflate codes at most 258 bytes in two bits.
constexpr uint64_t kDeflateMaxRatio = 1032;
// Every Huffman-coded JPEG spends at least one bit on each 8x8 block of each component
// (the DC difference's code), so a byte covers at most 8 blocks of one component.
constexpr uint64_t kJpegMaxPixelsPerByte = 8 * 64;

// Built byte by byte, so the value is little-endian on any machine and p needs no alignment. The
// caller has checked the size.
uint32_t Read16(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Read32(const unsigned char* p)
{
    return Read16(p) | Read16(p + 2) << 16;
}

// Whether an uncompressed BMP or TGA holds the pixel data its header declares (the last
// BMP row may lack its padding); RLE TGA at least the packets that many pixels need.
// Data of another kind passes: the decoder judges it.
bool HoldsDeclaredPixels(const unsigned char* d, size_t size)
{
    if (size >= 2 && d[0] == 'B' && d[1] == 'M') {
        // 30 bytes reach the end of the bit depth at offset 28, the furthest field read before the
        // next size check.
        if (size < 30)
            return false;
        uint64_t offset = Read32(d + 10), header = Read32(d + 14);
        uint64_t w, h, bits, compression = 0;
        // A 12-byte header stores its sides as 16-bit values and has no compression field.
        if (header == 12) {
            w = Read16(d + 18);
            h = Read16(d + 20);
            bits = Read16(d + 24);
        } else {
            if (size < 34)
                return false;
            int32_t sw = int32_t(Read32(d + 18)), sh = int32_t(Read32(d + 22));
            w = sw < 0 ? 0 : uint64_t(sw);
            // Widened before negating, because -2147483648 has no positive 32-bit counterpart.
            h = sh < 0 ? uint64_t(-int64_t(sh)) : uint64_t(sh); // negative: rows top-down
            bits = Read16(d + 28);
            compression = Read32(d + 30);
        }
        // 0, 3 and 6 are the uncompressed layouts. With another value the data size does not
        // follow from the sides, so the decoder decides.
        if (compression != 0 && compression != 3 && compression != 6)
            return true;
        // Keeps both subtractions below from wrapping: h - 1 needs a row, size - offset an offset
        // inside the data.
        if (w == 0 || h == 0 || offset > size)
            return false;
        // Rows are padded to 4 bytes. With w = 3 and 24 bits, stride is 12 and lastRow 9, so two
        // rows need 21 bytes.
        uint64_t stride = (w * bits + 31) / 32 * 4, lastRow = (w * bits + 7) / 8;
        return size - offset >= stride * (h - 1) + lastRow;
    }
    if (size < 18)
        return false;
    unsigned type = d[2];
    // Pixels follow the 18-byte header, an id text of d[0] bytes and the colour map. No id and 256
    // entries of 24 bits give 18 + 768 = 786.
    uint64_t start = 18 + uint64_t(d[0]) + (d[1] ? uint64_t(Read16(d + 5)) * ((d[7] + 7u) / 8) : 0);
    uint64_t pixels = uint64_t(Read16(d + 12)) * Read16(d + 14), bytes = (d[16] + 7u) / 8;
    // Types 1 to 3 and 9 to 11 are TGA's image types, so such data fails here; another type is
    // left to the decoder.
    if (start > size || bytes == 0)
        return type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11;
    uint64_t left = size - start;
    if (type == 1 || type == 2 || type == 3)
        return left >= pixels * bytes;
    // A packet covers at most 128 pixels and takes at least a count byte and one pixel. With
    // 4-byte pixels, 100 bytes left allow 100 / 5 + 1 = 21 packets, or 2688 pixels; the extra one
    // absorbs the rounding.
    if (type == 9 || type == 10 || type == 11)
        return (left / (1 + bytes) + 1) * 128 >= pixels;
    return true;
}

bool StartsWith(const void* data, size_t size, const char* magic, size_t n)
{
    return size >= n && std::memcmp(data, magic, n) == 0;
}

// mgr must stay the first member: libjpeg hands back only a pointer to it, which OnJpegError casts
// to the whole struct.
struct JpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that this handler never return, so it jumps to the setjmp in DecodeJpeg.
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

// libpng pulls its input through this. at never passes size, so the subtraction cannot wrap, and
// png_error does not return, so the copy stays in bounds.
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

// TGA has no signature at its start, so the formats that have one are tried first and DecodeOther
// takes the rest.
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
    // Built before setjmp, so it is still alive after a jump and is destroyed by the normal
    // return.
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
    // Each row is a filter byte and the row's bytes, all of it deflated into the file.
    uint64_t rawBytes = uint64_t(height) * (uint64_t(png_get_rowbytes(png, info)) + 1);
    // The row size is still the file's own format here, as no conversion is set yet. An 8192 x
    // 8192 RGBA picture has 8192 * 32769 = 268443648 raw bytes, so a file under 260120 bytes is
    // refused.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        rawBytes > uint64_t(size) * kDeflateMaxRatio) {
        png_destroy_read_struct(&png, &info, nullptr);
        return kInvalidData;
    }
    // Everything becomes 8-bit B, G, R, A bytes: 0xAARRGGBB words on a little-endian machine.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // Adds opaque alpha only where the picture has none after the expansion.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // The conversions must be requested before this call; from here a row takes width * 4 bytes,
    // which is what the row pointers below rely on.
    png_read_update_info(png, info);
    out->width = int(width);
    out->height = int(height);
    out->pixels.assign(size_t(width) * height, 0);
    rows.resize(height);
    // libpng writes straight into pixels, so the vector must not be resized until reading ends.
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out->pixels.data() + size_t(y) * width);
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its picture data still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return kOk;
}

int ImageDecoder::DecodeJpeg(const void* data, size_t size, DecodedImage* out)
{
    jpeg_decompress_struct info;
    JpegError error;
    // Set before jpeg_create_decompress, which can itself report an error. jpeg_std_error fills in
    // every handler, so the two overrides must follow it.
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
    // At 512 pixels per byte, a 1000-byte file may declare at most 512000 pixels.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width > kMaxSide ||
        info.image_height > kMaxSide ||
        uint64_t(info.image_width) * info.image_height > uint64_t(size) * kJpegMaxPixelsPerByte) {
        jpeg_destroy_decompress(&info);
        return kInvalidData;
    }
    // A libjpeg-turbo colour space: B, G, R and an opaque alpha byte, the same layout DecodePng
    // produces.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    out->width = int(info.output_width);
    out->height = int(info.output_height);
    out->pixels.assign(size_t(out->width) * out->height, 0);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row.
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
    // stb_image takes the length as an int.
    if (size > size_t(0x7FFFFFFF))
        return kInvalidData;
    int w = 0, h = 0, channels = 0;
    const stbi_uc* bytes = static_cast<const stbi_uc*>(data);
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels))
        return kInvalidData;
    // A BMP with its rows top-down declares a negative height, which the decoder takes.
    if (h < 0 && h > -int(kMaxSide) - 1)
        h = -h;
    // Must come before the load, which allocates from the header's sides.
    if (w <= 0 || h <= 0 || unsigned(w) > kMaxSide || unsigned(h) > kMaxSide || !HoldsDeclaredPixels(bytes, size))
        return kInvalidData;
    stbi_uc* rgba = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!rgba)
        return kInvalidData;
    out->width = w;
    out->height = h;
    out->pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        // stb_image gives R, G, B, A bytes: 10 20 30 FF in hex becomes 0xFF102030.
        out->pixels[i] = DWORD(p[3]) << 24 | DWORD(p[0]) << 16 | DWORD(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return kOk;
}
