// Movie figures for a 1024x768 Theora movie with motion: bare libtheora decoding (Ogg
// demultiplexing, packets in, frames out) next to the movie's own path per frame: decoding
// through its reader, converting the planes to ARGB and writing into a locked kit texture (the kit's CPU copy; the GL
// upload waits for the next bind and is not counted). Each figure is per frame.
#include "Kit/GL/Graphics.h"
#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/Audio/MovieReader.h"

#include "BenchEngine.h"
#include "tools/MovieFiles.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Sets the length of the movie and also serves as the expected frame count: the bare decoder
// checks its result against it, and the per-pass item counts are multiplied by it.
constexpr int kFrames = 30;

const std::string& Movie()
{
    // Encoded on the first call and kept for the process. The benchmarks call Movie() before their
    // timed loops, so encoding never enters a figure.
    static const std::string bytes = [] {
        MovieFiles::SMovieSpec spec;
        spec.width = 1024;
        spec.height = 768;
        spec.frames = kFrames;
        spec.quality = 40;
        spec.fpsNumerator = 30;
        // The rings are 4000 wide in squared radius and their centre moves 8 pixels right per
        // frame. In frame 0 the centre (512, 384) gives 0 / 4000 = 0, even, so Cb is 160; at x =
        // 576 it is 4096 / 4000 = 1, odd, so Cb is 90. Luma stays within 40..219 and Cr within
        // 60..199, so the uint8_t casts lose nothing.
        spec.pixel = [](int frame, int x, int y) {
            int cx = x - 512 - frame * 8, cy = y - 384;
            bool ring = ((cx * cx + cy * cy) / 4000) % 2 != 0;
            return MovieFiles::SYCbCr{uint8_t(40 + (x + frame * 5) % 180), uint8_t(ring ? 90 : 160),
                                      uint8_t(60 + (y + frame * 3) % 140)};
        };
        return MovieFiles::Encode(spec);
    }();
    return bytes;
}

