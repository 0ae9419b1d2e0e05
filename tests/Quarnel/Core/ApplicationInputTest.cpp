// The application's input dispatch: the element hit test, hovering, the responder chain,
// dragging with its move and end callbacks, and the kit's don't-suspend state.
#include "Quarnel/Core/Application.h"

#include "Kit/KeyCodes.h"
#include "Quarnel/Core/Element.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/InputEvent.h"

#include "FakeKit.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Quarnel::CApplication;
using Quarnel::CElement;
using Quarnel::CInputEvent;
using Quarnel::CResponder;
using Quarnel::Point;

// Lets a test decide which keys count as held. A running drag depends on this, since the
// application looks up the left button here and not only in the events.
class InputKit : public FakeKit
{
public:
    std::set<int> held;
    bool Input_GetKeyState(int key) override { return held.count(key) != 0; }
};

// Boxes, chain links and drag callbacks all write to this one journal, so a test can check the
// order of calls across them. It points at the fixture's m_journal from SetUp to TearDown and is
// null otherwise.
std::vector<std::string>* g_journal = nullptr;

void Note(const std::string& line)
{
    if (g_journal)
        g_journal->push_back(line);
}

// An element hit inside its rectangle, recording its events; it consumes the events in
// its set.
class CBox : public CElement
{
public:
    CBox(const std::string& name, float x, float y, float w, float h) : m_x(x), m_y(y), m_w(w), m_h(h)
    {
        SetName(name);
    }
    // The right and bottom edges are outside: a box at 0 with width 10 is hit at 9.9 but not at
    // 10.
    bool HitTest(float x, float y) override { return x >= m_x && x < m_x + m_w && y >= m_y && y < m_y + m_h; }
    bool LeftButtonDown(CInputEvent*) override { return Handle("down"); }
    bool MouseWheel(CInputEvent*) override { return Handle("wheel"); }
    bool MouseEnter(CInputEvent*) override { return Handle("enter"); }
    bool MouseExit(CInputEvent*) override { return Handle("exit"); }
    std::set<std::string> consumes;

private:
    // The event is noted whether or not it is consumed. Returning false lets the application pass
    // it on to the next responder.
    bool Handle(const std::string& event)
    {
        Note(GetName() + ":" + event);
        return consumes.count(event) != 0;
    }
    float m_x, m_y, m_w, m_h;
};

// A responder that is not an element, so it can be reached only through SetNextResponder. It
// consumes the button press and ends the chain there.
class CChainLink : public CResponder
{
public:
    bool LeftButtonDown(CInputEvent*) override
    {
        Note("link:down");
        return true;
    }
};

class CRecordingDrag : public CApplication::DragCallback
{
public:
    CRecordingDrag(const std::string& name, std::function<void()> then = {}) : m_name(name), m_then(std::move(then)) {}
    void Invoke(Point at) override
    {
        // Coordinates are cut to whole numbers, giving lines such as "move:10,20".
        Note(m_name + ":" + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        if (m_then)
            m_then();
    }

private:
    std::string m_name;
    std::function<void()> m_then;
};

class ApplicationInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The journal, the kit and the factory must be in place before the application is built.
        g_journal = &m_journal;
        FakeKit::s_current = &m_kit;
        PelfroFramework::CEngine::SetKitFactory(&FakeKit::Create);
        CGameLog::Instance().SetDescriptionSource([] { return CGameLog::SDescription(); });
        m_app = std::make_unique<CApplication>();
    }
    void TearDown() override
    {
        // The application goes first, while the kit and the journal it may still use are there.
        m_app.reset();
        PelfroFramework::CEngine::SetKitFactory(nullptr);
        FakeKit::s_current = nullptr;
        CGameLog::Instance().SetDescriptionSource({});
        g_journal = nullptr;
    }
    CBox* Add(CBox* box, CElement* parent = nullptr)
    {
        if (parent)
            parent->AddChild(box);
        else
            m_app->AddChild(box);
        return box;
    }
    void Send(int type, float x = 0, float y = 0)
    {
        CInputEvent event(x, y, type, 0);
        m_app->HandleInputEvent(nullptr, &event);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // Swapping empties the journal, so the next check sees only what happened after this one.
        taken.swap(m_journal);
        return taken;
    }
    typedef std::vector<std::string> Lines;

    InputKit m_kit;
    std::unique_ptr<CApplication> m_app;
    std::vector<std::string> m_journal;
};

TEST_F(ApplicationInputTest, HitTestFindsChildrenBeforeParentsAndLaterSiblingsFirst)
{
    CBox* back = Add(new CBox("back", 0, 0, 100, 100));
    CBox* front = Add(new CBox("front", 50, 50, 100, 100));
    CBox* inner = Add(new CBox("inner", 0, 0, 10, 10), back);
    CBox* ghost = Add(new CBox("ghost", 0, 0, 200, 200), front);
    ghost->SetHitTestDisabled(true);
    struct SCase
    {
        float x, y;
        // At 60,60 both back and front are hit, and front wins as the later sibling. At 5,5 the
        // child inner wins over back. At 190,190 and 120,10 only the disabled ghost covers the
        // point, so nothing is found.
        CElement* hit;
    } const cases[] = {{60, 60, front}, {20, 20, back}, {5, 5, inner}, {190, 190, nullptr}, {120, 10, nullptr}};
    for (const SCase& c : cases)
        EXPECT_EQ(m_app->HitTestElements(c.x, c.y), c.hit) << c.x << "," << c.y;
    // A disabled element's children are still found; the order values re-sort the list.
    CBox* deep = Add(new CBox("deep", 180, 180, 10, 10), ghost);
    // The point lies outside front, which covers 50 to 150, so children are searched even where
    // their ancestor is not hit.
    EXPECT_EQ(m_app->HitTestElements(185, 185), deep);
    // Order -1 moves front ahead of back in the list. Back is now the later one and is tested
    // first.
    front->SetOrder(-1);
    m_app->SetOrderDirty();
    EXPECT_EQ(m_app->HitTestElements(60, 60), back);
    back->SetVisible(false); // visibility is not consulted
    EXPECT_EQ(m_app->HitTestElements(60, 60), back);
}

