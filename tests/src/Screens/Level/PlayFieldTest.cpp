// The play field's object under the mouse, its button routing with and without a tool, and
// its hints, on a level whose scripts log every callback.
#include "LevelFixture.h"

#include "Kit/KeyCodes.h"
#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/Audio/SoundEntity.h"
#include "Quarnel/Audio/SoundTrack.h"
#include "Quarnel/Render/Animation.h"

#include "../../../Quarnel/Audio/AudioFixture.h"
#include "tools/MovieFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Quarnel::CGameObjectBase;

class PlayFieldTest : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        m_level = MakeLevel();
        m_field = m_level->GetPlayField();
    }
    std::string UnderMouseAt(float x, float y)
    {
        MouseAt(x, y);
        m_field->UpdateObjectUnderMouse();
        CGameObjectBase* object = m_field->GetObjectUnderMouse();
        return object ? object->GetName() : "";
    }

    // Two frames with the mouse moving onto the point: the panel and the inventory test the
    // mouse only when it moves, and the play field reads their answer of the frame before.
    void Hover(float x, float y)
    {
        MouseAt(x + 1, y);
        Step();
        MouseAt(x, y);
        Step();
    }
    // The line logged at any frame.
    bool Logged(const std::string& text)
    {
        const std::vector<std::string> log = Log();
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.size() > text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0 &&
                   line[line.size() - text.size() - 1] == ':';
        });
    }

    CLevelScreen* m_level = nullptr;
    CPlayField* m_field = nullptr;
};

TEST_F(PlayFieldTest, ObjectUnderTheMouse)
{
    struct SCase
    {
        const char* what;
        std::function<void(CPlayField* field, CGameObjectBase* first, CGameObjectBase* second)> change;
        const char* expected;
    };
    const SCase cases[] = {
        {"equal z: the first created wins", [](CPlayField*, CGameObjectBase*, CGameObjectBase*) {}, "a"},
        {"higher z wins", [](CPlayField*, CGameObjectBase*, CGameObjectBase* b) { b->SetZ(1); }, "b"},
        {"opacity 0", [](CPlayField*, CGameObjectBase* a, CGameObjectBase*) { a->SetOpacity(0); }, "b"},
        {"hidden", [](CPlayField*, CGameObjectBase* a, CGameObjectBase*) { a->Hide(); }, "b"},
        {"ignored", [](CPlayField* field, CGameObjectBase*, CGameObjectBase*) { field->IgnoreOnTestPoint("a"); }, "b"},
        {"both ignored through a task",
         [](CPlayField*, CGameObjectBase*, CGameObjectBase*) {
             ScriptHost::Instance().DoString("local task = CTask('') task:AddObject('a') task:AddObject('b') "
                                             "play_field:IgnoreTaskObjectsOnTestPoint(task)");
         },
         ""},
    };
    for (const SCase& c : cases) {
        CGameObjectBase* a = Add(m_level, "a", 100, 100);
        CGameObjectBase* b = Add(m_level, "b", 105, 100);
        c.change(m_field, a, b);
        EXPECT_EQ(UnderMouseAt(102, 100), c.expected) << c.what;
        m_field->DoNotIgnoreOnTestPoint("a");
        m_field->DoNotIgnoreOnTestPoint("b");
        m_field->DeleteObject("a");
        m_field->DeleteObject("b");
    }
}

TEST_F(PlayFieldTest, TransparentTexelsAreNotHit)
{
    // Left half transparent.
    m_field->CreateObject(
        "half", MakeAnimation("half.png", 20, 20, [](int x, int) { return DWORD(x < 10 ? 0x00FFFFFF : 0xFFFFFFFF); }),
        100, 100, 0, 0, 1, 1);
    EXPECT_EQ(UnderMouseAt(95, 100), "");
    EXPECT_EQ(UnderMouseAt(105, 100), "half");
    EXPECT_EQ(m_field->FindObjectByPos(105, 100), m_field->GetObject("half"));
}

