// The text field: character classes by byte and flags, lengths, Backspace, Enter, the
// caret's blinking, "TextChanged", drawing as plain text, and the script class.
#include "Quarnel/GUI/TextField.h"

#include "Kit/KeyCodes.h"
#include "Kit/hgeFont.h"
#include "Quarnel/Core/Element.h"
#include "Quarnel/Core/KeyboardOwner.h"
#include "Quarnel/Core/Notification/Notification.h"
#include "Quarnel/Core/Notification/NotificationCenter.h"

#include "GUIFontFixture.h"

#include <string>

namespace {

using Quarnel::CTextField;

// Counts "TextChanged" notifications about one field.
class CChangeCounter : public Quarnel::CNotificationCenter::Invoker
{
public:
    // Both pointers are borrowed: the count and the target live in the fixture and must outlast
    // the observer. GetTarget returns the address that TearDown later hands to RemoveObserver, so
    // the two have to agree.
    CChangeCounter(int* count, Quarnel::CRefCounter* target) : m_count(count), m_target(target) {}
    Quarnel::CRefCounter* GetTarget() const override { return m_target; }
    void Invoke(Quarnel::CNotification*) override { ++*m_count; }

private:
    int* m_count;
    Quarnel::CRefCounter* m_target;
};

class TextFieldTest : public GUIFontTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because Manager() and m_guiKit, used from here on, come from
        // the base fixture.
        GUIFontTest::SetUp();
        m_target.AddRef();          // never deleted through its count
        m_field = new CTextField(); // owned by the entity manager
        Manager()->AddEntity(m_field);
        m_field->SetEditable(true);
        m_field->SetAction(new CActionCounter(&m_fired)); // owned by the field
        Quarnel::CNotificationCenter::Instance()->AddObserver(new CChangeCounter(&m_changes, &m_target),
                                                              CTextField::kTextChanged, m_field);
    }
    void TearDown() override
    {
        // The observer goes before the base tear-down and before the fixture's members die, since
        // it still points at m_changes and m_target.
        Quarnel::CNotificationCenter::Instance()->RemoveObserver(&m_target);
        GUIFontTest::TearDown();
    }
    // One frame in which the character c is typed (0: none).
    void Type(int c, float elapsed = 0.01f)
    {
        // The key is set before Update, which reads it, and cleared afterwards, so a later Update
        // made without Type finds no stale character.
        m_guiKit.typed = c;
        m_field->Update(elapsed);
        m_guiKit.typed = 0;
    }

    Quarnel::CRefCounter m_target;
    CTextField* m_field = nullptr;
    int m_fired = 0;
    int m_changes = 0;
};

TEST_F(TextFieldTest, CharacterClassesByByteAndFlags)
{
    // The values are separate bits so that one case can combine them: kSeparators | kEuropean |
    // kCyrillic is 7, and the loop picks them apart again with &.
    enum EFlags
    {
        kNone = 0,
        kSeparators = 1,
        kEuropean = 2,
        kCyrillic = 4,
    };
    struct SCase
    {
        const char* name;
        // Unsigned, so 0xE4 reaches Type as 228. A signed char would turn it into -28.
        unsigned char byte;
        int flags;
        bool accepted;
    } const cases[] = {
        {"Latin, no flags", 'q', kNone, true},
        {"capital Latin", 'Z', kNone, true},
        {"digit", '7', kNone, true},
        {"space with separators", ' ', kSeparators, true},
        {"space without", ' ', kNone, false},
        {"bracket with separators", ']', kSeparators, true},
        {"full stop without", '.', kNone, false},
        {"other punctuation", '!', kSeparators | kEuropean | kCyrillic, false},
        {"percent sign", '%', kSeparators, false},
        {"0xE4 (a umlaut) with European", 0xE4, kEuropean, true},
        {"0xE9 (e acute) with European only", 0xE9, kEuropean, false},
        {"0xE9 with Cyrillic", 0xE9, kCyrillic, true},
        {"0xE4 with Cyrillic", 0xE4, kCyrillic, true},
        {"0xE4 with neither", 0xE4, kSeparators, false},
        {"0xE9 with neither", 0xE9, kNone, false},
        {"0xC0, the first Cyrillic letter", 0xC0, kCyrillic, true},
        {"0xFF, the last Cyrillic letter", 0xFF, kCyrillic, true},
        {"0xBF, below the Cyrillic letters", 0xBF, kCyrillic | kEuropean | kSeparators, false},
        {"0xA8 (Yo) is always ignored", 0xA8, kCyrillic | kEuropean | kSeparators, false},
        {"0xD6 (O umlaut) with European", 0xD6, kEuropean, true},
        {"a control character", 1, kSeparators | kEuropean | kCyrillic, false},
    };
    for (const SCase& c : cases) {
        // One field serves all the cases, so the text is emptied and the three flags are set anew.
        // Separators in particular must be switched off explicitly, as a new field accepts them
        // (see ScriptClass).
        m_field->SetText("");
        m_field->SetAcceptsSeparatorCharacters((c.flags & kSeparators) != 0);
        m_field->SetAcceptsEuropeanCharacters((c.flags & kEuropean) != 0);
        m_field->SetAcceptsCyrillicCharacters((c.flags & kCyrillic) != 0);
        Type(c.byte);
        // The expected text is the single raw byte, not a UTF-8 sequence: 0xE4 is stored as one
        // char.
        EXPECT_EQ(m_field->GetText(), c.accepted ? std::string(1, char(c.byte)) : std::string()) << c.name;
    }
}