TEST_F(ApplicationInputTest, MovesHoverAndButtonsFollowTheResponderChain)
{
    CBox* a = Add(new CBox("a", 0, 0, 10, 10));
    CBox* b = Add(new CBox("b", 20, 0, 10, 10));
    CChainLink link;
    // a consumes nothing, so its button press goes on to the link. The link does not handle the
    // wheel, so that event leaves only a's own line.
    a->SetNextResponder(&link);
    Send(CInputEvent::kMouseMove, 5, 5);
    Send(CInputEvent::kMouseMove, 6, 6); // same element: nothing
    Send(CInputEvent::kLeftButtonDown, 5, 5);
    Send(CInputEvent::kMouseWheel, 5, 5); // nobody consumes it: the chain ends
    Send(CInputEvent::kMouseMove, 25, 5);
    b->consumes = {"down"};
    Send(CInputEvent::kLeftButtonDown, 25, 5);
    Send(CInputEvent::kMouseMove, 50, 50);
    EXPECT_EQ(m_app->GetHoveredElement(), nullptr);
    Send(CInputEvent::kLeftButtonDown, 50, 50); // the application's own handler consumes nothing
    Send(CInputEvent::kKeyDown, 50, 50);
    EXPECT_EQ(Take(), (Lines{"a:enter", "a:down", "link:down", "a:wheel", "a:exit", "b:enter", "b:down", "b:exit"}));
}

TEST_F(ApplicationInputTest, DragTakesEveryEventUntilTheLeftButtonComesUp)
{
    // Without the held button the first event would already end the drag.
    m_kit.held = {HGEK_LBUTTON};
    m_kit.mouseX = 10;
    m_kit.mouseY = 20;
    Add(new CBox("box", 0, 0, 100, 100));
    // The move callback runs at once, before any event, which gives "move:10,20".
    m_app->BeginDrag(new CRecordingDrag("move"), new CRecordingDrag("end")); // owned by the application
    EXPECT_TRUE(m_app->IsDragging());
    m_app->BeginDrag(new CRecordingDrag("second"), nullptr); // refused while one runs
    m_kit.mouseX = 30;
    // The callbacks get the kit's mouse position, 30,20 here, and not the event's 1,1.
    Send(CInputEvent::kMouseMove, 1, 1);
    Send(CInputEvent::kLeftButtonDown, 1, 1); // ignored
    m_kit.mouseX = 40;
    Send(CInputEvent::kLeftButtonUp, 1, 1);
    EXPECT_FALSE(m_app->IsDragging());
    // The events at 1,1 lie inside the box, but a drag keeps them from the hit test, so nothing is
    // hovered and the box notes nothing.
    EXPECT_EQ(m_app->GetHoveredElement(), nullptr);
    EXPECT_EQ(Take(), (Lines{"move:10,20", "move:30,20", "end:40,20"}));

    // A drag also ends on any event once the button is found not held.
    m_app->BeginDrag(new CRecordingDrag("move"), nullptr); // owned by the application
    // The next event finds the button up and ends the drag without another move call, so only the
    // line from BeginDrag remains.
    m_kit.held.clear();
    Send(CInputEvent::kMouseMove, 1, 1);
    EXPECT_FALSE(m_app->IsDragging());
    EXPECT_EQ(Take(), (Lines{"move:40,20"}));
}

TEST_F(ApplicationInputTest, EndCallbackMayBeginTheNextDrag)
{
    m_kit.held = {HGEK_LBUTTON};
    CApplication* app = m_app.get();
    // The finished drag must be cleared before its end callback runs, or the BeginDrag inside it
    // would be refused as a second drag. A null move callback is allowed and leaves no line.
    m_app->BeginDrag(nullptr, new CRecordingDrag("end", [app] {               // owned by the application
                         app->BeginDrag(new CRecordingDrag("next"), nullptr); // owned by the application
                     }));
    Send(CInputEvent::kLeftButtonUp);
    EXPECT_TRUE(m_app->IsDragging());
    EXPECT_EQ(Take(), (Lines{"end:0,0", "next:0,0"}));
}

TEST_F(ApplicationInputTest, DontSuspendIsTheKitState)
{
    EXPECT_FALSE(m_app->GetDontSuspend());
    m_app->SetDontSuspend(true);
    // The flag lives in the kit's state, so the setter has to reach the kit and not just a member
    // of the application.
    EXPECT_TRUE(m_kit.bools[HGE_DONTSUSPEND]);
    EXPECT_TRUE(m_app->GetDontSuspend());
    m_app->SetDontSuspend(false);
    EXPECT_FALSE(m_kit.bools[HGE_DONTSUSPEND]);
}

} // namespace
