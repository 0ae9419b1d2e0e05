#pragma once
// One logical stream of an Ogg movie file: libogg's packet assembly for its serial number
// and, for a Theora stream, the decoded headers and the decoder. Made and freed by the movie
// reader, which owns every record. Main thread only.

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>

namespace PelfroFramework {

struct MovieStream
{
    static constexpr int kTheora = 1;
    static constexpr int kOther = 2;

    explicit MovieStream(int32_t serialNumber);
    // ogg_stream_clear, th_comment_clear and th_info_clear; a Theora record frees its setup
    // and decoder first.
    ~MovieStream();
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    int32_t serial;
    ogg_stream_state state;
    int kind = kOther;
    bool active = true;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
};

} // namespace PelfroFramework
