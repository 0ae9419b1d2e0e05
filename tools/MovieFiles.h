#pragma once
// A writer of small Ogg/Theora movies (libtheora's encoder) for test media, benchmarks,
// fuzz seeds and the demo's movie: any picture size and offset, the three pixel formats,
// any frame rate, duplicated frames, an extra logical stream, a Theora stream without its
// setup header, left-out pages and header-only files.

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace MovieFiles {

struct SYCbCr
{
    uint8_t y, cb, cr;
};

// The picture of frame at (x, y), counted from the picture's top-left.
using PixelFunction = std::function<SYCbCr(int frame, int x, int y)>;

// A uniform grey per frame, distinct for each of the first frames.
inline uint8_t FrameLuma(int frame)
{
    return uint8_t(30 + (frame * 12) % 200);
}

struct SMovieSpec
{
    int width = 48; // the picture
    int height = 32;
    int picX = 0; // the picture's offset inside the frame
    int picY = 0;
    th_pixel_fmt pixelFormat = TH_PF_420;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int frames = 8;
    int quality = 63;
    int keyframeInterval = 64;
    int serial = 7000;
    PixelFunction pixel; // default: FrameLuma grey
    std::map<int, int> duplicates; // frame index -> number of repeats after it
    bool extraStream = false;      // a non-Theora stream, serial below the video's, interleaved
    bool brokenStreamFirst = false; // a Theora stream without its setup header, serial below
    bool headersOnly = false;
    bool omitSetup = false; // the video stream ends after its comment header
    std::set<int> droppedPages; // video data pages left out (0 is the first frame's)
};

namespace Detail {
inline void WritePage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// Every queued packet of the stream into pages of their own.
inline void Flush(std::string& out, ogg_stream_state& stream)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        WritePage(out, page);
}

inline void PutPacket(ogg_stream_state& stream, unsigned char* data, long bytes, bool bos, bool eos, int64_t granule,
                      int64_t number)
{
    ogg_packet packet;
    packet.packet = data;
    packet.bytes = bytes;
    packet.b_o_s = bos;
    packet.e_o_s = eos;
    packet.granulepos = granule;
    packet.packetno = number;
    ogg_stream_packetin(&stream, &packet);
}
} // namespace Detail

// The frame holding the picture: the picture and its offset rounded up to 16 pixels.
inline int FrameSide(int offset, int size)
{
    return (offset + size + 15) & ~15;
}

inline std::string Encode(const SMovieSpec& spec)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = unsigned(FrameSide(spec.picX, spec.width));
    info.frame_height = unsigned(FrameSide(spec.picY, spec.height));
    info.pic_width = unsigned(spec.width);
    info.pic_height = unsigned(spec.height);
    info.pic_x = unsigned(spec.picX);
    info.pic_y = unsigned(spec.picY);
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = spec.pixelFormat;
    info.fps_numerator = unsigned(spec.fpsNumerator);
    info.fps_denominator = unsigned(spec.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.target_bitrate = 0;
    info.quality = spec.quality;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) {
        th_info_clear(&info);
        return std::string();
    }
    int interval = spec.keyframeInterval;
    th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof interval);
    th_comment comment;
    th_comment_init(&comment);

    std::string out;
    ogg_stream_state video, extra, broken;
    ogg_stream_init(&video, spec.serial);
    ogg_stream_init(&extra, spec.serial - 1);
    ogg_stream_init(&broken, spec.serial - 2);
    ogg_packet packet;

    // Headers: every beginning-of-stream page first, then the rest of the headers.
    std::vector<std::vector<unsigned char>> headerBytes;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
        headerBytes.emplace_back(packet.packet, packet.packet + packet.bytes);
    auto header = [&](ogg_stream_state& stream, size_t i, bool bos) {
        Detail::PutPacket(stream, headerBytes[i].data(), long(headerBytes[i].size()), bos, false, 0, int64_t(i));
        Detail::Flush(out, stream);
    };
    if (spec.brokenStreamFirst)
        header(broken, 0, true);
    header(video, 0, true);
    unsigned char extraHeader[] = "extra stream header";
    if (spec.extraStream) {
        Detail::PutPacket(extra, extraHeader, long(sizeof extraHeader), true, false, 0, 0);
        Detail::Flush(out, extra);
    }
    if (spec.brokenStreamFirst)
        header(broken, 1, false); // the comment header, and never a setup header
    for (size_t i = 1; i < (spec.omitSetup ? 2 : headerBytes.size()); ++i)
        Detail::PutPacket(video, headerBytes[i].data(), long(headerBytes[i].size()), false, false, 0, int64_t(i));
    Detail::Flush(out, video);

    if (!spec.headersOnly && !spec.omitSetup) {
        const int frameW = int(info.frame_width), frameH = int(info.frame_height);
        const int xShift = (spec.pixelFormat & 1) ? 0 : 1, yShift = (spec.pixelFormat & 2) ? 0 : 1;
        std::vector<unsigned char> planes[3];
        th_ycbcr_buffer buffer;
        for (int p = 0; p < 3; ++p) {
            buffer[p].width = p ? frameW >> xShift : frameW;
            buffer[p].height = p ? frameH >> yShift : frameH;
            buffer[p].stride = buffer[p].width;
            planes[p].assign(size_t(buffer[p].width) * buffer[p].height, 0);
            buffer[p].data = planes[p].data();
        }
        int page = 0;
        int64_t extraNumber = 1;
        for (int frame = 0; frame < spec.frames; ++frame) {
            // Outside the picture the frame is black luma with strong chroma, so a reader that
            // misses the offset shows it.
            std::fill(planes[0].begin(), planes[0].end(), 0);
            std::fill(planes[1].begin(), planes[1].end(), 255);
            std::fill(planes[2].begin(), planes[2].end(), 0);
            for (int y = 0; y < spec.height; ++y)
                for (int x = 0; x < spec.width; ++x) {
                    SYCbCr c = spec.pixel ? spec.pixel(frame, x, y) : SYCbCr{FrameLuma(frame), 128, 128};
                    int fx = spec.picX + x, fy = spec.picY + y;
                    planes[0][size_t(fy) * frameW + fx] = c.y;
                    size_t chroma = size_t(fy >> yShift) * buffer[1].stride + (fx >> xShift);
                    planes[1][chroma] = c.cb;
                    planes[2][chroma] = c.cr;
                }
            auto dup = spec.duplicates.find(frame);
            if (dup != spec.duplicates.end()) {
                int count = dup->second;
                th_encode_ctl(encoder, TH_ENCCTL_SET_DUP_COUNT, &count, sizeof count);
            }
            th_encode_ycbcr_in(encoder, buffer);
            bool last = frame + 1 == spec.frames;
            while (th_encode_packetout(encoder, last, &packet) > 0) {
                ogg_stream_packetin(&video, &packet);
                ogg_page out1;
                while (ogg_stream_flush(&video, &out1)) {
                    if (!spec.droppedPages.count(page))
                        Detail::WritePage(out, out1);
                    page++;
                }
                if (spec.extraStream) {
                    unsigned char data[16] = {'x', 't', 'r', 'a'};
                    Detail::PutPacket(extra, data, long(sizeof data), false, last, extraNumber, extraNumber);
                    extraNumber++;
                    Detail::Flush(out, extra);
                }
            }
        }
    }
    ogg_stream_clear(&video);
    ogg_stream_clear(&extra);
    ogg_stream_clear(&broken);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

} // namespace MovieFiles