TEST_F(PlayFieldTest, PanelAndInventoryBlockTheSceneBelowThem)
{
    Add(m_level, "apple", 100, 100);
    m_level->GetPanel()->CreateObject("panel_item", Opaque("item.png", 20, 20), 100, 100, 0, 0, 1, 1);
    Hover(100, 100);
    EXPECT_EQ(UnderMouseAt(100, 100), "");
    ClearLog();
    Click(100, 100); // the press goes to the panel, not to the scene below it
    EXPECT_TRUE(Logged("CPanel OnObjectMouseDown panel_item"));
    EXPECT_FALSE(Logged("OnObjectMouseDown apple 1"));
    m_level->GetPanel()->DeleteObject("panel_item");
    Hover(100, 100);
    EXPECT_EQ(UnderMouseAt(100, 100), "apple");

    // Over the inventory: nothing without a tool or over the held tool itself; the scene
    // below while another tool is held.
    m_level->GetInventory()->CreateObject("key", Opaque("key.png", 20, 20), 100, 100, 0, 0, 1, 1);
    Hover(100, 100);
    EXPECT_EQ(UnderMouseAt(100, 100), "");
    ClearLog();
    Click(100, 100);
    EXPECT_TRUE(Logged("CInventory OnObjectMouseDown key"));
    EXPECT_FALSE(Logged("OnObjectMouseDown apple 1"));
    m_field->SetTool("key"); // the inventory script gives no entity for it: nothing to raise
    EXPECT_EQ(UnderMouseAt(100, 100), "");
    m_field->SetTool("lamp");
    EXPECT_EQ(UnderMouseAt(100, 100), "apple");
}

TEST_F(PlayFieldTest, ButtonsGoToTheLevelObject)
{
    Add(m_level, "apple", 100, 100);
    Frame(); // the play field joins the manager's list
    ClearLog();
    Click(500, 500); // nothing under the mouse
    Click(100, 100);
    m_field->SetTool("key");
    Click(100, 100);
    Click(500, 500);
    m_field->SetTool("");
    // Paused (the entity manager does not update it then): no mouse-down over an object.
    MouseAt(100, 100);
    m_field->UpdateObjectUnderMouse();
    m_field->Stop();
    m_field->OnMouseButton(1, true);
    m_field->Go();
    std::vector<std::string> log = Log();
    log.erase(std::remove_if(log.begin(), log.end(),
                             [](const std::string& l) {
                                 return l.find("MouseEnter") != std::string::npos ||
                                        l.find("MouseLeave") != std::string::npos;
                             }),
              log.end());
    EXPECT_EQ(log,
              (std::vector<std::string>{"1:OnToolApply ", "2:OnObjectMouseUp nil 1", "3:OnObjectMouseDown apple 1",
                                        "4:OnObjectMouseUp apple 1", "4:OnSetTool key", "5:OnToolApply key apple",
                                        "6:OnObjectMouseUp apple 1", "7:OnToolApply ", "8:OnObjectMouseUp nil 1"}));
}

TEST_F(PlayFieldTest, ToolEntityIsRaisedClippedAndAttached)
{
    CGameObjectBase* icon =
        m_level->GetInventory()->CreateObject("key_icon", Opaque("icon.png", 8, 8), 10, 10, 0, 0, 1, 1);
    icon->SetLayer(3);
    Put("icon", icon);
    Run("play_field:OnToolFound('key', T.icon, nil)");
    const std::vector<std::string> log = Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "0:AddTool key"), log.end());
    m_field->SetTool("key");
    EXPECT_FLOAT_EQ(icon->GetOwnLayer(), 4.0f);
    EXPECT_EQ(icon->GetParent(), m_field);
    EXPECT_TRUE(icon->IsClippingEnabled());
    m_field->SetTool("");
    EXPECT_FLOAT_EQ(icon->GetOwnLayer(), 3.0f);
    m_field->SetTool(""); // none held: not lowered again
    EXPECT_FLOAT_EQ(icon->GetOwnLayer(), 3.0f);
}

