// The sprite button: hit-test modes, what the listener hears and when the action fires,
// the disabled look, pausing, and the script class.
#include "Quarnel/GUI/ButtonEntity.h"

#include "Kit/KeyCodes.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/GUI/TextEntity.h"

#include "GUIFontFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quarnel::CButtonEntity;
typedef std::vector<std::string> Events;

// Notes each call as "name:event" in one list, so a test can compare the whole sequence, order and
// repeats included, with a single EXPECT.
class CRecordingListener : public PelfroFramework::CButtonListener
{
public:
    void ButtonPressed(const std::string& name) override { events.push_back(name + ":pressed"); }
    void ButtonDepressed(const std::string& name) override { events.push_back(name + ":depressed"); }
    void ButtonMouseEnter(const std::string& name) override { events.push_back(name + ":enter"); }
    void ButtonMouseLeave(const std::string& name) override { events.push_back(name + ":leave"); }
    // The swap empties the list as it hands it over, so each Take() returns just what was heard
    // since the one before.
    Events Take()
    {
        Events taken;
        taken.swap(events);
        return taken;
    }
    Events events;
};

class ButtonEntityTest : public GUIFontTest
{
protected:
    void SetUp() override
    {
        GUIFontTest::SetUp();
        // 20 x 20, the left half opaque; the hot spot in the middle.
        std::vector<DWORD> image(400, 0);
        // Fills columns 0 to 9 of each 20-pixel row and leaves the rest at 0. In row 1, index 29
        // is the last opaque pixel and index 30 is already transparent.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                image[size_t(y) * 20 + size_t(x)] = 0xFF808080;
        HTEXTURE tex = m_guiKit.MakeTexture(20, 20, image);
        m_sprite = std::make_unique<hgeSprite>(tex, 0, 0, 20, 20);
        m_sprite->SetHotSpot(10, 10);
    }
    // A button at (100, 100) with a w x h rect; owned by the entity manager.
    CButtonEntity* Make(float w = 8, float h = 8, bool sprites = true)
    {
        // With sprites false all three states get a null sprite, and the hit test then goes by the
        // rect. Otherwise one sprite serves all states, so a change of state cannot change a hit
        // result.
        const hgeSprite* s = sprites ? m_sprite.get() : nullptr;
        auto* button = new CButtonEntity(s, s, s, "b", &m_listener); // owned by the entity manager
        // The rect must be set before the position: SetRect stores its values as given and the
        // move then centres them. Here 8 x 8 at (100, 100) becomes 96..104 each way.
        button->SetRect(0, 0, w, h);
        button->SetXY(100, 100);
        return button;
    }
    // One frame of the button's update with the mouse at (x, y).
    void Step(CButtonEntity* button, float x, float y)
    {
        // The mouse is placed before the update and the input frame closed after it. A Press() or
        // Release() made before a Step is therefore new for that one update, and later steps see
        // the button merely held or up.
        MouseAt(x, y);
        button->Update(0.01f);
        EndInputFrame();
    }

    std::unique_ptr<hgeSprite> m_sprite;
    CRecordingListener m_listener;
};

TEST_F(ButtonEntityTest, HitTestModes)
{
    // The rect is 96..104 each way; the sprite 90..110, opaque left of 100.
    struct SCase
    {
        const char* name;
        bool rectAndTexture, rectOnly, sprites;
        // Expected results at three points: x = 92 is an opaque pixel outside the rect, x = 103 a
        // transparent pixel inside it, and x = 115 lies beyond both.
        bool opaqueOutsideRect, transparentInsideRect, outsideBoth;
    } const cases[] = {
        {"pixels alone by default", false, false, true, true, false, false},
        {"rect only", false, true, true, false, true, false},
        {"rect, then pixels", true, false, true, true, true, false},
        {"both flags: the rect alone", true, true, true, false, true, false},
        {"no sprite: the rect", false, false, false, false, true, false},
    };
    for (const SCase& c : cases) {
        CButtonEntity* button = Make(8, 8, c.sprites);
        // Both flags are set in every case, so the table covers all their combinations. With the
        // first flag alone, the rect or an opaque pixel is enough; once the second is set, the
        // pixels no longer count.
        button->UseRectAndTextureTestpoint(c.rectAndTexture);
        button->UseRectTestpointOnly(c.rectOnly);
        EXPECT_EQ(button->HitTest(92, 100), c.opaqueOutsideRect) << c.name;
        EXPECT_EQ(button->HitTest(103, 100), c.transparentInsideRect) << c.name;
        EXPECT_EQ(button->HitTest(115, 100), c.outsideBoth) << c.name;
        button->Destroy();
    }
}

