// The movie's Ogg and Theora reading over arbitrary bytes: page assembly, header decoding,
// the choice of the video stream with its size checks, the first frames, and their packing
// and conversion with every picture option on. Pictures are capped at 1024 pixels a side
// here, so the decoder's frames fit the fuzzer's memory; the checks are the same.
#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/Audio/MovieReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int kMaxSide = 1024;
constexpr int kPackets = 12;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using PelfroFramework::CMovieEntity;
    using PelfroFramework::CMovieReader;
    CMovieReader reader(kMaxSide);
    if (reader.OpenBytes(std::string(reinterpret_cast<const char*>(data), size)) != CMovieReader::kOpened)
        return 0;
    const th_info& info = *reader.GetInfo();
    if (!reader.IsPlayable(info) || CMovieReader::TextureWidth(info) > kMaxSide ||
        CMovieReader::TextureWidth(info) < info.pic_width)
        std::abort();
    CMovieEntity::SPictureOptions options;
    options.chromaKey = true;
    options.softEdges = true;
    options.softSizeX = int(size % 37);
    options.softSizeY = int(size % 23);
    const int pitch = int(CMovieReader::TextureWidth(info));
    std::vector<DWORD> texture(size_t(pitch) * CMovieReader::TextureHeight(info));
    ogg_packet packet;
    for (int i = 0; i < kPackets && reader.NextVideoPacket(&packet); ++i) {
        int result = reader.DecodePacket(&packet);
        double end = reader.FrameEndTime();
        if (end != end) // NaN: the frame rate check failed
            std::abort();
        th_ycbcr_buffer planes;
        if (result == 0 && reader.GetFrame(planes)) {
            CMovieEntity::ConvertPlanes(planes, info, texture.data(), pitch, options);
        }
    }
    if (reader.Rewind() != CMovieReader::kOpened)
        std::abort(); // the same bytes read the same way again
    return 0;
}
