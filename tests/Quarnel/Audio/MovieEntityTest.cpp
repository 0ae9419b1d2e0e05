// The movie entity on generated Theora files: opening, frame choice on its clock or its
// soundtrack, the end modes, pausing, drawing, the picture's layout in the texture, and
// the script class.
#include "MovieFixture.h"

#include "Quarnel/Audio/AudioEngineManagers.h"
#include "Kit/hgeSprite.h"

#include <cmath>

namespace {

using MovieFiles::SMovieSpec;
using PelfroFramework::CMovieEntity;

// PlayMovie answers 1 when playback starts, 0 when the file can't be opened or holds no Theora
// stream, and -1 while a movie is already playing. After a 0 the entity holds no texture and isn't
// playing, so the same object can be given another file, as happens here.
TEST_F(MovieTest, PlayMovieReportsMissingFilesFilesWithoutVideoAndAMovieAlreadyPlaying)
{
    CMovieEntity* movie = NewMovie();
    EXPECT_EQ(movie->PlayMovie("missing.ogv", ""), 0);
    EXPECT_NE(Log().find("Can't open movie file: missing.ogv"), std::string::npos);
    // Ten thousand 'x' bytes open as a file but contain no Ogg page, so the search for a stream is
    // what fails, not the opening.
    m_work.Write("noise.ogv", std::string(10000, 'x'));
    EXPECT_EQ(movie->PlayMovie("noise.ogv", ""), 0);
    EXPECT_NE(Log().find("Can't find theora stream in file: noise.ogv"), std::string::npos);
    EXPECT_EQ(movie->GetTexture(), 0u);
    EXPECT_FALSE(movie->IsPlaying());

    std::string file = WriteMovie("a.ogv", SMovieSpec());
    EXPECT_EQ(movie->PlayMovie(file, ""), 1);
    // The refused second call leaves the running movie alone: it still plays afterwards.
    EXPECT_EQ(movie->PlayMovie(file, ""), -1);
    EXPECT_TRUE(movie->IsPlaying());
}

struct SClockCase
{
    const char* name;
    int numerator, denominator;
    std::vector<float> steps; // frame times, in seconds
    int frame;                // shown afterwards
};

// Without a soundtrack the entity manager's frame time is the clock: the frame shown is the
// one whose end time is the first at or after it.
TEST_F(MovieTest, FrameChoiceFollowsTheClockAtAnyFrameRate)
{
    // Frame i ends at (i + 1) / fps. At 25 fps, 0.1 s is past the end of frame 1 (0.08) and before
    // that of frame 2 (0.12), so frame 2 shows. At 30000/1001, frame 29 ends at 30 * 1001 / 30000
    // = 1.001 s, so 1 s still shows it; a rate rounded to whole numbers would hide errors here.
    const SClockCase cases[] = {
        {"25 fps, first update", 25, 1, {0.03f}, 0},
        {"25 fps, 0.1 s", 25, 1, {0.05f, 0.05f}, 2},
        {"25 fps, one long frame", 25, 1, {0.33f}, 8},
        {"30000/1001, 1 s", 30000, 1001, {0.25f, 0.25f, 0.25f, 0.25f}, 29},
        {"30000/1001, 0.5 s", 30000, 1001, {0.5f}, 14},
        {"12 fps, 0.2 s", 12, 1, {0.1f, 0.1f}, 2},
    };
    for (const SClockCase& c : cases) {
        SMovieSpec spec;
        spec.fpsNumerator = c.numerator;
        spec.fpsDenominator = c.denominator;
        spec.frames = 40;
        spec.width = 17;
        spec.height = 9;
        CMovieEntity* movie = NewMovie();
        ASSERT_EQ(movie->PlayMovie(WriteMovie(std::string(c.name) + ".ogv", spec), ""), 1) << c.name;
        for (float dt : c.steps)
            Frame(dt);
        EXPECT_EQ(ShownFrame(movie, 40), c.frame) << c.name;
        // The empty frame gives the manager an update to deal with the destroyed movie before the
        // next case adds its own.
        movie->Destroy();
        Frame(0.0f);
    }
}

TEST_F(MovieTest, TheSoundtrackSetsTheClockAndItsVolume)
{
    SMovieSpec spec;
    spec.frames = 20;
    CMovieEntity* movie = NewMovie();
    ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", spec), WriteSound("m.wav", 2000)), 1);
    ASSERT_TRUE(movie->GetSound());
    EXPECT_TRUE(movie->GetSound()->isPlaying());
    // 0.2 s of sound with next to no frame time: the sound's position decides.
    m_device->Render(200);
    // The engine is stepped by hand with a tiny delta, so the two clocks disagree: 0.001 s of
    // frame time would show frame 0, while 0.2 s of sound reaches exactly the end of frame 4 (5 /
    // 25). The picture is read before any drawing, so the update alone must have filled the
    // texture.
    m_movieKit.delta = 0.001f;
    m_engine->OnFrame();
    EXPECT_EQ(ShownFrame(movie, 20), 4);

    Audio()->SetSoundVolume(0.37f);
    Audio()->SetMusicVolume(0.61f);
    // A changed manager volume is picked up in the next update, hence the empty frame. The effects
    // volume applies until SetUseSfxVolume(false) selects the music volume.
    Frame(0.0f);
    EXPECT_FLOAT_EQ(movie->GetSound()->getVolume(), 0.37f);
    movie->SetUseSfxVolume(false); // at once, without an update
    EXPECT_FLOAT_EQ(movie->GetSound()->getVolume(), 0.61f);
}

TEST_F(MovieTest, WithoutADeviceOrWithAnUnreadableSoundtrackTheMoviePlaysOnItsClock)
{
    CMovieEntity* movie = NewMovie();
    m_work.Write("bad.wav", "not a sound");
    // A soundtrack that can't be read doesn't fail the call. The sound stays null and frame time
    // takes over: 0.1 s gives frame 2, which ends at 0.12.
    ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", SMovieSpec()), "bad.wav"), 1);
    EXPECT_FALSE(movie->GetSound());
    Frame(0.1f);
    EXPECT_EQ(ShownFrame(movie, 8), 2);
    movie->StopMovie();

    // This time the sound file is good and only the device is absent; the result is the same
    // silent movie.
    Audio()->SetDevice(nullptr);
    ASSERT_EQ(movie->PlayMovie("m.ogv", WriteSound("s.wav", 2000)), 1);
    EXPECT_FALSE(movie->GetSound());
}

// Repeat wins over destroyOnEnd: the last case sets both, and the movie must go on playing. With
// repeat off, destroyOnEnd decides between releasing the picture and keeping it on screen.
struct SEndCase
{
    const char* name;
    bool repeat, destroyOnEnd;
    bool playing, drawn;
};

// A soundtrack shorter than the video: when it ends, the rest of the video is decoded at
// once and the end mode applies in that same update.
TEST_F(MovieTest, EndModesApplyWhenTheSoundtrackEndsFirst)
{
    const SEndCase cases[] = {
        {"release", false, true, false, false},
        {"keep the last frame", false, false, false, true},
        {"repeat", true, true, true, true},
    };
    for (const SEndCase& c : cases) {
        CMovieEntity* movie = NewMovie();
        movie->SetRepeat(c.repeat);
        movie->SetDestroyOnEnd(c.destroyOnEnd);
        ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", SMovieSpec()), WriteSound("s.wav", 100)), 1);
        Frame(0.05f);
        EXPECT_TRUE(movie->IsPlaying());
        EXPECT_EQ(ShownFrame(movie, 8), 1) << c.name;
        Frame(0.06f); // the sound (0.1 s) has ended; the video lasts 0.32 s
        EXPECT_EQ(movie->IsPlaying(), c.playing) << c.name;
        // Frame has already drawn once, so the list is emptied first; what it holds afterwards
        // comes from this OnRender alone.
        m_movieKit.quads.clear();
        m_engine->OnRender();
        EXPECT_EQ(!m_movieKit.quads.empty(), c.drawn) << c.name;
        if (!c.repeat && !c.destroyOnEnd) {
            EXPECT_EQ(ShownFrame(movie, 8), 7) << "the true last frame stays";
            // The held movie keeps its finished sound as well as its texture. StopMovie is what
            // lets go of both.
            ASSERT_TRUE(movie->GetSound());
            EXPECT_FALSE(movie->GetSound()->isPlaying());
            movie->StopMovie();
            EXPECT_EQ(movie->GetTexture(), 0u);
            EXPECT_FALSE(movie->GetSound());
        }
        // After the restart 0.05 s leads to frame 1 again. A clock that ran on from 0.11 s would
        // stand at 0.16 s and show frame 3.
        if (c.repeat) {
            // The movie starts again with its sound.
            EXPECT_EQ(movie->GetReader().GetGranulePosition(), 0);
            Frame(0.05f);
            EXPECT_EQ(ShownFrame(movie, 8), 1);
            EXPECT_TRUE(movie->GetSound()->isPlaying());
        }
        movie->Destroy();
        Frame(0.0f);
    }
}

TEST_F(MovieTest, AtTheEndOfTheFileTheDefaultReleasesThePicture)
{
    CMovieEntity* movie = NewMovie();
    ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", SMovieSpec()), ""), 1);
    // Eight steps of 0.04 s reach 0.32 s, the end time of frame 7. Reaching that time still counts
    // as playing; only the ninth step goes past it and triggers the end mode.
    for (int i = 0; i < 8; ++i)
        Frame(0.04f);
    EXPECT_TRUE(movie->IsPlaying());
    EXPECT_EQ(ShownFrame(movie, 8), 7);
    Frame(0.04f);
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_EQ(movie->GetTexture(), 0u);
    EXPECT_EQ(movie->GetSprite(), nullptr);
    EXPECT_TRUE(m_movieKit.textures.empty());
}

// Frame 3 is followed by two repeats; an update that decodes frame 3 and then a repeat
// still shows frame 3.
TEST_F(MovieTest, ANewFrameFollowedByARepeatInTheSameUpdateIsShown)
{
    SMovieSpec spec;
    spec.duplicates = {{3, 2}};
    CMovieEntity* movie = NewMovie();
    ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", spec), ""), 1);
    Frame(0.09f);
    EXPECT_EQ(ShownFrame(movie, 8), 2);
    Frame(0.08f); // 0.17 s: frame 3 ends at 0.16, its first repeat at 0.20
    EXPECT_EQ(ShownFrame(movie, 8), 3);
    // At 0.21 s the second repeat is current (it ends at 0.24). The upload count must stand still,
    // since the texture already holds that picture.
    int uploads = movie->GetUploadedFrames();
    Frame(0.04f); // only the second repeat: nothing to convert
    EXPECT_EQ(movie->GetUploadedFrames(), uploads);
    Frame(0.04f); // 0.25 s: the frame after the repeats
    EXPECT_EQ(ShownFrame(movie, 8), 4);
}

TEST_F(MovieTest, PauseStopsTheClockAndTheSoundtrackAndGoResumesBoth)
{
    SMovieSpec spec;
    spec.frames = 20;
    CMovieEntity* movie = NewMovie();
    ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", spec), ""), 1);
    Frame(0.05f);
    movie->Stop();
    EXPECT_TRUE(movie->IsPaused());
    // If the pause leaked time, the clock would read 0.35 s and show frame 8. It stays at 0.05 s,
    // so the next 0.05 s after Go leads to 0.1 s and frame 2.
    Frame(0.3f);
    EXPECT_EQ(ShownFrame(movie, 20), 1);
    movie->Go();
    Frame(0.05f);
    EXPECT_EQ(ShownFrame(movie, 20), 2);
    // PlayMovie refuses while a movie is playing, so the silent one is stopped before the run with
    // sound.
    movie->StopMovie();

    ASSERT_EQ(movie->PlayMovie("m.ogv", WriteSound("s.wav", 2000)), 1);
    Frame(0.1f);
    movie->Stop();
    EXPECT_FALSE(movie->GetSound()->isPlaying());
    int position = movie->GetSound()->getPosition();
    Frame(0.1f);
    EXPECT_EQ(movie->GetSound()->getPosition(), position);
    movie->Go();
    EXPECT_TRUE(movie->GetSound()->isPlaying());
}

// Focus loss reaches every movie with a parent whose chain is not paused.
TEST_F(MovieTest, FocusChangesStopAndRestartMoviesUnderLiveParents)
{
    auto* parent = new PelfroFramework::CEntity();
    auto* pausedParent = new PelfroFramework::CEntity();
    Entities()->AddEntity(parent);
    Entities()->AddEntity(pausedParent);
    CMovieEntity* underParent = NewMovie();
    CMovieEntity* underPaused = NewMovie();
    CMovieEntity* alone = NewMovie();
    underParent->AttachTo(parent);
    underPaused->AttachTo(pausedParent);
    Frame(0.0f); // adopts them
    pausedParent->Stop();
    Quarnel::CAudioEngineManagers managers;
    managers.StopMovies(Entities());
    EXPECT_TRUE(underParent->IsPaused());
    EXPECT_FALSE(alone->IsPaused());
    // The parent resumes before the check, so that a pause coming from the parent can't be taken
    // for one that StopMovies set on the movie itself.
    pausedParent->Go();
    EXPECT_FALSE(underPaused->IsPaused());
    managers.GoMovies(Entities());
    EXPECT_FALSE(underParent->IsPaused());
}

TEST_F(MovieTest, RenderDrawsTheFrameCentredWithTheComposedValues)
{
    SMovieSpec spec;
    spec.width = 21; // the texture is 22 wide: even pixel boundaries
    spec.height = 13;
    auto* parent = new PelfroFramework::CEntity();
    Entities()->AddEntity(parent);
    parent->SetXY(100, 50);
    parent->SetOpacity(0.5f);
    parent->SetScale(2.0f);
    CMovieEntity* movie = NewMovie();
    // The parent's scale applies to the child's offset too: x = 100 + 2 * 10 = 120, y = 50 + 2 * 0
    // = 50.
    movie->AttachTo(parent);
    movie->SetXY(10, 0);
    ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", spec), ""), 1);
    EXPECT_EQ(m_movieKit.Texture_GetWidth(movie->GetTexture(), false), 22);
    EXPECT_EQ(m_movieKit.Texture_GetHeight(movie->GetTexture(), false), 14);
    Frame(0.01f);
    ASSERT_FALSE(m_movieKit.quads.empty());
    const hgeQuad& q = m_movieKit.quads.back();
    EXPECT_EQ(q.tex, movie->GetTexture());
    // Opacity 0.5 gives alpha 127.5, cut to 127 (0x7F). The colour part stays white, so the
    // picture isn't tinted.
    for (const hgeVertex& v : q.v)
        EXPECT_EQ(v.col, 0x7FFFFFFFu);
    // Hot spot (11, 7), scaled by 2, at the composed position (120, 50).
    EXPECT_FLOAT_EQ(q.v[0].x, 120.0f - 22.0f);
    EXPECT_FLOAT_EQ(q.v[0].y, 50.0f - 14.0f);
    EXPECT_FLOAT_EQ(q.v[2].x, 120.0f + 22.0f);
}

struct SLayoutCase
{
    const char* name;
    th_pixel_fmt format;
    int width, height, picX, picY;
    int padWidth;
};

// Quadrants of different colours, read back at their centres: the picture offset, the
// chroma planes' subsampling and the texture's real pitch all show.
TEST_F(MovieTest, DecodedPicturesKeepTheirColoursInEveryFormatOffsetAndPitch)
{
    const SLayoutCase cases[] = {
        {"4:2:0", TH_PF_420, 64, 48, 0, 0, 0},
        {"4:2:0 odd size, offset", TH_PF_420, 45, 37, 5, 3, 0},
        {"4:2:2 odd size, offset", TH_PF_422, 47, 35, 9, 6, 0},
        {"4:4:4 odd size, offset", TH_PF_444, 43, 31, 3, 11, 0},
        {"kit pads the rows", TH_PF_422, 40, 32, 0, 0, 24},
    };
    const MovieFiles::SYCbCr quadrant[4] = {{120, 60, 200}, {120, 200, 60}, {160, 90, 90}, {80, 170, 170}};
    for (const SLayoutCase& c : cases) {
        SMovieSpec spec;
        spec.pixelFormat = c.format;
        spec.width = c.width;
        spec.height = c.height;
        spec.picX = c.picX;
        spec.picY = c.picY;
        spec.frames = 1;
        // The index is row * 2 + column: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
        // The lambda holds references to this iteration's case, so the spec must not be used
        // beyond it.
        spec.pixel = [&](int, int x, int y) { return quadrant[(y >= c.height / 2) * 2 + (x >= c.width / 2)]; };
        // Must be set before PlayMovie, because the fake kit reads it when a texture is created.
        // With 24 extra columns a 40 pixel row takes 64 entries; writing rows 40 apart would shear
        // the picture.
        m_movieKit.padWidth = c.padWidth;
        CMovieEntity* movie = NewMovie();
        movie->SetDestroyOnEnd(false);
        ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", spec), ""), 1) << c.name;
        Frame(0.01f);
        ASSERT_EQ(movie->GetUploadedFrames(), 1) << c.name;
        for (int q = 0; q < 4; ++q) {
            // Quarter points lie far from the colour borders, where subsampled chroma and lossy
            // coding mix neighbours. For width 45 the samples are at 11 and 33, the border at 22.
            int x = (q & 1) ? c.width * 3 / 4 : c.width / 4, y = (q & 2) ? c.height * 3 / 4 : c.height / 4;
            DWORD want = CMovieEntity::YCbCrToARGB(
                CMovieEntity::PackYCbCr(quadrant[q].y, quadrant[q].cb, quadrant[q].cr), CMovieEntity::SPictureOptions());
            DWORD got = Pixel(movie, x, y);
            // Shifts 0, 8 and 16 compare blue, green and red; alpha is left out. The tolerance of
            // 8 allows for the loss in Theora's coding.
            for (int shift = 0; shift < 24; shift += 8)
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 8)
                    << c.name << " quadrant " << q << " channel " << shift;
        }
        movie->Destroy();
        Frame(0.0f);
    }
}