TEST_F(PlayFieldTest, HintChoosesTaskObjectsAlternatingAndHonoursExclusions)
{
    Run("hinted = {} function PlayHintComposition(x, y, z) hinted[#hinted + 1] = x .. ',' .. z end "
        "extra = {} function GetAdditionalHintObjects(list) for _, n in ipairs(extra) do list:push_back(n) end end");
    // No task object on screen: false, nothing played.
    Add(m_level, "apple", 100, 100);
    Add(m_level, "pear", 300, 100);
    Add(m_level, "stone", 500, 100);
    EXPECT_FALSE(m_field->Hint());
    EXPECT_TRUE(Run("assert(#hinted == 0)"));

    Run("local t = CTask('task') t:AddObject('apple') t:AddObject('pear') play_field:GetLevelScreen():AddTask(t)");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(m_field->Hint());
    EXPECT_TRUE(Run("assert(table.concat(hinted, ' ') == '100,50 300,50 100,50 300,50', table.concat(hinted, ' '))"));

    // Excluding every candidate falls back to the listed objects; an unknown name is an
    // Error row, not a crash.
    Run("hinted = {} extra = {'apple', 'pear', 'stone', 'ghost'}");
    EXPECT_TRUE(m_field->Hint());
    EXPECT_TRUE(Run("assert(hinted[1] == '100,50' or hinted[1] == '500,50', hinted[1])"));
    EXPECT_NE(LogText().find("ghost"), std::string::npos);
    Run("extra = {'apple'} hinted = {}");
    EXPECT_TRUE(m_field->Hint());
    EXPECT_TRUE(Run("assert(hinted[1] == '300,50', hinted[1])"));
}

TEST_F(PlayFieldTest, CreateObjectWithAUsedNameGivesTheFirst)
{
    CGameObjectBase* first = Add(m_level, "apple", 100, 100, 3);
    CGameObjectBase* again = Add(m_level, "apple", 400, 400, 9);
    EXPECT_EQ(again, first);
    EXPECT_FLOAT_EQ(first->GetX(), 100.0f);
    EXPECT_NE(LogText().find("Trying to create object with dublicating name"), std::string::npos);
    EXPECT_EQ(first->GetParent(), m_field);
    EXPECT_EQ(first->GetOwner(), m_level);
    EXPECT_FLOAT_EQ(m_field->GetMaxObjectZ(), 3.0f);
    m_field->DeleteObject("apple");
    EXPECT_FLOAT_EQ(m_field->GetMaxObjectZ(), -1.0f);
}

// The global "CreateAnimation" as level scripts use it: the new object shares the script's
// animation, one given with a used name stays the script's, and the texture goes with the
// last holder.
TEST_F(PlayFieldTest, ScriptAnimationsGivenToTheFieldAreSharedAndFreedWithTheLastHolder)
{
    AddTexture("pear.png", 20, 20);
    auto refs = [] { return Quarnel::CResourceManager::Instance()->GetTextureRefCount("pear.png"); };
    ASSERT_TRUE(Run("local a = CreateAnimation('pear.png', 0, 0, 10, 20, 2, 0) "
                    "play_field:CreateObject('pear', a, 100, 100, 0, 0, 1, 1) a:SetFrame(1) "
                    "local b = CreateAnimation('pear.png', 0, 0, 20, 20, 1, 0) "
                    "play_field:CreateObject('pear', b, 0, 0, 0, 0, 1, 1) "
                    "assert(b:GetWidth() == 20) b:SetFrame(0) a, b = nil, nil collectgarbage()"));
    CGameObjectBase* pear = m_field->GetObject("pear");
    ASSERT_NE(pear, nullptr);
    EXPECT_EQ(pear->GetAnimation()->GetFrame(), 1);
    EXPECT_FLOAT_EQ(pear->GetAnimation()->GetWidth(), 10.0f);
    EXPECT_EQ(refs(), 1) << "the object's animation holds the texture";
    m_field->DeleteObject("pear");
    Steps(2); // adopted from the pending list, then deleted
    EXPECT_EQ(refs(), -1);
}

TEST_F(PlayFieldTest, AnObjectDestroyedByAScriptLeavesTheField)
{
    Add(m_level, "apple", 100, 100);
    Add(m_level, "pear", 100, 100, 1);
    Frame();
    MouseAt(100, 100);
    Frame();
    ASSERT_EQ(m_field->GetObjectUnderMouse(), m_field->GetObject("pear"));
    Run("play_field:GetObject('pear'):Destroy()");
    Frame(); // the manager deletes it
    Frame(); // the play field forgets it and finds the apple below
    EXPECT_FALSE(m_field->HasObject("pear"));
    EXPECT_EQ(m_field->GetObjectUnderMouse(), m_field->GetObject("apple"));
    m_field->Hint(); // reads no stale pointer (the sanitizer would say)
}

