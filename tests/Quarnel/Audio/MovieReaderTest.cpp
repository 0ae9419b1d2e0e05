// The movie's Ogg and Theora side: which stream is chosen, what is dropped, and how
// damaged, truncated and gapped files end.
#include "Quarnel/Audio/MovieReader.h"

#include "MovieFixture.h"
#include "tools/MovieFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using MovieFiles::SMovieSpec;
using PelfroFramework::CMovieReader;
using PelfroFramework::MovieStream;

// Packets the reader hands out until the end, and the granule position the file gives
// the last one.
int CountPackets(CMovieReader& reader, int64_t* lastGranule = nullptr)
{
    int count = 0;
    ogg_packet packet;
    // Each packet is decoded before the next one is asked for, because libogg packets point into
    // the stream's own buffer, which later reads may overwrite.
    while (reader.NextVideoPacket(&packet)) {
        reader.DecodePacket(&packet);
        // Left untouched when no packet comes, so the caller sets a starting value. Ogg gives a
        // real granule position only to the last packet that ends on a page and -1 to the others;
        // one packet per page keeps the final value meaningful.
        if (lastGranule)
            *lastGranule = packet.granulepos;
        count++;
    }
    return count;
}

TEST(MovieReaderTest, TheFirstPlayableTheoraStreamIsChosenAndOtherStreamsAreDropped)
{
    SMovieSpec spec;
    spec.extraStream = true;
    spec.brokenStreamFirst = true;
    CMovieReader reader;
    ASSERT_EQ(reader.OpenBytes(MovieFiles::Encode(spec)), CMovieReader::kOpened);
    const auto& streams = reader.GetStreams();
    // Dropped streams stay in the map with active false, which is why they can still be inspected
    // by serial after opening.
    ASSERT_EQ(streams.size(), 3u);
    // Serial 6998: Theora headers without the setup header, never chosen.
    const MovieStream& broken = *streams.at(spec.serial - 2);
    EXPECT_EQ(broken.kind, MovieStream::kTheora);
    EXPECT_EQ(broken.setup, nullptr);
    EXPECT_FALSE(broken.active);
    EXPECT_EQ(broken.decoder, nullptr);
    const MovieStream& extra = *streams.at(spec.serial - 1);
    EXPECT_EQ(extra.kind, MovieStream::kOther);
    EXPECT_FALSE(extra.active);
    // Compares addresses: the chosen stream is the map's own entry, so the pointer is usable only
    // while the reader keeps that entry.
    ASSERT_EQ(reader.GetVideoStream(), streams.at(spec.serial).get());
    EXPECT_TRUE(reader.GetVideoStream()->active);
    // An exact count also shows that no packet of the two dropped streams is handed out as video.
    EXPECT_EQ(CountPackets(reader), spec.frames);
}

TEST(MovieReaderTest, HeadersDecideWhetherAStreamIsPlayable)
{
    struct SCase
    {
        const char* name;
        void (*change)(th_info&);
        bool playable;
    };
    // Each change is applied to a valid 60x40 picture in a 64x48 frame. With pic_y = 20 the
    // picture would end at row 60, below the frame. The wrapping offset gives 0xFFFFFFF0 + 0x20 =
    // 0x10 in 32 bits, which would pass as inside the frame if the sum were not widened.
    const SCase cases[] = {
        {"valid", [](th_info&) {}, true},
        {"no width", [](th_info& i) { i.pic_width = 0; }, false},
        {"no frame rate", [](th_info& i) { i.fps_numerator = 0; }, false},
        {"offset wraps 32 bits", [](th_info& i) { i.pic_x = 0xFFFFFFF0u; i.pic_width = 0x20; }, false},
        {"picture outside the frame", [](th_info& i) { i.pic_y = 20; }, false},
        {"frame above the largest movie side", [](th_info& i) { i.frame_width = CMovieReader::kMaxMovieSide + 16; }, false},
        {"texture rounding past the largest side",
         [](th_info& i) {
             // The picture ends at the limit + 15, one column inside the frame, so the check of
             // picture against frame does not refuse this case.
             i.frame_width = CMovieReader::kMaxMovieSide + 16;
             i.pic_x = 15;
             i.pic_width = CMovieReader::kMaxMovieSide;
         },
         false},
        {"largest side", [](th_info& i) { i.frame_width = i.pic_width = CMovieReader::kMaxMovieSide; }, true},
        {"reserved pixel format", [](th_info& i) { i.pixel_fmt = TH_PF_RSVD; }, false},
    };
    CMovieReader reader;
    for (const SCase& c : cases) {
        // Built anew for every case, so one case's change cannot carry over into the next.
        th_info info;
        th_info_init(&info);
        info.frame_width = 64;
        info.frame_height = 48;
        info.pic_width = 60;
        info.pic_height = 40;
        info.fps_numerator = 25;
        info.fps_denominator = 1;
        c.change(info);
        EXPECT_EQ(reader.IsPlayable(info), c.playable) << c.name;
        th_info_clear(&info);
    }
}