TEST_F(ButtonEntityTest, HitTestFollowsTheTransformButNotTheOverScale)
{
    struct SCase
    {
        const char* name;
        float angle, scale, overScale, opacity;
        float x, y;
        // The point is carried back into the sprite before its pixel is read. Half a turn takes 5
        // right of the centre to 5 left, which is opaque; at scale 2, 15 left becomes 7.5 left,
        // inside the opaque 10. The over scale takes no part, so there 15 left stays outside.
        bool hit;
    } const cases[] = {
        {"opaque half", 0, 1, 1, 1, 95, 100, true},
        {"transparent half", 0, 1, 1, 1, 105, 100, false},
        {"half a turn swaps the halves", 3.14159265f, 1, 1, 1, 105, 100, true},
        {"scaled twice: 15 left is inside", 0, 2, 1, 1, 85, 100, true},
        {"the over scale is not applied", 0, 1, 2, 1, 85, 100, false},
        {"opacity 0.0005 cannot be hit", 0, 1, 1, 0.0005f, 95, 100, false},
        {"opacity 0.001 can", 0, 1, 1, 0.001f, 95, 100, true},
    };
    for (const SCase& c : cases) {
        // The rect is 96..104 here, and the points at 85, 95 and 105 all lie outside it. Any hit
        // must therefore come from the sprite's pixels.
        CButtonEntity* button = Make();
        button->SetAngle(c.angle);
        button->SetScale(c.scale);
        button->SetMouseOverScale(c.overScale);
        button->SetOpacity(c.opacity);
        EXPECT_EQ(button->HitTest(c.x, c.y), c.hit) << c.name;
        button->Destroy();
    }
    // The point is on an opaque pixel that an otherwise equal visible button accepts, so hiding
    // alone makes this test fail to hit.
    CButtonEntity* hidden = Make();
    hidden->Hide();
    EXPECT_FALSE(hidden->HitTest(95, 100));
}

TEST_F(ButtonEntityTest, ListenerHearsEveryStepAndAClickFiresTheAction)
{
    struct SCase
    {
        const char* name;
        bool enabled;
        float releaseX;
        // The listener hears a disabled button's press and release just as an enabled one's; being
        // disabled holds back the action alone. A release off the button is still reported, after
        // the leave.
        Events events;
        int fired;
    } const cases[] = {
        {"click", true, 95, {"b:enter", "b:pressed", "b:depressed"}, 1},
        {"press, drag off, release", true, 150, {"b:enter", "b:pressed", "b:leave", "b:depressed"}, 0},
        {"disabled", false, 95, {"b:enter", "b:pressed", "b:depressed"}, 0},
    };
    for (const SCase& c : cases) {
        CButtonEntity* button = Make();
        int fired = 0;
        button->SetAction(new CActionCounter(&fired)); // owned by the button
        button->SetEnabled(c.enabled);
        // The mouse arrives with nothing pressed, which gives the enter by itself. The press comes
        // in the next step, over the button, as a click needs.
        Step(button, 95, 100);
        Press(HGEK_LBUTTON);
        Step(button, 95, 100);
        EXPECT_TRUE(button->IsPressedLook()) << c.name;
        Step(button, c.releaseX, 100); // the pressed look stays wherever the mouse is
        EXPECT_TRUE(button->IsPressedLook()) << c.name;
        Release(HGEK_LBUTTON);
        Step(button, c.releaseX, 100);
        EXPECT_FALSE(button->IsPressedLook()) << c.name;
        EXPECT_EQ(m_listener.Take(), c.events) << c.name;
        EXPECT_EQ(fired, c.fired) << c.name;
        button->Destroy();
        // Drops whatever was heard after the comparison, so the next case starts from an empty
        // list.
        m_listener.Take();
    }
}

