/*
 * Checks how a player's settings become text and come back, from single numbers and bools up to
 * whole XML files. The formatting tests run through tables of values; the later ones write
 * preferences into a document or wrap a fragment in one, load it and compare the four fields. The
 * rule behind the reading tests is that a file only overrides: a setting that is absent or
 * unreadable leaves the field as the caller had it.
 */
#include "Quarnel/Saving/Player.h"

#include "Quarnel/Saving/NumberFormat.h"
#include "SavingTestSupport.h"

#include <unistd.h>

using namespace Quarnel;

// Six significant digits in fixed or exponent form, like printf's %g, but with at least three
// exponent digits on every platform: 1234567 becomes 1.23457e+006. The switch for small numbers
// lies between 0.0001, still fixed, and 0.00001, written 1e-005.
TEST(NumberFormatTest, GeneralFormatWithThreeExponentDigits)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // The float cases show that the noise of widening is rounded off: 0.8f as a double is about
    // 0.800000012 and still prints as 0.8.
    const Case cases[] = {
        {0.5, "0.5"},
        {static_cast<double>(0.8f), "0.8"},
        {1.0, "1"},
        {0.0, "0"},
        {static_cast<double>(1.0f / 3.0f), "0.333333"},
        {-2.25, "-2.25"},
        {123456.0, "123456"},
        {1234567.0, "1.23457e+006"},
        {0.0001, "0.0001"},
        {0.00001, "1e-005"},
        {0.00001234, "1.234e-005"},
        {1.5e10, "1.5e+010"},
        {1e100, "1e+100"},
        {2.5e-300, "2.5e-300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(PreferenceTextTest, BoolsAndVolumes)
{
    EXPECT_EQ(BoolToString(true), "1");
    EXPECT_EQ(BoolToString(false), "0");
    struct Case
    {
        const char* text;
        bool parsed;
        bool value;
    };
    const Case cases[] = {{"true", true, true},   {"1", true, true},   {"false", true, false}, {"0", true, false},
                          {"True", false, false}, {"2", false, false}, {"", false, false},     {"yes", false, false}};
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a parse that reports success without
        // storing anything is caught. After a failed parse this starting value must still be
        // there.
        bool value = !c.value;
        bool kept = value;
        EXPECT_EQ(ParseBool(c.text, value), c.parsed) << c.text;
        EXPECT_EQ(value, c.parsed ? c.value : kept) << c.text;
        // StringToBool cannot report a failure, so unknown text such as "yes" or "True" simply
        // counts as false.
        EXPECT_EQ(StringToBool(c.text), c.value) << c.text;
    }
    // A third is written with six digits and reads back as the float nearest 0.333333.
    EXPECT_EQ(VolumeToString(1.0f / 3.0f), "0.333333");
}

namespace {

class PreferencesTest : public SavingTest
{
protected:
    // Puts the fragment where LoadPreferences looks, inside Data under the root. Each call
    // overwrites player.xml.
    std::string WriteData(const std::string& dataContent)
    {
        return m_dir.Write("player.xml", "<Player>\n<Data>" + dataContent + "</Data>\n</Player>\n");
    }
};

} // namespace

TEST_F(PreferencesTest, NewRecordHasDefaultsAndNeverWritesItsState)
{
    std::string path = m_dir / "new_state.xml";
    {
        // No file exists at this path yet; the record takes its defaults and still remembers the
        // path.
        SPlayer player("Ann", path);
        EXPECT_EQ(player.name, "Ann");
        EXPECT_EQ(player.preferences.musicVolume, 0.5f);
        EXPECT_EQ(player.preferences.soundVolume, 0.5f);
        EXPECT_TRUE(player.preferences.fullscreen);
        EXPECT_TRUE(player.preferences.customCursor);
        EXPECT_EQ(player.gameState.GetPath(), path);
        // Gives the state something to write. The block's end destroys player, so the check after
        // it would find a file if the destructor had written one.
        player.gameState.AddState("a", "b");
    }
    EXPECT_NE(access(path.c_str(), F_OK), 0);

    CGameState state;
    state.AddState("Level", "2");
    ASSERT_TRUE(state.Save(path));
    SPlayer loaded("Bob", path);
    EXPECT_EQ(loaded.gameState.GetState("Level").Get(0), "2");
}

TEST_F(PreferencesTest, WrittenAfterTagsInOrderAndUpdatedInPlace)
{
    XMLDocument document("Player");
    CGameState state;
    // Saving the state first creates Data with Tags in it, so the test can show that Preferences
    // joins the same Data and comes after Tags.
    state.SaveToElement(*document.GetRootElement());
    PlayerPreferences preferences{0.5f, 0.8f, true, false};
    WritePreferences(preferences, *document.GetRootElement());
    const std::string expected = "<Player>\n    <Data>\n        <Tags/>\n        <Preferences>\n"
                                 "            <MusicVolume>0.5</MusicVolume>\n"
                                 "            <SoundVolume>0.8</SoundVolume>\n"
                                 "            <Fullscreen>1</Fullscreen>\n"
                                 "            <CustomCursor>0</CustomCursor>\n"
                                 "        </Preferences>\n    </Data>\n</Player>";
    EXPECT_EQ(document.GetRootElement()->GetString(""), expected);

    // A second write changes the texts; an unknown child stays as it is.
    auto extra = std::make_shared<XMLDocument::XMLElement>("Extra");
    extra->SetText("keep");
    // The first child of the root is Data, and its second child, after Tags, is Preferences.
    document.GetRootElement()->GetChildren()[0]->GetChildren()[1]->AddChild(extra);
    // The four existing elements get new text instead of being added again, so Extra keeps its
    // place behind them.
    WritePreferences(PlayerPreferences{1.0f / 3.0f, 0.0f, false, true}, *document.GetRootElement());
    EXPECT_EQ(document.GetRootElement()->GetString(""), "<Player>\n    <Data>\n        <Tags/>\n        <Preferences>\n"
                                                        "            <MusicVolume>0.333333</MusicVolume>\n"
                                                        "            <SoundVolume>0</SoundVolume>\n"
                                                        "            <Fullscreen>0</Fullscreen>\n"
                                                        "            <CustomCursor>1</CustomCursor>\n"
                                                        "            <Extra>keep</Extra>\n"
                                                        "        </Preferences>\n    </Data>\n</Player>");

    std::string path = m_dir / "prefs.xml";
    ASSERT_TRUE(document.Save(path));
    PlayerPreferences read;
    LoadPreferences(read, path);
    EXPECT_EQ(read.musicVolume, 0.333333f);
    EXPECT_EQ(read.soundVolume, 0.0f);
    EXPECT_FALSE(read.fullscreen);
    EXPECT_TRUE(read.customCursor);
}

TEST_F(PreferencesTest, ReadingRules)
{
    struct Case
    {
        const char* name;
        const char* data;
        PlayerPreferences expected;
    };
    // Differs from the defaults in all four fields, so a loader that reset a field instead of
    // leaving it alone would be noticed.
    const PlayerPreferences start{0.25f, 0.75f, false, false};
    const Case cases[] = {
        {"OnlySound", "<Preferences><SoundVolume>0.1</SoundVolume></Preferences>", {0.25f, 0.1f, false, false}},
        {"WordsAndNumbers",
         "<Preferences><Fullscreen>true</Fullscreen><CustomCursor>1</CustomCursor></Preferences>",
         {0.25f, 0.75f, true, true}},
        {"UnreadableKeepsValue",
         "<Preferences><MusicVolume>loud</MusicVolume><Fullscreen>maybe</Fullscreen></Preferences>",
         {0.25f, 0.75f, false, false}},
        {"ExponentForm",
         "<Preferences><MusicVolume>1e-005</MusicVolume></Preferences>",
         {0.00001f, 0.75f, false, false}},
        {"NoPreferences", "<Tags/>", {0.25f, 0.75f, false, false}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps values read by one case out of the next.
        PlayerPreferences p = start;
        LoadPreferences(p, WriteData(c.data));
        EXPECT_EQ(p.musicVolume, c.expected.musicVolume) << c.name;
        EXPECT_EQ(p.soundVolume, c.expected.soundVolume) << c.name;
        EXPECT_EQ(p.fullscreen, c.expected.fullscreen) << c.name;
        EXPECT_EQ(p.customCursor, c.expected.customCursor) << c.name;
    }

    // Two "Data" elements are both read, in order.
    std::string two =
        m_dir.Write("two.xml", "<P><Data><Preferences><MusicVolume>0.1</MusicVolume>"
                               "<SoundVolume>0.2</SoundVolume></Preferences></Data>"
                               "<Data><Preferences><MusicVolume>0.9</MusicVolume></Preferences></Data></P>");
    PlayerPreferences p = start;
    LoadPreferences(p, two);
    // The second Data overrides field by field: 0.1 becomes 0.9, while soundVolume stays at 0.2
    // because only the first one names it.
    EXPECT_EQ(p.musicVolume, 0.9f);
    EXPECT_EQ(p.soundVolume, 0.2f);

    // A missing or broken file changes nothing.
    p = start;
    LoadPreferences(p, m_dir / "missing.xml");
    LoadPreferences(p, m_dir.Write("broken.xml", "<P><Data>"));
    EXPECT_EQ(p.musicVolume, 0.25f);
    EXPECT_FALSE(p.fullscreen);
}