TEST(MovieReaderTest, AFrameWiderThanTheLargestMovieSideIsRefusedAndTheLargestPlays)
{
    SMovieSpec spec;
    spec.frames = 1;
    spec.height = 16;
    // Theora codes frames in whole blocks of 16 pixels, so the encoded frame is at least as wide
    // as this picture and passes the limit too.
    spec.width = CMovieReader::kMaxMovieSide + 1;
    CMovieReader reader;
    EXPECT_EQ(reader.OpenBytes(MovieFiles::Encode(spec)), CMovieReader::kNoVideo);
    spec.width = CMovieReader::kMaxMovieSide;
    // The same reader is opened again after a refusal, so a failed open must leave nothing behind
    // that spoils the next one.
    ASSERT_EQ(reader.OpenBytes(MovieFiles::Encode(spec)), CMovieReader::kOpened);
    EXPECT_EQ(CMovieReader::TextureWidth(*reader.GetInfo()), CMovieReader::kMaxMovieSide);
}

// Finds pages by their "OggS" capture pattern without parsing them, so the same four bytes inside
// a payload would count as a page. Callers check the number found before using the offsets.
std::vector<size_t> PageStarts(const std::string& bytes)
{
    std::vector<size_t> starts;
    for (size_t at = bytes.find("OggS"); at != std::string::npos; at = bytes.find("OggS", at + 1))
        starts.push_back(at);
    return starts;
}

// A file cut anywhere ends at its last complete page; one cut inside the headers holds no
// playable stream.
TEST(MovieReaderTest, TruncatedFilesEndAtTheirLastCompletePage)
{
    SMovieSpec spec;
    const std::string full = MovieFiles::Encode(spec);
    SMovieSpec headersOnly = spec;
    headersOnly.headersOnly = true;
    const size_t headerPages = PageStarts(MovieFiles::Encode(headersOnly)).size();
    const std::vector<size_t> starts = PageStarts(full);
    // Holds only if every frame has a page of its own. The cuts rely on it: starts[headerPages +
    // n] is then the length of a file with exactly n data pages.
    ASSERT_EQ(starts.size(), headerPages + size_t(spec.frames));
    struct SCut
    {
        const char* name;
        size_t length;
        bool opens;
        int packets;
    };
    // An Ogg page header takes at least 27 bytes, so 20 bytes end within the first one. Adding 30
    // to the fourth data page's start leaves that page incomplete, and the count stays at 3.
    const SCut cuts[] = {
        {"empty", 0, false, 0},
        {"inside the first page", 20, false, 0},
        {"inside the setup header", starts[headerPages] - 10, false, 0},
        {"after the headers", starts[headerPages], true, 0},
        {"three data pages", starts[headerPages + 3], true, 3},
        {"inside the fourth data page", starts[headerPages + 3] + 30, true, 3},
        {"one byte short", full.size() - 1, true, spec.frames - 1},
        {"whole", full.size(), true, spec.frames},
    };
    for (const SCut& c : cuts) {
        CMovieReader reader;
        CMovieReader::EOpenResult opened = reader.OpenBytes(full.substr(0, c.length));
        // Only success or failure is compared; which failure value a cut gives is left open.
        ASSERT_EQ(opened == CMovieReader::kOpened, c.opens) << c.name;
        if (c.opens)
            EXPECT_EQ(CountPackets(reader), c.packets) << c.name;
    }
}