// The paused play field is not updated, nor is anything below it: sounds and movies at any
// depth hold their sound with it and resume with it.
TEST_F(PlayFieldTest, StopAndGoHoldAndResumeSoundsAndMoviesBelow)
{
    CGameObjectBase* apple = Add(m_level, "apple", 100, 100);
    WriteConstantSound(m_work.Path() + "/fx.wav", 2000, 0.5f, kRate);
    ASSERT_TRUE(m_engine->GetAudioManager()->LoadSound("fx", "fx.wav", 1.0f));
    auto* sound = new Quarnel::CSoundEntity("fx"); // owned by the entity manager
    Manager()->AddEntity(sound);
    sound->AttachTo(apple);
    MovieFiles::SMovieSpec spec;
    m_work.Write("m.ogv", MovieFiles::Encode(spec));
    auto* holder = new PelfroFramework::CEntity(); // owned by the entity manager
    Manager()->AddEntity(holder);
    holder->AttachTo(apple);
    auto* movie = new PelfroFramework::CMovieEntity(); // owned by the entity manager
    Manager()->AddEntity(movie);
    movie->AttachTo(holder);
    sound->PlaySound(false);
    ASSERT_EQ(movie->PlayMovie("m.ogv", "fx.wav"), 1);
    Frame();
    ASSERT_TRUE(sound->GetTrack()->GetStream()->isPlaying());
    ASSERT_TRUE(movie->GetSound() && movie->GetSound()->isPlaying());

    m_field->Stop();
    EXPECT_FALSE(sound->GetTrack()->GetStream()->isPlaying());
    EXPECT_FALSE(movie->GetSound()->isPlaying());
    m_field->Go();
    EXPECT_TRUE(sound->GetTrack()->GetStream()->isPlaying());
    EXPECT_TRUE(movie->GetSound()->isPlaying());
    EXPECT_FALSE(movie->IsPaused());
}

// A script makes a play field for a level screen: registered, the newest "play_field", and
// safe to use once the level screen is gone.
TEST_F(PlayFieldTest, ScriptsConstructPlayFieldsForLiveLevelScreens)
{
    // Shared with the script, as the animation factories hand theirs out.
    luabind::globals(L())["T"]["animation"] = Quarnel::CPointer<Quarnel::CAnimation>(Opaque("own.png", 20, 20));
    ASSERT_TRUE(Run("T.level = play_field:GetLevelScreen() T.field = CPlayField(T.level) T.field:SetName('own')"));
    auto* field = Get<CPlayField*>("field");
    ASSERT_NE(field, m_field);
    EXPECT_EQ(luabind::object_cast<CPlayField*>(luabind::globals(L())["play_field"]), field);
    EXPECT_EQ(field->GetLevelScreen(), m_level);
    EXPECT_EQ(field->GetParent(), nullptr);
    ASSERT_TRUE(Run("T.pear = T.field:CreateObject('pear', T.animation, 300, 300, 0, 0, 1, 1)"));
    EXPECT_EQ(Get<CGameObjectBase*>("pear")->GetParent(), field);
    EXPECT_EQ(Get<CGameObjectBase*>("pear")->GetOwner(), m_level);
    MouseAt(300, 300);
    ClearLog();
    Steps(2); // adopted, then run: it reports to the level object too
    EXPECT_TRUE(Logged("OnObjectMouseEnter pear"));
    EXPECT_EQ(Manager()->FindEntity("own"), field);

    // Refused: nil, or anything but a level screen.
    EXPECT_FALSE(Run("CPlayField(nil)"));
    EXPECT_FALSE(Run("CPlayField(T.field)"));

    m_level->Destroy();
    m_level = nullptr;
    m_field = nullptr;
    Steps(2); // the script's play field outlives the level and keeps running
    EXPECT_TRUE(Run(R"(
        assert(T.field:GetLevelScreen() == nil)
        T.gone = T.field:CreateObject('plum', T.animation, 1, 1, 0, 0, 1, 1)
        T.field:SetTool('key')
        T.field:OnToolFound('key', nil, nil)
        assert(not T.field:Hint()))"));
    EXPECT_TRUE(IsNil("gone"));
    EXPECT_NE(LogText().find("CreateObject: the play field's level screen no longer exists"), std::string::npos);
    EXPECT_FALSE(Run("CPlayField(T.level)")); // the level screen is gone
    Step();
}

} // namespace