TEST_F(MovieTest, ATextureThatCannotBeLockedSkipsTheFrameAndPlaybackGoesOn)
{
    CMovieEntity* movie = NewMovie();
    ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", SMovieSpec()), ""), 1);
    m_movieKit.lockFails = true;
    Frame(0.05f);
    EXPECT_NE(Log().find("Theora: Can't lock texture"), std::string::npos);
    EXPECT_EQ(movie->GetUploadedFrames(), 0);
    m_movieKit.lockFails = false;
    // The clock ran on during the failed lock: 0.05 + 0.05 = 0.1 s gives frame 2. The skipped
    // frame isn't made up for later.
    Frame(0.05f);
    EXPECT_EQ(ShownFrame(movie, 8), 2);
}

TEST_F(MovieTest, ScriptsCreateAndDriveMovies)
{
    // The file is written as Movie.ogv and opened as movie.ogv, so opening must not depend on the
    // case of the name.
    WriteMovie("Movie.ogv", SMovieSpec());
    ASSERT_TRUE(Run("T = {} T.m = CreateMovieEntity()\n"
                          "T.first = T.m:PlayMovie('movie.ogv', '')\n"
                          "T.second = T.m:PlayMovie('movie.ogv', '')\n"
                          "T.m:SetAlpha(true, 7) T.m:SetAlphaSettings(1, 2, 300)\n"
                          "T.m:SetSoftEdges(true) T.m:SetSoftSizeXY(4, 5) T.m:SetRepeat(true)\n"
                          "T.m:SetDestroyOnEnd(false) T.m:SetUseSfxVolume(false)\n"
                          "T.playing = T.m:IsPlaying()"));
    // No engine frame has run since the script, so the movie still waits in the pending list. It
    // can nevertheless be played, set up and stopped there.
    ASSERT_EQ(Entities()->GetPending().size(), 1u);
    auto* movie = dynamic_cast<CMovieEntity*>(Entities()->GetPending().front());
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->IsPlaying());
    const CMovieEntity::SPictureOptions& o = movie->GetPictureOptions();
    EXPECT_TRUE(o.chromaKey);
    // Channel 7 is out of range and ends up as 2, the highest index. The threshold settings keep
    // their low byte instead: 300 becomes 44.
    EXPECT_EQ(o.keyChannel, 2);
    EXPECT_EQ(o.keyThreshold, 1);
    EXPECT_EQ(o.keyAdd, 2);
    EXPECT_EQ(o.keyFull, 300 & 0xFF);
    EXPECT_TRUE(o.softEdges);
    EXPECT_EQ(o.softSizeX, 4);
    EXPECT_EQ(o.softSizeY, 5);
    EXPECT_TRUE(movie->IsRepeating());
    EXPECT_FALSE(movie->GetDestroyOnEnd());
    EXPECT_FALSE(movie->GetUseSfxVolume());
    ASSERT_TRUE(Run("T.results = T.first * 10 + T.second"));
    ASSERT_TRUE(Run("assert(T.first == 1 and T.second == -1 and T.playing)"));
    ASSERT_TRUE(Run("T.m:StopMovie() assert(not T.m:IsPlaying())"));
    EXPECT_EQ(movie->GetTexture(), 0u);
}

} // namespace

