// The text entity: pagination of words and sentences with a fixed-advance font, drawing
// as plain text with the font's state restored, colours, and the script class.
#include "Quarnel/GUI/TextEntity.h"

#include "Kit/hgeFont.h"

#include "GUIFontFixture.h"

#include <string>
#include <vector>

namespace {

using Quarnel::CTextEntity;
typedef std::vector<std::string> Pages;

struct SPageCase
{
    const char* name;
    std::string text;
    float w, h;
    Pages pages;
};

class TextEntityTest : public GUIFontTest
{
protected:
    // A script-style entity with the test font (one line is 20 high, a letter 10 wide).
    std::unique_ptr<CTextEntity> Make()
    {
        auto text = std::make_unique<CTextEntity>("t");
        text->SetFont(kFont);
        EXPECT_NE(text->GetFont(), nullptr);
        return text;
    }
};

TEST_F(TextEntityTest, PaginateWordsFillsLinesNarrowerThanTheBoxAndPagesThatReachItsHeight)
{
    const SPageCase cases[] = {
        // " cc" is measured with its leading space: "aa bb cc" is 80 wide, not below 60.
        {"two lines, one page", "aa bb cc", 60, 40, {"aa bb cc"}},
        {"a box lower than a line holds one line a page", "aa bb cc", 60, 10, {"aa bb", "cc"}},
        {"a page overhangs by less than a line", "aa bb cc dd ee", 60, 30, {"aa bb cc dd", "ee"}},
        {"no height: the first page is empty", "aa bb", 100, 0, {"", "aa bb"}},
        {"empty text: one empty page", "", 100, 100, {""}},
        {"double spaces dropped", "aa  bb", 100, 100, {"aa bb"}},
        {"a trailing space is a final empty word", "aa ", 100, 100, {"aa "}},
        // Wider than the box: alone on its line, and the packing goes on after it.
        {"an overlong word", "a verylongword b", 50, 100, {"a verylongword b"}},
        {"an overlong word ends a page", "a verylongword b", 50, 30, {"a verylongword", "b"}},
        {"only overlong words", "abcdefgh ijklmnop", 30, 10, {"abcdefgh", "ijklmnop"}},
        {"a box narrower than any letter", "a b", 0, 10, {"a", "b"}},
    };
    std::unique_ptr<CTextEntity> text = Make();
    for (const SPageCase& c : cases)
        EXPECT_EQ(text->PaginateWords(c.text, c.w, c.h), c.pages) << c.name;
}

TEST_F(TextEntityTest, ExplodeTextPacksWholeSentencesIntoPages)
{
    const SPageCase cases[] = {
        {"two sentences on one page keep the space between them", "One. Two.", 200, 100, {"One. Two."}},
        {"a sentence that does not fit starts a page", "Aaa bbb. Ccc ddd.", 90, 20, {"Aaa bbb.", "Ccc ddd."}},
        {"ellipses end a sentence", "Wait... Go on.", 100, 20, {"Wait...", "Go on."}},
        // A page pushed between sentences keeps the blank that began its sentence.
        {"questions and exclamations", "Who? Me! Yes.", 60, 20, {"Who?", " Me!", "Yes."}},
        // Every full page of the long sentence is a page of its own; only its last line
        // waits for the next sentence, which does not fit beside it.
        {"a sentence longer than two pages",
         "aa bb cc dd ee ff gg. Zz.",
         60,
         20,
         {"aa bb", "cc dd", "ee ff", "gg.", "Zz."}},
        {"the rest of a long sentence shares a page", "aa bb cc dd e. Z.", 60, 20, {"aa bb", "cc dd", "e. Z."}},
        {"an overlong word", "Averyveryverylongword. B.", 50, 20, {"Averyveryverylongword.", "B."}},
        {"empty text gives no page", "", 100, 100, {}},
    };
    std::unique_ptr<CTextEntity> text = Make();
    for (const SPageCase& c : cases)
        EXPECT_EQ(text->ExplodeText(c.text, c.w, c.h), c.pages) << c.name;
}

TEST_F(TextEntityTest, PaginationScalesWithTheEntityAndWorksWithoutAFont)
{
    std::unique_ptr<CTextEntity> text = Make();
    text->SetScale(2); // letters 20 wide: the screen scale enters the measure twice
    EXPECT_EQ(text->GetWidth("ab"), 40.0f);
    EXPECT_EQ(text->PaginateWords("aa bb", 100, 40), (Pages{"aa", "bb"})); // lines 40 high
    CTextEntity bare("bare");
    EXPECT_EQ(bare.GetWidth("ab"), 0.0f);
    EXPECT_EQ(bare.GetHeight(), 0.0f);
    EXPECT_EQ(bare.PaginateWords("aa bb", 100, 100), (Pages{"aa bb"}));
    EXPECT_EQ(bare.ExplodeText("A. B.", 100, 100), (Pages{"A. B."}));
}

TEST_F(TextEntityTest, DrawsTheTextAsPlainTextAndRestoresTheFont)
{
    struct SCase
    {
        const char* name;
        float boxW, boxH;
    } const cases[] = {{"no box", -1, -1}, {"box", 300, 100}};
    for (const SCase& c : cases) {
        std::unique_ptr<CTextEntity> text = Make();
        hgeFont* font = text->GetFont();
        font->SetColor(0x80FFFFFF);
        text->SetColor("FF112233");
        text->SetBorderSize(c.boxW, c.boxH);
        text->SetText("50%d%s");
        text->SetOpacity(0.5f);
        text->SetScale(2);
        text->SetXY(100, 100);
        m_guiKit.quads.clear();
        text->Render();
        // Six letters, the percent signs among them.
        ASSERT_EQ(m_guiKit.quads.size(), 6u) << c.name;
        EXPECT_EQ(m_guiKit.quads[0].v[0].col, 0x7F112233u) << c.name;
        EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[1].x - m_guiKit.quads[0].v[0].x, 20.0f) << c.name;
        EXPECT_EQ(font->GetColor(), 0x80FFFFFFu) << c.name;
        EXPECT_EQ(font->GetScale(), 1.0f) << c.name;
    }
}

