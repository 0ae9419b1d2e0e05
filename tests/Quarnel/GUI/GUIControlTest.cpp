// The control base: hit rectangle, registry, mouse routing by layer and screen z, presses
// and releases, key equivalents, the action with its sound, and the script class.
#include "Quarnel/GUI/GUIControl.h"

#include "Kit/KeyCodes.h"
#include "Quarnel/Audio/SoundTrack.h"
#include "Quarnel/Core/InvocationArg.h"

#include "../Audio/AudioFixture.h"
#include "GUIFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Quarnel::CGUIControl;
using Quarnel::g_guiControls;

// Records its events in one shared journal as "<name>:<event>".
class CProbe : public CGUIControl
{
public:
    // A null journal turns recording off, for tests that look only at state.
    CProbe(const std::string& name, std::vector<std::string>* journal) : m_journal(journal) { SetName(name); }

    // Notes the event before passing it to the base class, so anything the base sets off is
    // recorded after it. The right-button and mouse-over handlers do not call the base.
    void OnLeftButton(bool down) override
    {
        Note(down ? "press" : "release");
        CGUIControl::OnLeftButton(down);
    }
    void OnRightButton(bool down) override { Note(down ? "rpress" : "rrelease"); }
    // The hook runs after the note, so events it causes stand behind this one in the journal.
    void OnMouseOver(bool over) override
    {
        Note(over ? "enter" : "leave");
        if (onMouseOver)
            onMouseOver(over);
    }

    std::function<void(bool)> onMouseOver;

private:
    void Note(const std::string& event)
    {
        if (m_journal)
            m_journal->push_back(GetName() + ":" + event);
    }
    std::vector<std::string>* m_journal;
};

// Counts its invocations and may run a step inside them.
class CCountingAction : public CGUIControl::Action
{
public:
    explicit CCountingAction(int* count, std::function<void(CGUIControl*)> step = {})
        : m_count(count), m_step(std::move(step))
    {
    }
    // Clears the flag that Invoke() reads at its end, which shows whether the action was freed
    // while it was still running.
    ~CCountingAction() override { m_alive = false; }
    // Counts before running the step, so the call is recorded whatever the step does to the
    // control or to this action.
    void Invoke(CGUIControl* control) override
    {
        ++*m_count;
        if (m_step)
            m_step(control);
        // Still alive after the step, even when the step replaced this action.
        EXPECT_TRUE(m_alive);
    }

private:
    int* m_count;
    std::function<void(CGUIControl*)> m_step;
    bool m_alive = true;
};

class GUIControlTest : public GUITest
{
protected:
    // A manager-owned probe with a rect of w x h centred on (x, y).
    CProbe* MakeProbe(const std::string& name, float x, float y, float w, float h, float layer = 0, float z = 0)
    {
        auto* probe = new CProbe(name, &m_journal); // owned by the entity manager
        Manager()->AddEntity(probe);
        // The rect starts at the corner (0, 0) and is centred by the move that follows: 20 x 20 at
        // (50, 50) becomes 40..60 each way. In the other order it would stay at the corner.
        probe->SetRect(0, 0, w, h);
        probe->SetXY(x, y);
        probe->SetLayer(layer);
        probe->SetZ(z);
        return probe;
    }
    // Empties the journal as it returns it, so each check sees only the events since the last one.
    std::vector<std::string> TakeJournal()
    {
        std::vector<std::string> taken;
        taken.swap(m_journal);
        return taken;
    }
    typedef std::vector<std::string> Events;

    std::vector<std::string> m_journal;
};

