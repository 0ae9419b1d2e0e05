/*
 * Drives the global sound functions from Lua and checks the outcome on the C++ tracks, in script
 * globals and in the error log. The fixture preloads one click and two pieces; a test then runs a
 * script, steps frames of 30 samples each, and copies results out of T into plain globals, because
 * Global reads top-level names. Frame counts are chosen against the sample counts of the files, so
 * changing a length or the default dt shifts the expected results.
 */
#include "Quarnel/Audio/AudioScriptFunctions.h"

#include "AudioScriptFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using PelfroFramework::CMusicTrack;

class AudioScriptFunctionsTest : public AudioScriptTest
{
protected:
    void SetUp() override
    {
        // The base goes first: it creates the engine and enters the folder that the relative paths
        // below refer to.
        AudioScriptTest::SetUp();
        WriteSound("Sounds/Click.wav", 100);
        WriteSound("Music/First.wav", 1000);
        // At 1000 samples per second this piece lasts 20 s, so it cannot run out within the 60
        // frames (1.8 s) a test steps.
        WriteSound("Music/Second.wav", 20000);
        // After C++ and Lua unescaping the path is sounds\CLICK.wav, which differs from the file
        // on disk in slash and case; loading has to resolve both.
        ASSERT_TRUE(Run("T = {} LoadSound('click', 'sounds\\\\CLICK.wav')"
                        "LoadMusic('first', 'music\\\\first.WAV') LoadMusic('second', 'Music/Second.wav')"));
        // Checked separately because loading a missing file raises no script error, so a
        // successful Run does not prove that anything was loaded.
        ASSERT_TRUE(Audio()->HasSound("click"));
        ASSERT_TRUE(Audio()->HasMusic("first"));
        ASSERT_TRUE(Audio()->HasMusic("second"));
    }
};

// A script chains music: the end callback of the first piece, a global function, starts
// the second at once; the callback fires once, in the expected frame.
TEST_F(AudioScriptFunctionsTest, EndCallbackOfAGlobalFunctionChainsThePieces)
{
    ASSERT_TRUE(Run("function T.Next() T.ended = (T.ended or 0) + 1 T.at = T.frame PlayMusic('second', true) end "
                    "function OnFirstEnd() T.Next() end "
                    "PlayMusic('first', true, 'OnFirstEnd')"));
    // A second argument of true means play once, so the stream must not repeat.
    EXPECT_FALSE(Audio()->FindMusicTrack("first")->GetStream()->getRepeat());
    for (int frame = 1; frame <= 60; ++frame) {
        // Set before the frame runs, so the callback records the number of the frame that fired
        // it.
        Run("T.frame = " + std::to_string(frame));
        Frame();
    }
    ASSERT_TRUE(Run("T.name = GetCurrentMusicTrackName()"));
    ASSERT_TRUE(Run("ended, at, name = T.ended, T.at, T.name"));
    EXPECT_EQ(Global<int>("ended"), 1);
    // 27 frames render 27 x 30 = 810 of the 1000 samples, so the callback is due before the piece
    // runs out, which would take until frame 34.
    EXPECT_EQ(Global<int>("at"), 27);
    EXPECT_EQ(Global<std::string>("name"), "second");
    EXPECT_TRUE(Audio()->FindMusicTrack("second")->GetStream()->isPlaying());
    EXPECT_TRUE(ErrorRows().empty());
}

// The overloads by argument count: repeating, a global function, an object's method.
TEST_F(AudioScriptFunctionsTest, PlayMusicOverloadsByArgumentCount)
{
    CMusicTrack* first = Audio()->FindMusicTrack("first");
    ASSERT_TRUE(Run("PlayMusic('first', false)"));
    EXPECT_TRUE(first->GetStream()->getRepeat());
    EXPECT_FALSE(first->HasEndCallback());
    // 60 frames are 1800 samples, more than the piece's 1000, so it can still be playing only by
    // repeating.
    Frames(60);
    EXPECT_TRUE(first->GetStream()->isPlaying());

    // Done counts through self, so the count rises only if the fourth argument is passed as the
    // method's object.
    ASSERT_TRUE(Run("T.listener = { count = 0 } function T.listener:Done() self.count = self.count + 1 end "
                    "PlayMusic('first', false, 'Done', T.listener)"));
    EXPECT_TRUE(first->HasEndCallback());
    Frames(60);
    ASSERT_TRUE(Run("count = T.listener.count"));
    EXPECT_EQ(Global<int>("count"), 1);
    EXPECT_TRUE(ErrorRows().empty());
}