TEST_F(ButtonEntityTest, CoveredButtonTellsItsListenerEveryFrameButItsLuaHandlerOnce)
{
    ASSERT_TRUE(Run("T.enters, T.leaves = 0, 0 function OnEnter() T.enters = T.enters + 1 end "
                    "function OnLeave() T.leaves = T.leaves + 1 end"));
    CButtonEntity* button = Make();
    // Only the lower button gets script handlers, so both counters speak for it alone, although
    // the listener hears both buttons.
    button->SetEventHandlerOnEnter("OnEnter");
    button->SetEventHandlerOnLeave("OnLeave");
    Step(button, 95, 100);
    CButtonEntity* cover = Make(); // same place, one layer up
    cover->SetLayer(1);
    for (int frame = 0; frame < 3; ++frame) {
        // Step() is not used here because the lower button's own update must not run: each leave
        // it hears comes from the cover's update.
        MouseAt(95, 100);
        cover->Update(0.01f);
    }
    // Both buttons are named "b" and share the listener. The first enter is the lower button's; in
    // the cover's first frame the lower one leaves and the cover enters; frames two and three add
    // one leave each for the lower one.
    EXPECT_EQ(m_listener.Take(), (Events{"b:enter", "b:leave", "b:enter", "b:leave", "b:leave"}));
    ASSERT_TRUE(Run("T.e, T.l = T.enters, T.leaves"));
    EXPECT_EQ(Get<int>("e"), 1);
    EXPECT_EQ(Get<int>("l"), 1);
}

TEST_F(ButtonEntityTest, ClickOnTheCentrePointReachesTheButton)
{
    // The caption sits on the centre, one z above; it must not take the mouse there.
    CButtonEntity* button = Make(40, 40, false);
    int fired = 0;
    button->SetAction(new CActionCounter(&fired)); // owned by the button
    // Without sprites the 40 x 40 rect decides, 80..120 each way, so the exact centre is a hit.
    Step(button, 100, 100);
    EXPECT_TRUE(button->IsMouseOver());
    Press(HGEK_LBUTTON);
    Step(button, 100, 100);
    Release(HGEK_LBUTTON);
    Step(button, 100, 100);
    EXPECT_EQ(fired, 1);
    // The mouse goes to the highest control in this registry. A caption listed there would win
    // through its higher z and take the click from its button.
    EXPECT_EQ(std::count(Quarnel::g_guiControls.begin(), Quarnel::g_guiControls.end(), button->GetCaption()), 0);
}

TEST_F(ButtonEntityTest, StopLeavesAndIgnoresTheMouseAndGoComesBack)
{
    CButtonEntity* button = Make();
    Step(button, 95, 100);
    EXPECT_TRUE(button->IsMouseOver());
    // Stop() itself sends the leave; no update is needed for it.
    button->Stop();
    EXPECT_FALSE(button->IsMouseOver());
    Press(HGEK_LBUTTON);
    Step(button, 95, 100); // paused: the routing's calls are ignored
    EXPECT_FALSE(button->IsPressedLook());
    // Sets the look by hand during the pause, so that the check after Go() shows it being cleared.
    // The listener hears nothing of this, as the list at the end shows.
    button->SetPressed(true);
    // The mouse must be in place before Go(), which looks for it at once: the button is over again
    // without an update in between.
    MouseAt(95, 100);
    button->Go();
    EXPECT_TRUE(button->IsMouseOver());
    EXPECT_FALSE(button->IsPressedLook());
    EXPECT_EQ(m_listener.Take(), (Events{"b:enter", "b:leave", "b:enter"}));
}

TEST_F(ButtonEntityTest, DrawsTheSpriteOfItsStateAndTintsWhenDisabled)
{
    hgeSprite up(*m_sprite), over(*m_sprite), down(*m_sprite);
    // Alpha 0x80 is the sprites' own; with the button's opacity of 0.5 it should reach the screen
    // as 0x40. The low digits differ from sprite to sprite, and the draw replaces them with the
    // state's tint.
    up.SetColor(0x80000001);
    over.SetColor(0x80000002);
    down.SetColor(0x80000003);
    auto* button = new CButtonEntity(&up, &over, &down, "b", nullptr); // owned by the entity manager
    button->SetXY(100, 100);
    button->SetMouseOverScale(1.5f);
    button->SetOpacity(0.5f);
    struct SCase
    {
        const char* name;
        bool enabled, over, pressed;
        hgeSprite* sprite;
        DWORD color;
        // The over scale of 1.5 turns 20 into 30 for the over look alone. A pressed button keeps
        // 20 even with the mouse on it.
        float width;
    } const cases[] = {
        {"up", true, false, false, button->GetSpriteUp(), 0x40FFFFFF, 20},
        {"over grows", true, true, false, button->GetSpriteOver(), 0x40FFFFFF, 30},
        {"pressed", true, true, true, button->GetSpriteDown(), 0x40FFFFFF, 20},
        {"disabled", false, false, false, button->GetSpriteDown(), 0x40A5A5A5, 20},
    };
    for (const SCase& c : cases) {
        button->SetEnabled(c.enabled);
        button->SetPressed(c.pressed);
        // The over state is reached through a real update: 95 is on the opaque half, 500 far off.
        // The update leaves the pressed look set just above as it is.
        MouseAt(c.over ? 95 : 500, 100);
        button->Update(0.01f);
        // Forgets earlier quads, so the count after Render() is this draw's alone.
        m_guiKit.quads.clear();
        button->Render();
        ASSERT_EQ(m_guiKit.quads.size(), 1u) << c.name;
        EXPECT_EQ(button->GetCurrentSprite(), c.sprite) << c.name;
        EXPECT_EQ(m_guiKit.quads[0].v[2].col, c.color) << c.name;
        // Vertices 0 and 1 are the ends of the quad's top edge, so their distance is the drawn
        // width.
        EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[1].x - m_guiKit.quads[0].v[0].x, c.width) << c.name;
        // The sprite's own colour is back after the draw.
        EXPECT_EQ(c.sprite->GetColor(3) & 0xFF000000, 0x80000000u) << c.name;
    }
}

