#pragma once
// The Ogg and Theora side of the movie entity: reads an Ogg file in 4096-byte blocks only
// when a page is needed, keeps one record per logical stream, decodes the Theora headers,
// chooses the video stream and hands out its packets and decoded frames.
//
// A Theora stream is chosen only when it is playable: all three headers were read (so
// the decoder has its setup), the frame rate is not zero, and the frame, the picture and
// the texture the picture needs fit the largest movie side, computed without overflow. Pages of streams that were not chosen, and of serials without a record, are
// dropped; a gap in the video stream is skipped. Main thread only.

#include "Kit/TextureLimits.h"
#include "Quarnel/Audio/MovieStream.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>

namespace PelfroFramework {

class CMovieReader
{
public:
    enum EOpenResult
    {
        kCannotOpen, // the file could not be opened
        kNoVideo,    // no playable Theora stream; everything is closed
        kOpened,
    };

    // The largest frame side a movie may declare. The decoder allocates its frames, and the
    // entity a texture, from the header alone: a few bytes claiming the kit's largest side
    // cost over a gigabyte and stall the frames, while real movies stay far below this.
    static constexpr int kMaxMovieSide = kKitMaxTextureSide / 2;

    explicit CMovieReader(int maxSide = kMaxMovieSide) : m_maxSide(maxSide) {}
    ~CMovieReader();
    CMovieReader(const CMovieReader&) = delete;
    CMovieReader& operator=(const CMovieReader&) = delete;

    // The file (any separator and letter case, through the path resolver).
    EOpenResult Open(const std::string& path);
    // A movie held in memory (fuzzing, tests).
    EOpenResult OpenBytes(const std::string& bytes);
    // Back to the start: the records are freed, the source is opened anew and the headers
    // are read again.
    EOpenResult Rewind();
    void Close();
    bool IsOpen() const { return m_source != nullptr; }

    // Whether a complete page could be assembled, reading more of the file as needed.
    bool ReadPage(ogg_page* page);
    // Reads pages until the first video data packet (which stays queued) or the end.
    void ParseHeaders();
    // The first playable Theora record in ascending serial order gets its decoder; every
    // other record is marked inactive. False when none is playable.
    bool ChooseVideoStream();
    // False at the end of the data.
    bool NextVideoPacket(ogg_packet* packet);
    // th_decode_packetin's result (0 a new frame, TH_DUPFRAME a repeated one, < 0 an error).
    int DecodePacket(ogg_packet* packet);
    // End time, in seconds, of the frame at the last granule position.
    double GranuleTime() const;
    // End time of the last decoded frame: (frame index + 1) / frame rate, -1 without a
    // granule position.
    double FrameEndTime() const;
    bool GetFrame(th_ycbcr_buffer buffer) const;

    // Whether the decoded headers describe a stream this reader can play.
    bool IsPlayable(const th_info& info) const;
    // The texture a picture needs, rounded to even pixel boundaries.
    static int64_t TextureWidth(const th_info& info);
    static int64_t TextureHeight(const th_info& info);

    MovieStream* GetVideoStream() const { return m_video; }
    const th_info* GetInfo() const { return m_video ? &m_video->info : nullptr; }
    const std::map<int32_t, std::unique_ptr<MovieStream>>& GetStreams() const { return m_streams; }
    int64_t GetGranulePosition() const { return m_granulePosition; }

private:
    EOpenResult Start();
    void FreeStreams();

    int m_maxSide;
    std::function<std::unique_ptr<std::istream>()> m_openSource;
    std::unique_ptr<std::istream> m_source;
    std::map<int32_t, std::unique_ptr<MovieStream>> m_streams;
    MovieStream* m_video = nullptr; // one of m_streams
    ogg_sync_state m_sync;
    bool m_syncReady = false;
    int64_t m_granulePosition = 0;
};

} // namespace PelfroFramework