struct SFailingCallback
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* script; // defines the callback "OnEnd", or not
    // Matched as a substring, since Lua's error() puts the position in the chunk before the
    // message.
    const char* errorText;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it, failures print raw bytes.
void PrintTo(const SFailingCallback& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AudioFailingCallbackTest : public AudioScriptFunctionsTest, public ::testing::WithParamInterface<SFailingCallback>
{
};

// A callback that is missing or raises an error writes its Error row; the music goes on:
// a switch made before the error stands, and the manager keeps working.
TEST_P(AudioFailingCallbackTest, ErrorRowAndTheMusicGoesOn)
{
    const SFailingCallback& c = GetParam();
    ASSERT_TRUE(Run(c.script));
    ASSERT_TRUE(Run("PlayMusic('first', true, 'OnEnd')"));
    // 1200 samples, enough to pass the end of the 1000-sample piece.
    Frames(40);
    std::vector<std::string> errors = ErrorRows();
    // Fatal on purpose: errors[0] is read next. Exactly one row also shows that the failed
    // callback is not tried again in later frames.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.errorText), std::string::npos) << errors[0];
    EXPECT_FALSE(Audio()->FindMusicTrack("first")->HasEndCallback());
    ASSERT_TRUE(Run("PlayMusic('second', true)"));
    Frames(5);
    EXPECT_EQ(Audio()->GetCurrentMusicName(), "second");
    EXPECT_TRUE(Audio()->FindMusicTrack("second")->GetStream()->isPlaying());
}

// The first case assigns nil explicitly, so OnEnd is missing even if an earlier test defined it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioFailingCallbackTest,
    ::testing::Values(SFailingCallback{"Missing", "OnEnd = nil", "nil"},
                      SFailingCallback{"RaisesAnError", "function OnEnd() error('the next piece is gone') end",
                                       "the next piece is gone"},
                      SFailingCallback{"SwitchesThenFails",
                                       "function OnEnd() PlayMusic('second', false) error('after the switch') end",
                                       "after the switch"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioScriptFunctionsTest, LoadingStoppingAndTheCurrentName)
{
    WriteSound("Other.wav", 500);
    // A second load of a name is ignored; a missing file loads nothing and reports nothing.
    ASSERT_TRUE(Run("LoadMusic('first', 'Other.wav') LoadSound('click', 'Other.wav') LoadMusic('gone', 'gone.ogg')"));
    // Still 1000 samples at 1000 per second; Other.wav would have given 0.5 s.
    EXPECT_FLOAT_EQ(Audio()->FindMusicTrack("first")->GetDuration(), 1.0f);
    EXPECT_FLOAT_EQ(Audio()->FindSoundTrack("click")->GetDuration(), 0.1f);
    EXPECT_FALSE(Audio()->HasMusic("gone"));

    ASSERT_TRUE(Run("PlaySound('click') PlaySound('nothing')"));
    EXPECT_TRUE(Audio()->FindSoundTrack("click")->GetStream()->isPlaying());
    EXPECT_FALSE(Audio()->FindSoundTrack("click")->IsLooping());

    // Stopping with false keeps the current name, while stopping with true empties it. A fade rate
    // of 0 reads back as 0.01, and an unknown name is ignored.
    ASSERT_TRUE(Run("PlayMusic('second', true) StopMusic('second', false) T.a = GetCurrentMusicTrackName()"
                    "PlayMusic('second', true) StopMusic('second', true) T.b = GetCurrentMusicTrackName()"
                    "SetMusicFadeRate('second', 0) SetMusicFadeRate('nothing', 2)"
                    "a, b = T.a, T.b"));
    EXPECT_EQ(Global<std::string>("a"), "second");
    EXPECT_EQ(Global<std::string>("b"), "");
    EXPECT_FLOAT_EQ(Audio()->FindMusicTrack("second")->GetFadeRate(), 0.01f);
    EXPECT_TRUE(ErrorRows().empty());
}

struct SDurationCase
{
    const char* name;
    int rate;
    int frames;
    float seconds;
};

void PrintTo(const SDurationCase& c, std::ostream* os)
{
    *os << c.name;
}

// Built on the plain fixture, so no piece is loaded and the script must create T itself.
class AudioDurationTest : public AudioScriptTest, public ::testing::WithParamInterface<SDurationCase>
{
};

// The current piece's length in frames over 44100, whatever its own sample rate.
TEST_P(AudioDurationTest, CurrentMusicDurationIsFramesOver44100)
{
    const SDurationCase& c = GetParam();
    WriteSound("piece.wav", c.frames, 0.5f, c.rate);
    ASSERT_TRUE(Run("T = {} T.none = GetCurrentMusicTrackDuration() LoadMusic('piece', 'piece.wav')"
                    "PlayMusic('piece', true) T.d = GetCurrentMusicTrackDuration() none, d = T.none, T.d"));
    // Read before any piece was played, when the duration is 0.
    EXPECT_EQ(Global<float>("none"), 0.0f);
    EXPECT_FLOAT_EQ(Global<float>("d"), c.seconds);
}

// Only the frame count matters: 22050 / 44100 = 0.5 at either of the first two rates, and 88200 /
// 44100 = 2, though at 8000 Hz that file really plays for about 11 s.
INSTANTIATE_TEST_SUITE_P(Rates, AudioDurationTest,
                         ::testing::Values(SDurationCase{"At44100", 44100, 22050, 0.5f},
                                           SDurationCase{"At22050", 22050, 22050, 0.5f},
                                           SDurationCase{"At8000", 8000, 88200, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a device the same script runs without an error and hears nothing.
TEST_F(AudioScriptTest, WithoutADeviceScriptsRunUnchanged)
{
    Audio()->SetDevice(nullptr);
    WriteSound("piece.wav", 1000);
    // T has no OnEnd method, so a callback fired through the four-argument form would show up as
    // an error row.
    ASSERT_TRUE(Run("T = {} LoadSound('click', 'piece.wav') LoadMusic('piece', 'piece.wav')"
                    "function OnEnd() T.fired = true end "
                    "PlaySound('click') PlayMusic('piece', true) PlayMusic('piece', true, 'OnEnd')"
                    "PlayMusic('piece', false, 'OnEnd', T) StopMusic('piece', true) StopMusic('piece', false)"
                    "SetMusicFadeRate('piece', 2)"
                    "T.s = CreateSoundEntity('click') T.s:PlaySound(true) T.s:SetVolume(0.5) T.s:SetFading(true)"
                    "T.m = CreateMusicEntity('piece') T.m:PlayMusic(true, 'OnEnd') T.m:StopMusic(false)"
                    "T.a = CreateAmbientSoundEntity('wind') T.a:PlayAmbientSound(true)"
                    "name, duration = GetCurrentMusicTrackName(), GetCurrentMusicTrackDuration()"
                    "playing = T.s:IsPlaying() or T.m:IsPlaying() or T.a:IsPlaying()"
                    "rate, fading = T.m:GetFadingRate(), T.s:IsFading()"));
    // 1500 samples' worth of time, longer than the 1000-sample piece, so an end callback would
    // have had time to fire.
    Frames(50);
    EXPECT_EQ(Global<std::string>("name"), "");
    EXPECT_EQ(Global<float>("duration"), 0.0f);
    EXPECT_FALSE(Global<bool>("playing"));
    EXPECT_EQ(Global<float>("rate"), 1.0f);
    EXPECT_FALSE(Global<bool>("fading"));
    // A failed assert raises a Lua error, which makes Run return false.
    EXPECT_TRUE(Run("assert(T.fired == nil)"));
    EXPECT_TRUE(ErrorRows().empty());
}

} // namespace