TEST(MovieReaderTest, GapsInTheVideoStreamAreSkipped)
{
    struct SCase
    {
        const char* name;
        // Indices of data pages, counted from 0: with the default 8 frames, 6 is the last but one.
        std::set<int> dropped;
    };
    const SCase cases[] = {{"in the middle", {2}}, {"before the last page", {6}}, {"two apart", {1, 4}}};
    for (const SCase& c : cases) {
        SMovieSpec spec;
        spec.droppedPages = c.dropped;
        CMovieReader reader;
        ASSERT_EQ(reader.OpenBytes(MovieFiles::Encode(spec)), CMovieReader::kOpened);
        int64_t lastGranule = 0;
        // libogg reports a lost page as a hole, not as the end. With page 2 dropped, a reader that
        // stopped there would count 2 packets instead of 7.
        EXPECT_EQ(CountPackets(reader, &lastGranule), spec.frames - int(c.dropped.size())) << c.name;
        // Every frame is a key frame here: frame n has granule (n + 1) << 6.
        EXPECT_EQ(lastGranule, int64_t(spec.frames) << 6) << c.name << ": the last frame came";
    }
}

TEST(MovieReaderTest, RewindReadsTheMovieAgainFromTheStart)
{
    CMovieReader reader;
    ASSERT_EQ(reader.OpenBytes(MovieFiles::Encode(SMovieSpec())), CMovieReader::kOpened);
    EXPECT_EQ(CountPackets(reader), 8);
    ASSERT_EQ(reader.Rewind(), CMovieReader::kOpened);
    // Checked before any packet is read, since decoding moves the position on.
    EXPECT_EQ(reader.GetGranulePosition(), 0);
    EXPECT_EQ(CountPackets(reader), 8);
}

TEST_F(MovieTest, AStreamWithoutItsSetupHeaderIsNotPlayable)
{
    SMovieSpec spec;
    spec.omitSetup = true;
    PelfroFramework::CMovieEntity* movie = NewMovie();
    // No other stream can step in here, so PlayMovie returns 0, logs the warning and leaves the
    // entity without a texture.
    EXPECT_EQ(movie->PlayMovie(WriteMovie("nosetup.ogv", spec), ""), 0);
    EXPECT_NE(Log().find("Can't find theora stream in file: nosetup.ogv"), std::string::npos);
    EXPECT_EQ(movie->GetTexture(), 0u);
}

TEST_F(MovieTest, AHugeFrameDeclaredByASmallFileIsRefusedWithAWarning)
{
    struct SCase
    {
        const char* name;
        int width, height;
    };
    // The wide and tall cases exceed the limit on one side only, so width and height must each be
    // checked.
    const SCase cases[] = {
        {"square at the kit's largest texture", kKitMaxTextureSide, kKitMaxTextureSide},
        {"wide", CMovieReader::kMaxMovieSide + 2, 16},
        {"tall", 16, CMovieReader::kMaxMovieSide + 2},
    };
    for (const SCase& c : cases) {
        SMovieSpec spec;
        spec.headersOnly = true;
        spec.width = c.width;
        spec.height = c.height;
        std::string name = std::string("huge-") + std::to_string(c.width) + "x" + std::to_string(c.height) + ".ogv";
        std::string path = WriteMovie(name, spec);
        // The file must stay small, so that the refusal comes from the size declared in the
        // headers and not from the amount of data.
        EXPECT_LT(std::filesystem::file_size(path), 32u * 1024) << c.name;
        PelfroFramework::CMovieEntity* movie = NewMovie();
        EXPECT_EQ(movie->PlayMovie(path, ""), 0) << c.name;
        // The name carries the case's dimensions, so a warning logged for an earlier case cannot
        // satisfy this check.
        EXPECT_NE(Log().find("Can't find theora stream in file: " + name), std::string::npos) << c.name;
        EXPECT_EQ(movie->GetTexture(), 0u) << c.name;
        EXPECT_FALSE(movie->IsPlaying()) << c.name;
    }
}

TEST_F(MovieTest, AHeaderOnlyMovieStartsAndEndsAtItsFirstUpdate)
{
    SMovieSpec spec;
    spec.headersOnly = true;
    PelfroFramework::CMovieEntity* movie = NewMovie();
    ASSERT_EQ(movie->PlayMovie(WriteMovie("headers.ogv", spec), ""), 1);
    // The texture exists as soon as the movie starts, before any frame is decoded. The first
    // update finds no packet, ends the movie and releases the texture.
    EXPECT_NE(movie->GetTexture(), 0u);
    Frame(0.04f);
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(movie->GetTexture(), 0u);
}

} // namespace