// The counters run on through the whole test, so the order of steps matters. Changes: three
// letters make 3, Backspace 4, the long text 5, the emptying 6. The ignored 'd', the repeated
// text, Backspace on an empty text and Escape (27) add nothing.
TEST_F(TextFieldTest, MaxLengthBackspaceEnterAndNotifications)
{
    m_field->SetMaxLength(3);
    for (int c : {'a', 'b', 'c', 'd'})
        Type(c);
    EXPECT_EQ(m_field->GetText(), "abc"); // the fourth is ignored
    EXPECT_EQ(m_changes, 3);
    Type(8);
    EXPECT_EQ(m_field->GetText(), "ab");
    EXPECT_EQ(m_changes, 4);
    m_field->SetText("longer text"); // scripts are not held to the length
    EXPECT_EQ(m_field->GetText(), "longer text");
    m_field->SetText("longer text"); // the same text posts nothing
    EXPECT_EQ(m_changes, 5);
    m_field->SetText("");
    Type(8); // nothing to delete
    Type(27);
    EXPECT_EQ(m_changes, 6);
    EXPECT_EQ(m_fired, 0);
    Type(13); // Enter fires, on an empty text too
    EXPECT_EQ(m_fired, 1);
    // A length of 0 is a real limit that lets no typed character in.
    m_field->SetMaxLength(0);
    Type('x');
    EXPECT_EQ(m_field->GetText(), "");
    m_field->OnLeftButton(false); // a click fires nothing
    EXPECT_EQ(m_fired, 1);
    // Not editable: no typing at all.
    m_field->SetMaxLength(-1);
    // The zero length was replaced just before, so the empty text below is put down to the
    // editable flag and not to the limit.
    m_field->SetEditable(false);
    Type('x');
    Type(13);
    EXPECT_EQ(m_field->GetText(), "");
    EXPECT_EQ(m_fired, 1);
    // The field outlived every notification that held it.
    EXPECT_TRUE(PelfroFramework::CEntity::IsLiveAddress(m_field));
}

// While the keyboard's owner (the console) is shown, neither typing nor the key equivalent
// reaches the field; hidden or paused, it takes nothing from the game.
TEST_F(TextFieldTest, NothingTypedReachesTheFieldWhileTheKeyboardIsTaken)
{
    struct SCase
    {
        const char* name;
        bool visible;
        bool paused;
        bool reaches;
    } const cases[] = {
        {"owner shown", true, false, false},
        {"owner hidden", false, true, true},
        {"owner visible but paused", true, true, true},
    };
    Quarnel::CElement owner;
    owner.AddRef(); // on the stack: never deleted through its count
    Quarnel::CKeyboardOwner::Set(&owner);
    m_field->SetKeyEquivalent(HGEK_SPACE);
    for (const SCase& c : cases) {
        owner.SetVisible(c.visible);
        owner.SetPaused(c.paused);
        m_field->SetText("");
        m_fired = 0;
        Type('x');
        Type(13);
        Press(HGEK_SPACE);
        m_field->Update(0.01f);
        EndInputFrame();
        Release(HGEK_SPACE);
        EXPECT_EQ(m_field->GetText(), c.reaches ? "x" : "") << c.name;
        EXPECT_EQ(m_fired, c.reaches ? 2 : 0) << c.name;
    }
    Quarnel::CKeyboardOwner::Set(nullptr);
}