TEST_F(TextEntityTest, VerticalPlacementAndBoxAlignment)
{
    struct SCase
    {
        const char* name;
        int alignment;
        float boxW;
        std::string text;
        float firstX, firstY;
    } const cases[] = {
        // Left, no box: the first line centred on y.
        {"left", HGETEXT_LEFT, -1, "ab\ncd", 100, 90},
        // Middle: the block of two lines centred on y.
        {"middle", HGETEXT_LEFT | HGETEXT_MIDDLE, -1, "ab\ncd", 100, 80},
        {"box, centred on x", HGETEXT_CENTER, 200, "ab", 90, 90},
        {"box, left edge at x", HGETEXT_LEFT, 200, "ab", 100, 90},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<CTextEntity> text = Make();
        text->SetTextAlignment(c.alignment);
        text->SetBorderSize(c.boxW, c.boxW < 0 ? -1 : 100);
        text->SetText(c.text);
        text->SetXY(100, 100);
        m_guiKit.quads.clear();
        text->Render();
        ASSERT_FALSE(m_guiKit.quads.empty()) << c.name;
        EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[0].x, c.firstX) << c.name;
        EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[0].y, c.firstY) << c.name;
    }
}

TEST_F(TextEntityTest, ColoursFollowTheFontAndTheMouse)
{
    CTextEntity text("t");
    m_resources->GetFont(kFont, true, true).Get()->SetColor(0xFF00FF00);
    text.LoadFont(kFont, true); // the current colour stays white until a change
    EXPECT_EQ(text.GetColor(), 0xFF00FF00u);
    EXPECT_EQ(text.GetCurrentColor(), 0xFFFFFFFFu);
    text.SetHighlightColor("FFFF0000");
    text.OnMouseOver(true);
    EXPECT_EQ(text.GetCurrentColor(), 0xFFFF0000u);
    text.Stop(); // paused: mouse changes are ignored
    text.OnMouseOver(false);
    EXPECT_EQ(text.GetCurrentColor(), 0xFFFF0000u);
    text.Go();
    text.OnMouseOver(false);
    EXPECT_EQ(text.GetCurrentColor(), 0xFF00FF00u);
    m_resources->GetFont(kFont, true, false).Get()->SetColor(0xFF0000FF);
    text.SetFont(kFont); // all three from the plain font
    EXPECT_EQ(text.GetColor(), 0xFF0000FFu);
    EXPECT_EQ(text.GetHighlightColor(), 0xFF0000FFu);
    EXPECT_EQ(text.GetCurrentColor(), 0xFF0000FFu);
}

