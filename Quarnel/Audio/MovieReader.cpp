/*
 * Turns an Ogg byte source into Theora packets and decoded frames. Opening stores a function that
 * can make the source again, then runs one shared start sequence: open the source, parse headers,
 * choose a stream and create its decoder. After that the caller alternates between taking a packet
 * and decoding it, and reads the frame and its end time in between. Pages are pulled through one
 * sync buffer, and the granule position carries the time from each decode to the time queries.
 */
#include "Quarnel/Audio/MovieReader.h"

#include "Platform/PathResolver.h"

#include <fstream>
#include <sstream>

namespace PelfroFramework {

namespace {
constexpr int kBlockSize = 4096;
}

CMovieReader::~CMovieReader()
{
    Close();
}

CMovieReader::EOpenResult CMovieReader::Open(const std::string& path)
{
    Close();
    std::string resolved = ResolvePath(path);
    // The lambda keeps its own copy of the resolved path, so a later Rewind can reopen the file
    // without the caller's string.
    m_openSource = [resolved]() -> std::unique_ptr<std::istream> {
        auto file = std::make_unique<std::ifstream>(resolved, std::ios::binary);
        if (!file->is_open())
            return nullptr;
        return file;
    };
    return Start();
}

CMovieReader::EOpenResult CMovieReader::OpenBytes(const std::string& bytes)
{
    Close();
    m_openSource = [bytes]() -> std::unique_ptr<std::istream> { return std::make_unique<std::istringstream>(bytes); };
    return Start();
}

// Without an earlier Open or OpenBytes there is nothing to reopen. The sync state is reset rather
// than cleared, which drops buffered bytes from the old position but keeps its memory; leftovers
// would otherwise be parsed ahead of the new first page.
CMovieReader::EOpenResult CMovieReader::Rewind()
{
    if (!m_openSource)
        return kCannotOpen;
    FreeStreams();
    m_source.reset();
    m_granulePosition = 0;
    if (m_syncReady)
        ogg_sync_reset(&m_sync);
    return Start();
}

CMovieReader::EOpenResult CMovieReader::Start()
{
    m_source = m_openSource();
    if (!m_source) {
        Close();
        return kCannotOpen;
    }
    if (!m_syncReady) {
        ogg_sync_init(&m_sync);
        m_syncReady = true;
    }
    ParseHeaders();
    // Closing on failure releases the source too, so IsOpen is true only after a successful start.
    if (!ChooseVideoStream()) {
        Close();
        return kNoVideo;
    }
    return kOpened;
}

void CMovieReader::FreeStreams()
{
    m_video = nullptr;
    m_streams.clear();
}

// May be called repeatedly. The source function is kept, so Rewind still works after a close.
void CMovieReader::Close()
{
    FreeStreams();
    if (m_syncReady) {
        ogg_sync_clear(&m_sync);
        m_syncReady = false;
    }
    m_source.reset();
    m_granulePosition = 0;
}

bool CMovieReader::ReadPage(ogg_page* page)
{
    if (!m_syncReady)
        return false;
    for (;;) {
        int result = ogg_sync_pageout(&m_sync, page);
        if (result == 1)
            return true;
        // Bytes were skipped to the next capture pattern: a page may still follow in what
        // is buffered, even at the end of the file.
        if (result < 0)
            continue;
        // A short last read sets the stream's failure state but its bytes are still handed over,
        // so the end shows only on the next pass. A 10000-byte file is read as 4096, 4096 and 1808
        // bytes, then this test ends the loop.
        if (!m_source || !*m_source)
            return false;
        char* buffer = ogg_sync_buffer(&m_sync, kBlockSize);
        if (!buffer)
            return false;
        m_source->read(buffer, kBlockSize);
        std::streamsize got = m_source->gcount();
        if (got <= 0)
            return false;
        ogg_sync_wrote(&m_sync, static_cast<long>(got));
    }
}

void CMovieReader::ParseHeaders()
{
    ogg_page page;
    while (ReadPage(&page)) {
        int32_t serial = ogg_page_serialno(&page);
        // Only a beginning-of-stream page makes a record; a second one with the same serial
        // replaces and frees the first.
        if (ogg_page_bos(&page))
            m_streams[serial] = std::make_unique<MovieStream>(serial);
        auto found = m_streams.find(serial);
        if (found == m_streams.end())
            continue;
        MovieStream& stream = *found->second;
        ogg_stream_pagein(&stream.state, &page);
        ogg_packet packet;
        for (;;) {
            // Packets are peeked and removed only once known to be headers or not Theora, because
            // the first data packet must remain for NextVideoPacket.
            int peeked = ogg_stream_packetpeek(&stream.state, &packet);
            if (peeked == 0)
                break;
            if (peeked < 0)
                continue; // a gap; the next peek gives the packet after it
            int result = th_decode_headerin(&stream.info, &stream.comment, &stream.setup, &packet);
            if (result == TH_ENOTFORMAT) {
                ogg_stream_packetout(&stream.state, &packet);
            } else if (result > 0) {
                stream.kind = MovieStream::kTheora;
                ogg_stream_packetout(&stream.state, &packet);
            } else {
                return; // the first data packet (or a damaged header) stays queued
            }
        }
    }
}

// Widens the picture outwards to even columns: with pic_x 3 and pic_width 5 the right edge 8
// stays, the left edge 3 drops to 2, and the result is 6.
int64_t CMovieReader::TextureWidth(const th_info& info)
{
    int64_t x = info.pic_x, w = info.pic_width;
    return ((x + w + 1) & ~int64_t(1)) - (x & ~int64_t(1));
}

int64_t CMovieReader::TextureHeight(const th_info& info)
{
    int64_t y = info.pic_y, h = info.pic_height;
    return ((y + h + 1) & ~int64_t(1)) - (y & ~int64_t(1));
}

bool CMovieReader::IsPlayable(const th_info& info) const
{
    // The sums are made in 64 bits since the header fields are 32-bit: an offset of 4294967295
    // plus a width of 2 would wrap to 1 and pass.
    const int64_t side = m_maxSide;
    // The frame conversion reads the planes at the picture's offset, so the picture must lie
    // inside the frame; the decoder allocates whole frames, so they are capped as well.
    return info.fps_numerator > 0 && info.fps_denominator > 0 && info.pic_width > 0 && info.pic_height > 0 &&
           info.frame_width <= side && info.frame_height <= side &&
           int64_t(info.pic_x) + info.pic_width <= int64_t(info.frame_width) &&
           int64_t(info.pic_y) + info.pic_height <= int64_t(info.frame_height) && TextureWidth(info) <= side &&
           TextureHeight(info) <= side &&
           (info.pixel_fmt == TH_PF_420 || info.pixel_fmt == TH_PF_422 || info.pixel_fmt == TH_PF_444);
}

bool CMovieReader::ChooseVideoStream()
{
    m_video = nullptr;
    for (auto& entry : m_streams) {
        MovieStream& stream = *entry.second;
        // A stream whose setup header never came has no decoder to make.
        if (!m_video && stream.kind == MovieStream::kTheora && stream.setup && IsPlayable(stream.info)) {
            stream.decoder = th_decode_alloc(&stream.info, stream.setup);
            if (stream.decoder) {
                // Level 0 turns the decoder's post-processing off.
                int level = 0;
                th_decode_ctl(stream.decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof level);
                m_video = &stream;
                continue;
            }
        }
        // Reached by streams that are not playable, by those after the chosen one, and by one
        // whose decoder could not be allocated.
        stream.active = false;
    }
    return m_video != nullptr;
}

// Queued packets go first, starting with the one left by ParseHeaders. The packet points into
// libogg's stream buffer, so decode it before asking for another.
bool CMovieReader::NextVideoPacket(ogg_packet* packet)
{
    if (!m_video)
        return false;
    for (;;) {
        int result = ogg_stream_packetout(&m_video->state, packet);
        if (result == 1)
            return true;
        // A gap: the packets after it are still queued (they may be the last ones).
        if (result < 0)
            continue;
        ogg_page page;
        if (!ReadPage(&page))
            return false;
        auto found = m_streams.find(ogg_page_serialno(&page));
        // Feeding only the active stream keeps packets nobody takes from piling up in the others.
        if (found != m_streams.end() && found->second->active)
            ogg_stream_pagein(&found->second->state, &page);
    }
}

// Needs a chosen video stream. The local starts from the old position, so a packet that gives no
// new one leaves the time unchanged.
int CMovieReader::DecodePacket(ogg_packet* packet)
{
    ogg_int64_t position = m_granulePosition;
    int result = th_decode_packetin(m_video->decoder, packet, &position);
    m_granulePosition = position;
    return result;
}

double CMovieReader::GranuleTime() const
{
    return m_video ? th_granule_time(m_video->decoder, m_granulePosition) : -1.0;
}

double CMovieReader::FrameEndTime() const
{
    if (!m_video || m_granulePosition < 0)
        return -1.0;
    // At 25/1 frames per second, frame index 0 ends at 1 * 1 / 25 = 0.04 seconds. The conversion
    // to double comes first, so nothing is lost to integer division.
    const th_info& info = m_video->info;
    return double(th_granule_frame(m_video->decoder, m_granulePosition) + 1) * info.fps_denominator /
           info.fps_numerator;
}

// The planes stay in the decoder's memory; use them before the next packet is decoded or the
// stream is rewound or closed.
bool CMovieReader::GetFrame(th_ycbcr_buffer buffer) const
{
    return m_video && th_decode_ycbcr_out(m_video->decoder, buffer) == 0;
}

} // namespace PelfroFramework