TEST_F(ButtonEntityTest, NewButtonAndItsCaption)
{
    // Empty file names give a button without sprites, and a null listener is accepted.
    auto* button = new CButtonEntity(std::string(), "", "", "named", nullptr); // owned by the entity manager
    EXPECT_EQ(button->GetZ(), 1.0f);
    EXPECT_TRUE(Manager()->Owns(button));
    EXPECT_EQ(button->GetSpriteUp(), nullptr);
    EXPECT_EQ(button->GetCaption()->GetParent(), button);
    // The caption's own z of 1 adds to the button's z of 1, which puts it just above the button.
    EXPECT_EQ(button->GetCaption()->GetScrZ(), 2.0f);
    // The manager owns the button but not the caption, which it reaches only as the button's
    // child.
    EXPECT_FALSE(Manager()->Owns(button->GetCaption()));
    Put("b", button);
    // Runs the script side in one go, including a second button made by the script. Naming a
    // handler 'F' that this script does not define is no error when it is set, as the error count
    // below confirms.
    ASSERT_TRUE(Run("T.b:SetTitle('Play') T.title = T.b:GetTitle() T.name = T.b:GetName()"
                    "T.b:GetCaption():SetFont('test.fnt') T.over = T.b:IsMouseOver()"
                    "T.made = CreateButton('', '', '', 'other', nil) T.made:UseRectTestpointOnly(true)"
                    "T.made:SetEventHandlerOnEnter('F', {})"));
    EXPECT_EQ(Get<std::string>("title"), "Play");
    EXPECT_EQ(Get<std::string>("name"), "named");
    EXPECT_NE(button->GetCaption()->GetFont(), nullptr);
    EXPECT_FALSE(Get<bool>("over"));
    EXPECT_EQ(LuaErrorCount(), 0u);
    // The caption draws through the render list as the button's child.
    m_guiKit.quads.clear();
    Frame();
    // Neither button has a sprite and only one has a title, so the four quads are the four letters
    // of "Play".
    EXPECT_EQ(m_guiKit.quads.size(), 4u);
}

TEST_F(ButtonEntityTest, ScriptConstructorMakesAButtonTheManagerOwns)
{
    // The button is collected against while T.kept still refers to it. The second pass frees what
    // the finalizers of the first one let go.
    ASSERT_TRUE(Run("local b = CButtonEntity('', '', '', 'made', nil) T.name = b:GetName() b:SetTitle('Go')"
                    "T.kept = b b = nil collectgarbage() collectgarbage()"));
    EXPECT_EQ(Get<std::string>("name"), "made");
    auto* button = luabind::object_cast<CButtonEntity*>(TValue("kept"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(Manager()->Owns(button));
    // Lua lets go of its reference: the button stays, the manager deletes it later.
    ASSERT_TRUE(Run("T.kept = nil collectgarbage() collectgarbage()"));
    // An ASSERT, because the next line reads through the pointer: if the button were gone, the
    // test must stop here and not touch freed memory.
    ASSERT_TRUE(PelfroFramework::CEntity::IsLiveAddress(button));
    EXPECT_EQ(button->GetTitle(), "Go");
    button->Destroy();
    // Two frames are needed: the manager takes the new button into its lists in the first and
    // deletes it in the second.
    Frame();
    Frame();
    EXPECT_FALSE(PelfroFramework::CEntity::IsLiveAddress(button));
    EXPECT_EQ(LuaErrorCount(), 0u);
}

} // namespace