// A font that cannot be loaded replaces the one the entity had: it draws nothing, and its
// colours stay as they were.
TEST_F(TextEntityTest, AFontThatCannotBeLoadedLeavesNoFont)
{
    struct SCase
    {
        const char* name;
        void (*load)(CTextEntity&, const std::string&);
    } const cases[] = {
        {"SetFont", [](CTextEntity& t, const std::string& file) { t.SetFont(file); }},
        {"LoadFont, plain", [](CTextEntity& t, const std::string& file) { t.LoadFont(file, false); }},
        {"LoadFont, formatted", [](CTextEntity& t, const std::string& file) { t.LoadFont(file, true); }},
    };
    for (const SCase& c : cases) {
        std::unique_ptr<CTextEntity> text = Make();
        text->SetColor("FF112233");
        text->SetHighlightColor("FF445566");
        text->SetText("ab");
        c.load(*text, "no-such.fnt");
        EXPECT_EQ(text->GetFont(), nullptr) << c.name;
        EXPECT_EQ(text->GetColor(), 0xFF112233u) << c.name;
        EXPECT_EQ(text->GetHighlightColor(), 0xFF445566u) << c.name;
        EXPECT_EQ(text->GetCurrentColor(), 0xFF112233u) << c.name;
        m_guiKit.quads.clear();
        text->Render();
        EXPECT_TRUE(m_guiKit.quads.empty()) << c.name;
    }
    ASSERT_TRUE(Run("T.t = CTextEntity('t') T.t:SetFont('test.fnt') T.t:SetFont('no-such.fnt')"));
    EXPECT_EQ(Get<CTextEntity*>("t")->GetFont(), nullptr);
}

TEST_F(TextEntityTest, ScriptClassAndFactories)
{
    ASSERT_TRUE(Run("T.t = CreateTextEntityWOLocalization('test.fnt', 'Hello') T.text = T.t:GetText()"
                    "T.w = T.t:GetWidth() T.h = T.t:GetHeight() T.sw = T.t:GetWidth('abc')"
                    "T.pages = T.t:ExplodeText('One. Two.', 50, 20) T.n = T.pages:size() T.p2 = T.pages:get(1)"
                    "T.own = CTextEntity('own') T.own:SetFont('test.fnt') T.own:SetSpacing(3)"
                    "T.spacing = T.own:GetSpacing() T.own:SetVisible(false)"
                    "T.missing = CreateTextEntity('test.fnt', 'NO_SUCH_KEY'):GetText()"));
    EXPECT_EQ(Get<std::string>("text"), "Hello");
    EXPECT_EQ(Get<float>("w"), 50.0f);
    EXPECT_EQ(Get<float>("h"), 20.0f);
    EXPECT_EQ(Get<float>("sw"), 30.0f);
    EXPECT_EQ(Get<int>("n"), 2);
    EXPECT_EQ(Get<std::string>("p2"), "Two.");
    EXPECT_EQ(Get<float>("spacing"), 3.0f);
    EXPECT_EQ(Get<std::string>("missing"), "$ NO STRING $NO_SUCH_KEY");
    EXPECT_EQ(LuaErrorCount(), 0u);
}

} // namespace