// The steps fit a period of 1.2 s with the caret shown for the first 0.6 s: 0.7 and 1.1 fall in
// the hidden half, and 1.3 is 0.1 s into the next period. A change drops the frame's own elapsed
// time and restarts at 0.01 s, hence 0.01 + 0.58 = 0.59 shown and 0.61 hidden.
TEST_F(TextFieldTest, CaretShowsForHalfThePeriodAndAtOnceAfterAChange)
{
    struct SStep
    {
        int typed;
        float elapsed;
        bool shown;
    } const steps[] = {
        {0, 0.5f, true},   // 0.5 s
        {0, 0.2f, false},  // 0.7 s: the second half of the period
        {0, 0.4f, false},  // 1.1 s
        {0, 0.2f, true},   // 1.3 s: the next period
        {'a', 0.5f, true}, // a change starts over at 0.01 s
        {0, 0.58f, true},  // 0.59 s
        {0, 0.02f, false}, // 0.61 s
        {8, 0.3f, true},   // Backspace is a change too
    };
    int n = 0;
    // The steps share one field and one clock, so they can't be reordered or run alone. The final
    // Backspace counts as a change because the 'a' typed earlier is there to delete; without the
    // restart, 0.61 + 0.3 = 0.91 s would be hidden.
    for (const SStep& s : steps) {
        Type(s.typed, s.elapsed);
        EXPECT_EQ(m_field->IsCaretShown(), s.shown) << "step " << n;
        ++n;
    }
}

TEST_F(TextFieldTest, DrawsTheTextPlainCentredWithTheCaretAfterIt)
{
    m_field->SetAttribute("Font name", std::string(kFont));
    m_field->SetRect(0, 0, 200, 40);
    m_field->SetXY(200, 100); // rect 100..300 x 80..120
    m_field->SetText("5%d");
    struct SCase
    {
        const char* name;
        bool editable;
        int typed; // a frame with this character first
        size_t letters;
        float firstX;
    } const cases[] = {
        {"not editable: centred", false, 0, 3, 185},
        {"editable, caret shown after the text", true, 0, 4, 185},
    };
    for (const SCase& c : cases) {
        m_field->SetEditable(c.editable);
        // With typed 0 this passes one frame of 0.01 s without changing the text, which leaves the
        // caret in its shown half.
        Type(c.typed);
        // Quads pile up across renders, so they are cleared for the count to cover this Render
        // alone.
        m_guiKit.quads.clear();
        m_field->Render();
        ASSERT_EQ(m_guiKit.quads.size(), c.letters) << c.name;
        EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[0].x, c.firstX) << c.name;
        EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[0].y, 90) << c.name;
    }
}

TEST_F(TextFieldTest, FontNameThatIsANumberIsLoggedAndDrawsNothing)
{
    auto* field = new CTextField(); // owned by the entity manager
    Manager()->AddEntity(field);
    field->SetAttribute("Font name", 3.0f);
    field->SetText("abc");
    m_guiKit.quads.clear();
    field->Render();
    EXPECT_TRUE(m_guiKit.quads.empty());
    // The log is searched before the bare field below is drawn, so the message has to come from
    // the field with the numeric name.
    EXPECT_NE(LogText().find("variant"), std::string::npos);
    // A local field, not handed to the entity manager, which would otherwise own it as well.
    CTextField bare; // no attribute: nothing either
    bare.SetText("abc");
    bare.Render();
    EXPECT_TRUE(m_guiKit.quads.empty());
}

TEST_F(TextFieldTest, ScriptClass)
{
    // The script leaves its results in T for Get to read. European and separator flags are read
    // without being set, so these are the defaults: off and on. SetTracking has no value read
    // back; it is covered by the zero Lua error count.
    ASSERT_TRUE(Run("T.f = CreateTextField() T.f:SetEditable(true) T.e = T.f:IsEditable() T.f:SetMaxLength(8)"
                    "T.m = T.f:GetMaxLength() T.f:SetText('Ann') T.t = T.f:GetText() T.f:SetTracking(2)"
                    "T.f:SetAcceptsCyrillicCharacters(true) T.cy = T.f:GetAcceptsCyrillicCharacters()"
                    "T.eu = T.f:GetAcceptsEuropeanCharacters() T.sep = T.f:GetAcceptsSeparatorCharacters()"));
    EXPECT_TRUE(Get<bool>("e"));
    EXPECT_EQ(Get<int>("m"), 8);
    EXPECT_EQ(Get<std::string>("t"), "Ann");
    EXPECT_TRUE(Get<bool>("cy"));
    EXPECT_FALSE(Get<bool>("eu"));
    EXPECT_TRUE(Get<bool>("sep"));
    EXPECT_EQ(LuaErrorCount(), 0u);
}

} // namespace
