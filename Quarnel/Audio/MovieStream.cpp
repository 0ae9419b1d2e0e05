#include "Quarnel/Audio/MovieStream.h"

namespace PelfroFramework {

MovieStream::MovieStream(int32_t serialNumber) : serial(serialNumber)
{
    ogg_stream_init(&state, serialNumber);
    th_info_init(&info);
    th_comment_init(&comment);
}

MovieStream::~MovieStream()
{
    // A stream that saw only some of its headers may hold a setup without being Theora.
    if (setup)
        th_setup_free(setup);
    if (decoder)
        th_decode_free(decoder);
    ogg_stream_clear(&state);
    th_comment_clear(&comment);
    th_info_clear(&info);
}

} // namespace PelfroFramework