TEST_F(GUIControlTest, HitTestIncludesAllFourEdges)
{
    // All four edges belong to the rect: with x = 10 and w = 30 the point 40 still hits and 40.001
    // does not. A rect of zero size is thus hit at exactly one point.
    struct SCase
    {
        const char* name;
        CGUIControl::SRect rect;
        float x, y;
        bool hit;
    } const cases[] = {
        {"inside", {10, 20, 30, 40}, 25, 35, true},
        {"top-left corner", {10, 20, 30, 40}, 10, 20, true},
        {"right edge", {10, 20, 30, 40}, 40, 35, true},
        {"bottom edge", {10, 20, 30, 40}, 25, 60, true},
        {"bottom-right corner", {10, 20, 30, 40}, 40, 60, true},
        {"past the right edge", {10, 20, 30, 40}, 40.001f, 35, false},
        {"above the top edge", {10, 20, 30, 40}, 25, 19.999f, false},
        {"zero size at its corner", {5, 7, 0, 0}, 5, 7, true},
        {"zero size beside its corner", {5, 7, 0, 0}, 5.001f, 7, false},
        // 16777216 + 1 rounds back to 16777216 in a 32-bit float: the edge is that sum.
        {"edge from a rounded sum", {16777216.0f, 0, 1, 1}, 16777218.0f, 0, false},
    };
    CProbe probe("p", nullptr);
    for (const SCase& c : cases) {
        probe.SetRect(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        EXPECT_EQ(probe.HitTest(c.x, c.y), c.hit) << c.name;
    }
}

TEST_F(GUIControlTest, RectFollowsThePositionAndKeepsItsSize)
{
    auto* parent = new PelfroFramework::CEntity(); // owned by the entity manager
    Manager()->AddEntity(parent);
    CProbe* probe = MakeProbe("p", 100, 50, 20, 10);
    // Centred on the position: 100 - 20 / 2 is 90, and 50 - 10 / 2 is 45.
    EXPECT_FLOAT_EQ(probe->GetRect().x, 90);
    EXPECT_FLOAT_EQ(probe->GetRect().y, 45);
    // SetRect stores the values as given, until the next move.
    probe->SetRect(1, 2, 40, 30);
    EXPECT_FLOAT_EQ(probe->GetRect().x, 1);
    probe->AttachTo(parent);
    parent->SetXY(10, 20); // the move reaches the child, which recentres
    // The parent's move puts the probe at 110, 70 on the screen. The rect keeps its size of 40 x
    // 30 and is centred there, which gives 90 and 55.
    EXPECT_FLOAT_EQ(probe->GetRect().x, 110 - 20);
    EXPECT_FLOAT_EQ(probe->GetRect().y, 70 - 15);
    parent->SetScale(2); // scale changes leave the rect alone
    EXPECT_FLOAT_EQ(probe->GetRect().w, 40);
    EXPECT_FLOAT_EQ(probe->GetRect().x, 90);
}

TEST_F(GUIControlTest, RegistryListsLiveControlsInConstructionOrder)
{
    // The registry is shared by the whole program, so the test counts from what it already holds.
    const size_t before = g_guiControls.size();
    auto* a = new CProbe("a", nullptr);
    auto* b = new CProbe("b", nullptr);
    auto* c = new CProbe("c", nullptr);
    ASSERT_EQ(g_guiControls.size(), before + 3);
    EXPECT_EQ(g_guiControls[before], a);
    EXPECT_EQ(g_guiControls[before + 2], c);
    // Deleting the middle one must take out its own entry and keep the order of the others, since
    // the mouse scan walks this list.
    delete b;
    EXPECT_EQ((std::vector<CGUIControl*>(g_guiControls.end() - 2, g_guiControls.end())),
              (std::vector<CGUIControl*>{a, c}));
    delete a;
    delete c;
    EXPECT_EQ(g_guiControls.size(), before);
}

TEST_F(GUIControlTest, HigherLayerThenHigherZTakesTheMouse)
{
    struct SCase
    {
        const char* name;
        float layerA, zA, layerB, zB;
        // The layer decides first and z only breaks a tie: in the first case z 5 on layer 1 loses
        // to z 0 on layer 2.
        bool aOver; // after A's update, then B's
        bool bOver;
    } const cases[] = {
        {"B on a higher layer", 1, 5, 2, 0, false, true},
        {"A on a higher layer", 3, 0, 2, 9, true, false},
        {"same layer, B higher z", 1, 1, 1, 2, false, true},
        {"same layer, A higher z", 1, 3, 1, 2, true, false},
        // Each wins in its own update: the later one ends the frame over.
        {"same layer and z", 1, 1, 1, 1, false, true},
    };
    for (const SCase& c : cases) {
        CProbe* a = MakeProbe("a", 50, 50, 20, 20, c.layerA, c.zA);
        CProbe* b = MakeProbe("b", 55, 55, 20, 20, c.layerB, c.zB);
        // The rects cover 40..60 and 45..65, so (58, 58) lies in both.
        MouseAt(58, 58);
        a->Update(0.1f);
        b->Update(0.1f);
        EXPECT_EQ(a->IsMouseOver(), c.aOver) << c.name;
        EXPECT_EQ(b->IsMouseOver(), c.bOver) << c.name;
        // No manager frame has run since the probes were made, so they are not in its lists yet
        // and may be deleted directly.
        delete a;
        delete b;
        TakeJournal();
    }
}

TEST_F(GUIControlTest, CoveredControlHearsLeaveInEveryFrameOfTheWinner)
{
    CProbe* low = MakeProbe("low", 50, 50, 20, 20, 1);
    CProbe* high = MakeProbe("high", 50, 50, 20, 20, 2);
    MouseAt(50, 50);
    for (int frame = 0; frame < 2; ++frame) {
        low->Update(0.1f);
        high->Update(0.1f);
    }
    // The covered probe's own update says nothing. The winner's update tells it to leave, in each
    // frame and even though it never entered, while the winner's own enter comes once.
    EXPECT_EQ(TakeJournal(), (Events{"low:leave", "high:enter", "low:leave"}));
    EXPECT_FALSE(low->IsMouseOver());
    // Outside the overlap the lower one is free again.
    low->SetRect(100, 100, 10, 10);
    MouseAt(105, 105);
    low->Update(0.1f);
    EXPECT_TRUE(low->IsMouseOver());
}

TEST_F(GUIControlTest, EqualLayerAndZBothTakeTheSamePress)
{
    CProbe* a = MakeProbe("a", 50, 50, 20, 20);
    CProbe* b = MakeProbe("b", 50, 50, 20, 20);
    MouseAt(50, 50);
    Press(HGEK_LBUTTON);
    a->Update(0.1f);
    b->Update(0.1f);
    // Each probe wins in its own update: it first sends the other a leave, then takes its own
    // enter and press. So a holds the press but is no longer over once b has run.
    EXPECT_EQ(TakeJournal(), (Events{"b:leave", "a:enter", "a:press", "a:leave", "b:enter", "b:press"}));
    // Losing the mouse to another control does not end a press that has already begun.
    EXPECT_TRUE(a->IsLeftPressed());
    EXPECT_TRUE(b->IsLeftPressed());
    EXPECT_FALSE(a->IsMouseOver());
}

TEST_F(GUIControlTest, HiddenPausedOrDestroyedControlsNeverCover)
{
    struct SCase
    {
        const char* name;
        // Applied to the cover before the update. Its layer of 5 would otherwise beat layer 1, so
        // the lower probe can be over only if the scan skips the cover.
        std::function<void(CProbe*)> disable;
    } const cases[] = {
        {"hidden", [](CProbe* p) { p->Hide(); }},
        {"hidden through its parent",
         [this](CProbe* p) {
             auto* parent = new PelfroFramework::CEntity(); // owned by the entity manager
             Manager()->AddEntity(parent);
             p->AttachTo(parent);
             // The probe itself is not hidden here; it must count as hidden because its parent is.
             parent->Hide();
         }},
        {"paused", [](CProbe* p) { p->Stop(); }},
        {"invisible", [](CProbe* p) { p->SetVisible(false); }},
        {"destroyed", [](CProbe* p) { p->Destroy(); }},
    };
    for (const SCase& c : cases) {
        CProbe* below = MakeProbe("below", 50, 50, 20, 20, 1);
        CProbe* cover = MakeProbe("cover", 50, 50, 20, 20, 5);
        c.disable(cover);
        MouseAt(50, 50);
        // Only the lower probe is updated at first, so the result depends on its own scan and not
        // on anything the cover does.
        below->Update(0.1f);
        EXPECT_TRUE(below->IsMouseOver()) << c.name;
        // The disabled one still tracks the mouse for itself, and then covers the other.
        cover->Update(0.1f);
        EXPECT_TRUE(cover->IsMouseOver()) << c.name;
        below->Destroy();
        cover->Destroy();
        TakeJournal();
    }
}

TEST_F(GUIControlTest, ClickFiresOnlyWhenPressAndReleaseAreOverTheControl)
{
    CProbe* p = MakeProbe("p", 50, 50, 20, 20);
    int fired = 0;
    p->SetAction(new CCountingAction(&fired)); // owned by the control
    // Moving on with the button already held presses nothing.
    MouseAt(0, 0);
    Press(HGEK_LBUTTON);
    p->Update(0.1f);
    // Closes the frame in which the button went down. When the mouse arrives later the button is
    // merely held, which does not start a press.
    EndInputFrame();
    MouseAt(50, 50);
    p->Update(0.1f);
    EXPECT_FALSE(p->IsLeftPressed());
    Release(HGEK_LBUTTON);
    // No press began on the control, so this release is neither reported nor taken as a click.
    p->Update(0.1f);
    EndInputFrame();
    EXPECT_EQ(fired, 0);

    // Press over it, move off, release: no action.
    Press(HGEK_LBUTTON);
    p->Update(0.1f);
    EndInputFrame();
    MouseAt(0, 0);
    Release(HGEK_LBUTTON);
    p->Update(0.1f);
    EndInputFrame();
    EXPECT_EQ(fired, 0);
    // A release away from the control still ends the press; it just does not fire.
    EXPECT_FALSE(p->IsLeftPressed());

    // Press and release over it.
    MouseAt(50, 50);
    Press(HGEK_LBUTTON);
    p->Update(0.1f);
    EndInputFrame();
    Release(HGEK_LBUTTON);
    p->Update(0.1f);
    EXPECT_EQ(fired, 1);
    // The first enter belongs to the held button moving on. The second part adds press, leave and
    // release; the third enter, press and release, the only one that fired.
    EXPECT_EQ(TakeJournal(), (Events{"p:enter", "p:press", "p:leave", "p:release", "p:enter", "p:press", "p:release"}));
}

TEST_F(GUIControlTest, ReleaseUnderACoverIsHandledOnReturn)
{
    CProbe* p = MakeProbe("p", 50, 50, 40, 40, 1);
    // The cover spans 60..70 across and 45..55 down, inside p's 30..70. So (65, 50) lies under
    // both and (40, 50) on p alone.
    CProbe* cover = MakeProbe("cover", 65, 50, 10, 10, 2);
    int fired = 0;
    p->SetAction(new CCountingAction(&fired)); // owned by the control
    MouseAt(40, 50);
    Press(HGEK_LBUTTON);
    p->Update(0.1f);
    EndInputFrame();
    MouseAt(65, 50); // under the cover, still inside p's rect
    Release(HGEK_LBUTTON);
    // p is inside its rect but not the topmost, so it neither ends the press nor fires in this
    // update.
    p->Update(0.1f);
    cover->Update(0.1f);
    EndInputFrame();
    EXPECT_TRUE(p->IsLeftPressed()); // covered: the release waits
    EXPECT_EQ(fired, 0);
    MouseAt(40, 50);
    // The input frame with the release is over by now. The control finds the button no longer
    // held, and because the mouse is on it, that counts as a click.
    p->Update(0.1f);
    EXPECT_FALSE(p->IsLeftPressed());
    EXPECT_EQ(fired, 1);
}

TEST_F(GUIControlTest, PressEndsWhenTheButtonIsFoundNotHeld)
{
    CProbe* p = MakeProbe("p", 50, 50, 20, 20);
    MouseAt(50, 50);
    Press(HGEK_RBUTTON);
    p->Update(0.1f);
    EndInputFrame();
    EXPECT_TRUE(p->IsRightPressed());
    // Takes the button out of the held state without a key-up event, so the press can end only if
    // the update checks that state itself.
    m_guiKit.held.clear(); // no key-up event seen
    p->Update(0.1f);
    EXPECT_FALSE(p->IsRightPressed());
    EXPECT_EQ(TakeJournal(), (Events{"p:enter", "p:rpress", "p:rrelease"}));
}

TEST_F(GUIControlTest, KeyEquivalentFiresOncePerPressWhereverTheMouseIs)
{
    struct SCase
    {
        const char* name;
        int key;
        bool enabled;
        int fired;
    } const cases[] = {
        {"key 13", 13, true, 1}, {"key 0", 0, true, 0}, {"key -1", -1, true, 0}, {"disabled", 13, false, 0}};
    for (const SCase& c : cases) {
        CProbe* p = MakeProbe("p", 50, 50, 20, 20);
        int fired = 0;
        p->SetAction(new CCountingAction(&fired)); // owned by the control
        p->SetKeyEquivalent(c.key);
        p->SetEnabled(c.enabled);
        // Far outside the rect, so any firing comes from the key and not from a click.
        MouseAt(500, 500);
        Press(c.key);
        p->Update(0.1f);
        EndInputFrame();
        p->Update(0.1f); // still held: no second firing
        // Lets go of the key, so the next case begins with a new press.
        m_guiKit.held.clear();
        EXPECT_EQ(fired, c.fired) << c.name;
        p->Destroy();
    }
}

TEST_F(GUIControlTest, ActionSoundPlaysOnlyForAnEnabledControl)
{
    const std::string file = WriteConstantSound(m_work.Path() + "/click.wav", 500, 0.5f, kRate);
    CAudioManager* audio = m_engine->GetAudioManager();
    ASSERT_TRUE(audio->LoadSound("click", file, 1.0f));
    PelfroFramework::CSoundTrack* track = audio->FindSoundTrack("click");
    ASSERT_NE(track, nullptr);
    CProbe* p = MakeProbe("p", 50, 50, 20, 20);
    // The control refers to the sound by the name it was loaded under, and the test watches that
    // same track.
    p->SetActionSound("click");
    int fired = 0;
    p->SetAction(new CCountingAction(&fired)); // owned by the control
    p->SetEnabled(false);
    // Being disabled stops both halves, the sound and the action. The track is checked before the
    // enabled call, since it would be playing afterwards.
    p->FireAction();
    EXPECT_FALSE(track->GetStream()->isPlaying());
    EXPECT_EQ(fired, 0);
    p->SetEnabled(true);
    p->FireAction();
    EXPECT_TRUE(track->GetStream()->isPlaying());
    EXPECT_EQ(fired, 1);
}

TEST_F(GUIControlTest, ActionReplacedFromInsideItselfLivesUntilItReturns)
{
    CProbe* p = MakeProbe("p", 50, 50, 20, 20);
    int first = 0, second = 0;
    p->SetAction(new CCountingAction(&first, [&second](CGUIControl* control) { // owned by the control
        control->SetAction(new CCountingAction(&second));                      // frees the running one
    }));
    // The first call runs the action that replaces itself, the second runs the replacement, so
    // each counts once. Invoke() checks after the step that the running action has not been freed
    // too early.
    p->FireAction();
    p->FireAction();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(GUIControlTest, HandlersMayDeleteAndCreateControlsDuringTheScan)
{
    CProbe* me = MakeProbe("me", 50, 50, 20, 20, 9);
    CProbe* victim = MakeProbe("victim", 50, 50, 20, 20, 1);
    CProbe* last = MakeProbe("last", 50, 50, 20, 20, 1);
    CProbe* made = nullptr;
    // Told it lost the mouse, the first loser deletes the next one and makes a new one.
    CProbe* first = MakeProbe("first", 50, 50, 20, 20, 1);
    // Swaps two registry entries, which turns the order me, victim, last, first into me, first,
    // last, victim. The handler of "first" therefore runs while the victim is still ahead in the
    // scan.
    std::swap(*std::find(g_guiControls.begin(), g_guiControls.end(), first),
              *std::find(g_guiControls.begin(), g_guiControls.end(), victim));
    // Acts on the first leave only; once "made" is set, later calls do nothing and the victim is
    // not deleted twice.
    first->onMouseOver = [&](bool over) {
        if (over || made)
            return;
        Manager()->AddEntity(made = new CProbe("made", &m_journal)); // owned by the entity manager
        made->SetRect(0, 0, 1000, 1000);
        made->SetLayer(20); // would win, but was not registered when the scan began
        delete victim;      // not in the manager's lists yet
    };
    MouseAt(50, 50);
    me->Update(0.1f);
    EXPECT_TRUE(me->IsMouseOver());
    // The deleted probe hears nothing, the one after the handler's is still told, and the new
    // control, though under the mouse on a higher layer, does not take the mouse from "me".
    EXPECT_EQ(TakeJournal(), (Events{"first:leave", "last:leave", "me:enter"}));
    (void)last;
}

TEST_F(GUIControlTest, ScriptClassSetsFieldsAndActions)
{
    CProbe* p = MakeProbe("p", 50, 50, 20, 20);
    // Handed over as the base class, which is the type the script functions belong to; CProbe
    // exists only in this test.
    Put("c", static_cast<CGUIControl*>(p));
    ASSERT_TRUE(Run("T.c:SetRect(1, 2, 3, 4) T.c:SetTag(7) T.tag = T.c:GetTag()"
                    "T.c:SetKeyEquivalent(32) T.key = T.c:GetKeyEquivalent()"
                    "T.c:SetEnabled(false) T.enabled = T.c:IsEnabled() T.c:SetEnabled(true)"
                    "T.c:SetActionSound('click') T.none = T.c:GetAction()"
                    "T.c:SetAttribute('Font name', 'a.fnt') T.c:SetAttribute('Font name', 3)"
                    "T.c:SetAttribute('Size', 12) T.c:SetAttribute('Size', 'big')"
                    "T.calls = {} function OnClick(control) T.calls[#T.calls + 1] = control:GetTag() end "
                    "T.c:SetAction('OnClick') T.some = T.c:GetAction()"));
    // The values come back exactly as the script gave them, because nothing has moved the control
    // since.
    EXPECT_EQ((std::vector<float>{p->GetRect().x, p->GetRect().y, p->GetRect().w, p->GetRect().h}),
              (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(Get<int>("tag"), 7);
    EXPECT_EQ(Get<int>("key"), 32);
    EXPECT_FALSE(Get<bool>("enabled"));
    EXPECT_EQ(p->GetActionSound(), "click");
    // Read before the script set an action, so a control without one gives nil rather than an
    // error.
    EXPECT_TRUE(IsNil("none"));
    EXPECT_FALSE(IsNil("some"));
    // The first value of a name stays, whatever the kind of the second.
    ASSERT_NE(p->GetAttribute("Font name"), nullptr);
    EXPECT_EQ(std::get<std::string>(*p->GetAttribute("Font name")), "a.fnt");
    // Numbers from the script are kept as float, and the later text value for the same name did
    // not replace it.
    EXPECT_EQ(std::get<float>(*p->GetAttribute("Size")), 12.0f);
    EXPECT_EQ(p->GetAttribute("Colour"), nullptr);

    p->FireAction();
    ASSERT_TRUE(Run("T.n, T.first = #T.calls, T.calls[1]"));
    EXPECT_EQ(Get<int>("n"), 1);
    // The handler receives the control that fired, here recognised by its tag.
    EXPECT_EQ(Get<int>("first"), 7);

    // The method form, and a nil object that acts as the function form.
    ASSERT_TRUE(Run("T.obj = {hits = 0} function T.obj:OnClick(control) self.hits = self.hits + 1 end "
                    "T.c:SetAction('OnClick', T.obj)"));
    p->FireAction();
    ASSERT_TRUE(Run("T.c:SetAction('OnClick', nil) T.hits = T.obj.hits"));
    p->FireAction();
    ASSERT_TRUE(Run("T.n = #T.calls"));
    // Of the three firings the plain function took the first and the last, the method the middle
    // one: one hit and two calls.
    EXPECT_EQ(Get<int>("hits"), 1);
    EXPECT_EQ(Get<int>("n"), 2);
    EXPECT_EQ(LuaErrorCount(), 0u);
}

TEST_F(GUIControlTest, ScriptActionReplacedFromItsOwnHandler)
{
    CProbe* p = MakeProbe("p", 50, 50, 20, 20);
    Put("c", static_cast<CGUIControl*>(p));
    // First() replaces its own action and then forces a collection while still running. Its last
    // statement works only if the running function is kept until it returns.
    ASSERT_TRUE(Run("T.log = {} function Second(c) T.log[#T.log + 1] = 'second' end "
                    "function First(c) c:SetAction('Second') collectgarbage() T.log[#T.log + 1] = 'first' end "
                    "T.c:SetAction('First')"));
    p->FireAction();
    p->FireAction();
    ASSERT_TRUE(Run("T.text = table.concat(T.log, ',')"));
    // The first firing still finishes as "first"; the replacement takes effect from the second
    // one.
    EXPECT_EQ(Get<std::string>("text"), "first,second");
    EXPECT_EQ(LuaErrorCount(), 0u);
}

TEST_F(GUIControlTest, NilArgumentsAndDeletedControlsAreScriptErrors)
{
    CProbe* p = MakeProbe("p", 50, 50, 20, 20);
    Put("c", static_cast<CGUIControl*>(p));
    // Each call passes nil where a value is needed. It must fail as a script error, leaving the
    // control as it was.
    const char* const calls[] = {"T.c:SetAction(nil)",         "T.c:SetActionSound(nil)", "T.c:SetAttribute(nil, 1)",
                                 "T.c:SetAttribute('x', nil)", "T.c:SetTag(nil)",         "T.c:SetRect(nil, 1, 2, 3)"};
    for (const char* call : calls)
        EXPECT_FALSE(Run(call)) << call;
    EXPECT_GT(LuaErrorCount(), 0u);
    // The refused SetAction(nil) has left no empty action behind.
    EXPECT_EQ(p->GetAction(), nullptr);
    p->Destroy();
    Frame();
    Frame(); // adopted, then deleted
    ASSERT_FALSE(PelfroFramework::CEntity::IsLiveAddress(p));
    // The script still holds its reference to the deleted control. The call must end in an error
    // and not reach the freed object.
    EXPECT_FALSE(Run("T.c:GetTag()"));
}

} // namespace
