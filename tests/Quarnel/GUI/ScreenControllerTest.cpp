// The screen controller: the stack of screens, the focus moves, the screens' reports and
// its script class.
#include "Quarnel/GUI/ScreenController.h"

#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Scene/EntityManager.h"

#include "GUIFixture.h"
#include "Support/FixtureHandle.h"

#include <vector>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CScreenController;
using Quarnel::CScreenEx;

// Drives one controller held by value as a fixture member. Each test makes screens current through
// SetCurrentScreen and compares the whole stack in order, the screen entered last at the end, with
// the current screen and the focus. The screens are raw pointers owned by the entity manager, so a
// test removes one through DeleteNow and relies on the screen's delegate, the controller, to hear
// of it.
class ScreenControllerTest : public GUITest
{
protected:
    CScreenEx* MakeScreen(const std::string& name)
    {
        return new CScreenEx(name); // registered with the entity manager by its constructor
    }
    // Destroy only marks the screen. The first frame adopts a screen that is still pending and the
    // second deletes it, so a single frame would not be enough here. Afterwards the pointer may be
    // compared but not dereferenced.
    void DeleteNow(CScreenEx* screen)
    {
        screen->Destroy();
        Frame();
        Frame();
    }
    typedef std::vector<CScreenEx*> Stack;
    CScreenController m_controller;
};

TEST_F(ScreenControllerTest, CurrentScreenTakesTheFocusAndJoinsTheStack)
{
    CScreenEx* a = MakeScreen("a");
    CScreenEx* b = MakeScreen("b");
    m_controller.SetCurrentScreen(a);
    EXPECT_TRUE(a->HasFocus());
    EXPECT_EQ(a->GetDelegate(), &m_controller);
    m_controller.SetCurrentScreen(b);
    EXPECT_EQ(m_controller.GetScreens(), (Stack{a, b}));
    EXPECT_FALSE(a->HasFocus());
    EXPECT_TRUE(b->HasFocus());
    EXPECT_EQ(Manager()->GetFocused(), b);
    m_controller.SetCurrentScreen(b); // already current: nothing
    EXPECT_EQ(m_controller.GetScreens(), (Stack{a, b}));
    // Going back to an earlier screen adds a new entry instead of moving the old one, so {a, b}
    // becomes {a, b, a}.
    m_controller.SetCurrentScreen(a);
    EXPECT_EQ(m_controller.GetScreens(), (Stack{a, b, a}));
    EXPECT_TRUE(a->HasFocus());
    EXPECT_FALSE(b->HasFocus());
    // Null clears the current screen and takes the focus from a, but pushes nothing: the stack
    // keeps its three entries.
    m_controller.SetCurrentScreen(nullptr);
    EXPECT_EQ(m_controller.GetCurrentScreen(), nullptr);
    EXPECT_FALSE(a->HasFocus());
    EXPECT_EQ(m_controller.GetScreens().size(), 3u);
}

TEST_F(ScreenControllerTest, DeletedCurrentScreenHandsCurrencyToTheStackTop)
{
    CScreenEx* a = MakeScreen("a");
    CScreenEx* b = MakeScreen("b");
    m_controller.SetCurrentScreen(a);
    m_controller.SetCurrentScreen(b);
    DeleteNow(b);
    EXPECT_EQ(m_controller.GetScreens(), (Stack{a}));
    EXPECT_EQ(m_controller.GetCurrentScreen(), a);
    EXPECT_TRUE(a->HasFocus());
    EXPECT_EQ(Manager()->GetFocused(), a);
    DeleteNow(a);
    EXPECT_TRUE(m_controller.GetScreens().empty());
    EXPECT_EQ(m_controller.GetCurrentScreen(), nullptr);
}

TEST_F(ScreenControllerTest, DeletedScreenLeavesEveryPlaceInTheStack)
{
    CScreenEx* a = MakeScreen("a");
    CScreenEx* b = MakeScreen("b");
    m_controller.SetCurrentScreen(a);
    m_controller.SetCurrentScreen(b);
    m_controller.SetCurrentScreen(a);
    // The stack is {a, b, a} here. Both entries of a must go, not just the top one, or a deleted
    // screen would stay below b.
    DeleteNow(a);
    EXPECT_EQ(m_controller.GetScreens(), (Stack{b}));
    EXPECT_EQ(m_controller.GetCurrentScreen(), b);
}

TEST_F(ScreenControllerTest, FinishCallsTheLuaFunctionWhenDefined)
{
    CScreenEx* a = MakeScreen("a");
    m_controller.SetCurrentScreen(a);
    a->Finish(); // no function: silently skipped
    EXPECT_EQ(LuaErrorCount(), 0u);
    CScreenEx* b = MakeScreen("b");
    m_controller.SetCurrentScreen(b);
    ASSERT_TRUE(Run("T.finished = {} function ScreenDidFinish(s) T.finished[#T.finished + 1] = s:GetName() end"));
    b->Finish();
    // The second Finish is not reported, which is why the text below is "b" and not "b,b".
    b->Finish();
    ASSERT_TRUE(Run("T.text = table.concat(T.finished, ',') ScreenDidFinish = false"));
    EXPECT_EQ(Get<std::string>("text"), "b");
    b->ScreenDestroy();
    CScreenEx* c = MakeScreen("c");
    m_controller.SetCurrentScreen(c);
    c->Finish(); // false counts as undefined
    ASSERT_TRUE(Run("ScreenDidFinish = nil"));
    EXPECT_EQ(LuaErrorCount(), 0u);
}

TEST_F(ScreenControllerTest, DetachedScreensNoLongerReport)
{
    CScreenEx* a = MakeScreen("a");
    m_controller.SetCurrentScreen(a);
    m_controller.DetachScreens();
    EXPECT_EQ(a->GetDelegate(), nullptr);
    DeleteNow(a);
    // Without its delegate the screen could not announce its deletion, so the controller still
    // holds the old address. It is only compared here.
    EXPECT_EQ(m_controller.GetCurrentScreen(), a); // never told; the game is going away
}

TEST_F(ScreenControllerTest, ScriptClassSetsAndGetsTheCurrentScreen)
{
    CScreenEx* a = MakeScreen("a");
    luabind::globals(L())["T"]["controller"] = FixtureHandle(&m_controller);
    Put("a", a);
    ASSERT_TRUE(Run("T.controller:SetCurrentScreen(T.a) T.current = T.controller:GetCurrentScreen():GetName()"
                    "T.controller:SetCurrentScreen(nil) T.none = T.controller:GetCurrentScreen()"));
    EXPECT_EQ(Get<std::string>("current"), "a");
    EXPECT_TRUE(IsNil("none"));
    // The nil passed by the script acts like nullptr: no current screen, and a stays in the stack.
    EXPECT_EQ(m_controller.GetScreens(), (Stack{a}));
}

} // namespace