// Each iteration builds the whole Ogg and Theora state anew, decodes the movie and frees
// everything, so set-up and header parsing are part of the time.
void BM_TheoraDecodeBare(benchmark::State& state)
{
    const std::string& bytes = Movie();
    for (auto _ : state) {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        // The whole movie goes in at once, so the page loop below never has to stop and feed more
        // data.
        char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
        std::memcpy(buffer, bytes.data(), bytes.size());
        ogg_sync_wrote(&sync, long(bytes.size()));
        ogg_stream_state stream;
        bool haveStream = false;
        th_info info;
        th_comment comment;
        th_info_init(&info);
        th_comment_init(&comment);
        th_setup_info* setup = nullptr;
        th_dec_ctx* decoder = nullptr;
        ogg_page page;
        ogg_packet packet;
        int frames = 0;
        while (ogg_sync_pageout(&sync, &page) == 1) {
            if (!haveStream) {
                // The stream takes its serial number from the first page; ogg_stream_pagein
                // refuses pages that carry another one.
                ogg_stream_init(&stream, ogg_page_serialno(&page));
                haveStream = true;
            }
            ogg_stream_pagein(&stream, &page);
            while (ogg_stream_packetout(&stream, &packet) == 1) {
                if (!decoder) {
                    // A positive result means a header packet was consumed. Zero means the first
                    // video packet has arrived: the decoder is created then, and this same packet
                    // must go on to th_decode_packetin or the first frame would be lost.
                    if (th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                        continue;
                    decoder = th_decode_alloc(&info, setup);
                }
                ogg_int64_t granule;
                // Zero means a new frame. A repeated frame returns TH_DUPFRAME and is not counted.
                if (th_decode_packetin(decoder, &packet, &granule) == 0) {
                    th_ycbcr_buffer planes;
                    th_decode_ycbcr_out(decoder, planes);
                    benchmark::DoNotOptimize(planes[0].data[0]);
                    frames++;
                }
            }
        }
        if (frames != kFrames)
            state.SkipWithError("not every frame decoded");
        th_decode_free(decoder);
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        // Without a page the stream state was never initialised, so it must not be cleared.
        if (haveStream)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    // One iteration decodes all 30 frames, so the item rate reads as frames per second.
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_TheoraDecodeBare)->Unit(benchmark::kMillisecond);

// What the movie entity does for every frame it shows.
void MovieFrames(benchmark::State& state, bool convert, bool keyed = false)
{
    using PelfroFramework::CMovieEntity;
    using PelfroFramework::CMovieReader;
    SBenchGraphics bench;
    Graphics& gfx = bench.gfx;
    const std::string& bytes = Movie();
    CMovieEntity::SPictureOptions options;
    options.chromaKey = keyed;
    options.softEdges = keyed;
    HTEXTURE texture = 0;
    for (auto _ : state) {
        // A fresh reader for each pass starts the movie from its beginning; opening it is timed
        // too.
        CMovieReader reader;
        if (reader.OpenBytes(bytes) != CMovieReader::kOpened) {
            state.SkipWithError("the movie does not open");
            break;
        }
        const th_info& info = *reader.GetInfo();
        // The size is known only once a reader has opened the movie, so the texture is made in the
        // first pass and reused afterwards.
        if (!texture)
            texture = gfx.Texture_Create(int(CMovieReader::TextureWidth(info)), int(CMovieReader::TextureHeight(info)));
        ogg_packet packet;
        while (reader.NextVideoPacket(&packet)) {
            th_ycbcr_buffer planes;
            // The order matters: convert is tested last, so the decode-only run still decodes and
            // fetches each frame and differs only in the lock and conversion.
            if (reader.DecodePacket(&packet) != 0 || !reader.GetFrame(planes) || !convert)
                continue;
            DWORD* pixels = gfx.Texture_Lock(texture, false, 0, 0, 0, 0);
            // The row length passed is the texture's width, not the picture's, because the rows
            // are written straight into the locked texture.
            CMovieEntity::ConvertPlanes(planes, info, pixels, gfx.Texture_GetWidth(texture, false), options);
            gfx.Texture_Unlock(texture);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_MovieDecodeOnly(benchmark::State& state)
{
    MovieFrames(state, false);
}
BENCHMARK(BM_MovieDecodeOnly)->Unit(benchmark::kMillisecond);

void BM_MovieDecodeConvertUpload(benchmark::State& state)
{
    MovieFrames(state, true);
}
BENCHMARK(BM_MovieDecodeConvertUpload)->Unit(benchmark::kMillisecond);

// The same with the chroma key and soft edges on.
void BM_MovieDecodeConvertUploadKeyed(benchmark::State& state)
{
    MovieFrames(state, true, true);
}
BENCHMARK(BM_MovieDecodeConvertUploadKeyed)->Unit(benchmark::kMillisecond);

// Conversion alone, of one decoded frame. "keyed": with chroma key and soft edges; "scalar":
// the one-pixel-at-a-time form through packed words, for comparison with the movie's path.
void BM_MovieConvertFrame(benchmark::State& state)
{
    using PelfroFramework::CMovieEntity;
    using PelfroFramework::CMovieReader;
    // The planes hold pointers to pixel data rather than the pixels, so the reader stays alive
    // through the timed loop and decodes nothing after the chosen frame.
    CMovieReader reader;
    reader.OpenBytes(Movie());
    ogg_packet packet;
    th_ycbcr_buffer planes;
    while (reader.NextVideoPacket(&packet))
        if (reader.DecodePacket(&packet) == 0 && reader.GetFrame(planes))
            break;
    const th_info& info = *reader.GetInfo();
    std::vector<uint32_t> packed(size_t(info.pic_width) * info.pic_height);
    // Rows are packed without padding, which is why pic_width is also the output row length below.
    // Both buffers are allocated once, outside the timing.
    std::vector<DWORD> out(packed.size());
    CMovieEntity::SPictureOptions options;
    options.chromaKey = state.range(1) != 0;
    options.softEdges = state.range(1) != 0;
    const bool scalar = state.range(0) != 0;
    for (auto _ : state) {
        if (scalar) {
            // The scalar form needs the planes packed into words first, and that step counts
            // towards its time.
            CMovieEntity::PackPicture(planes, info, packed.data());
            CMovieEntity::ConvertPicture(packed.data(), int(info.pic_width), int(info.pic_height), out.data(),
                                         int(info.pic_width), options);
        } else {
            CMovieEntity::ConvertPlanes(planes, info, out.data(), int(info.pic_width), options);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
// The product gives four runs; the argument names follow the order of state.range(0) and
// state.range(1).
BENCHMARK(BM_MovieConvertFrame)
    ->ArgNames({"scalar", "keyed"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