namespace {

// A movie ended with its last frame kept lets go of it however it is released next.
TEST_F(MovieTest, AHeldLastFrameIsReleasedByANewMovieOrByStopMovieAfterTheEndModeChanged)
{
    CMovieEntity* movie = NewMovie();
    movie->SetDestroyOnEnd(false);
    ASSERT_EQ(movie->PlayMovie(WriteMovie("m.ogv", MovieFiles::SMovieSpec()), ""), 1);
    // One second is well past the movie's 0.32 s, so a single update takes it to its end.
    Frame(1.0f);
    ASSERT_FALSE(movie->IsPlaying());
    HTEXTURE held = movie->GetTexture();
    ASSERT_NE(held, 0u);
    // A new movie replaces the held one instead of leaking its texture.
    ASSERT_EQ(movie->PlayMovie("m.ogv", ""), 1);
    // The fake kit never hands out a handle twice, so finding this one gone proves the old texture
    // was freed and not just replaced in the entity.
    EXPECT_EQ(m_movieKit.textures.count(held), 0u);
    EXPECT_EQ(m_movieKit.textures.size(), 1u);
    Frame(1.0f);
    ASSERT_NE(movie->GetTexture(), 0u);
    // The movie has already ended under the "keep" mode. Changing the mode afterwards must not
    // make StopMovie believe the picture was released at the end.
    movie->SetDestroyOnEnd(true);
    movie->StopMovie();
    EXPECT_EQ(movie->GetTexture(), 0u);
    EXPECT_TRUE(m_movieKit.textures.empty());
}

} // namespace
