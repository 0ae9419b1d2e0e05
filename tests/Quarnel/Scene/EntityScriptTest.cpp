/*
 * Drives scene entities from Lua and checks the outcome from C++. Each test runs a chunk through
 * the script host, then reads Lua globals, the entity manager, the recorded quads or the text of
 * the log. Entities made by the Create functions start in the manager's pending list and belong to
 * the manager, while those constructed in script belong to their Lua object and go when it is
 * collected. A failing chunk does not stop a test: Run() returns false and the message lands in
 * the log, so the tests can expect errors as well as results.
 */
#include "Quarnel/Scene/EntityScript.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeRect.h"
#include "Kit/hgeSprite.h"
#include "Kit/hgeVector.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/AutoRegisterEntity.h"
#include "Quarnel/Scene/CountBase.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "Quarnel/Scene/SceneScriptModules.h"
#include "Quarnel/Scene/SpriteExEntity.h"

#include "SceneFixture.h"
#include "SceneKit.h"

#include <luabind/luabind.hpp>

#include <new>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CSpriteExEntity;

// The geometry classes belong to the global game API; the tests need their script form.
bool RegisterTestGeometry()
{
    using namespace luabind;
    // The state is fetched when the function runs, not when the module table is built, so the
    // table can exist before the script host has been set up.
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<hgeVector>("Vector").def_readwrite("x", &hgeVector::x).def_readwrite("y", &hgeVector::y),
              class_<hgeRect>("Rect")
                  .def(constructor<float, float, float, float>())
                  .def_readwrite("x1", &hgeRect::x1)
                  .def_readwrite("y1", &hgeRect::y1)
                  .def_readwrite("x2", &hgeRect::x2)
                  .def_readwrite("y2", &hgeRect::y2)];
    return true;
}

// Built once, on the first call, and returned by reference, so the table stays valid for the whole
// run and is shared by the tests.
const std::vector<SScriptModule>& TestModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        // Names the two globals next to the function that registers them; the function is only
        // stored here, not called.
        table.push_back({{"Vector", "Rect"}, {}, &RegisterTestGeometry});
        table.push_back(EntityScriptModule());
        table.push_back(SpriteExEntityScriptModule());
        table.push_back(MouseHolderScriptModule());
        table.push_back(AnimExEntityScriptModule());
        return table;
    }();
    return modules;
}

class EntityScriptTest : public SceneTest
{
protected:
    FakeKit* Kit() override
    {
        // Scripts that load orb.png get a 32 by 16 texture, which is where the expected texture
        // rectangle in the colour test comes from.
        m_sceneKit.textureSizes["orb.png"] = {32, 16};
        // The same object serves as the helper kit and as the kit returned to the base fixture, so
        // quads drawn through either end up in m_sceneKit.
        HelperKit::Substitute(&m_sceneKit);
        return &m_sceneKit;
    }
    void SetUp() override
    {
        // The module table has to be in place before the base fixture starts the scene.
        InstallScriptModules(TestModules());
        SceneTest::SetUp();
    }
    // A test that keeps an entity in a global not named here must clear that global itself, as the
    // scripted entity test does with its own.
    void TearDown() override
    {
        // Lua-held script objects go before the engine does.
        Run("e, s, a, kept, owned, parent = nil, nil, nil, nil, nil, nil collectgarbage()");
        SceneTest::TearDown();
        // The substitute is taken out last, so it is still there while the base fixture shuts
        // down.
        HelperKit::Substitute(nullptr);
    }
    bool Run(const std::string& code) { return ScriptHost::Instance().DoString(code); }
    template <typename T> T Global(const std::string& name)
    {
        // object_cast throws when the Lua value cannot be converted to T, so a missing or mistyped
        // global fails the test rather than giving a default.
        return luabind::object_cast<T>(luabind::globals(ScriptHost::Instance().GetLuaState())[name]);
    }
    bool IsNil(const std::string& name)
    {
        return luabind::type(luabind::globals(ScriptHost::Instance().GetLuaState())[name]) == LUA_TNIL;
    }
    // Reads the file afresh on each call, and messages from earlier in the test are still in it.
    std::string LogText() const { return TempDir::Read(m_save.Path() + "/Log.html"); }
    bool ErrorFree() const { return LogText().find("Lua error") == std::string::npos; }
    SceneKit m_sceneKit;
};

TEST_F(EntityScriptTest, FactoriesHandOutManagerOwnedEntitiesWithTheirMethods)
{
    // The literals join without a space between them, which Lua accepts here because each piece
    // ends in a closing bracket. The sprite's parent stands at x 10 with scale 1, so SetScrX(15)
    // stores the local x 5. The sprite sets no layer and reports its parent's 3.
    ASSERT_TRUE(Run("e = CreateAutoRegisterEntity() e:SetName('root') e:SetXY(10, 20) e:SetLayer(3)"
                    "s = CreateSpriteEntity() s:AttachTo(e) s:SetName('orb') s:SetZ(2) s:SetScrX(15)"
                    "a = CreateAnimationEntity()"
                    "x, z, layer, full = s:GetX(), s:GetScrZ(), s:GetLayer(), s:GetParent():GetName()"
                    "noAnim = a:GetAnimation() a:Play() a:SetFrame(2)"));
    ASSERT_EQ(Manager()->GetPending().size(), 3u);
    EXPECT_EQ(Global<float>("x"), 5);
    EXPECT_EQ(Global<float>("z"), 2);
    EXPECT_EQ(Global<float>("layer"), 3);
    EXPECT_EQ(Global<std::string>("full"), "root");
    // An animation entity without an animation returns nil, and Play and SetFrame on it raise no
    // error, or the Run above would have failed.
    EXPECT_TRUE(IsNil("noAnim"));
    Frame();
    EXPECT_NE(Manager()->FindEntity("root.orb"), nullptr);
}

TEST_F(EntityScriptTest, GetPositionOnlyOnAutoRegisteringEntitiesGetPosOnEvery)
{
    ASSERT_TRUE(Run("e = CreateAutoRegisterEntity() e:SetXY(3, 4) p = e:GetPosition() q = e:GetPos()"
                    "px, qy = p.x, q.y"));
    EXPECT_EQ(Global<float>("px"), 3);
    EXPECT_EQ(Global<float>("qy"), 4);
    ASSERT_TRUE(Run("s = CreateSpriteEntity() s:SetXY(7, 8) sx = s:GetPos().x"));
    EXPECT_EQ(Global<float>("sx"), 7);
    // The sprite's GetPos has just worked, so this failure is about the method name alone; the log
    // must mention it.
    EXPECT_FALSE(Run("s:GetPosition()"));
    EXPECT_NE(LogText().find("GetPosition"), std::string::npos);
}

TEST_F(EntityScriptTest, SetColorIsChosenByArgumentType)
{
    // The number 4278255360 is 0xFF00FF00 and goes to the render colour. The string form goes to
    // the draw colour and to the sprite's own vertices, leaving the render colour as it was.
    ASSERT_TRUE(Run("s = CreateSpriteEntity() s:SetSprite('orb.png') s:SetColor(4278255360)"
                    "s:SetColor('0x80ff0000')"
                    "r = s:GetTextureRect() rw, rh = r.x2, r.y2 s:SetTextureRect(r)"));
    auto* sprite = static_cast<CSpriteExEntity*>(Manager()->GetPending().back());
    EXPECT_EQ(sprite->GetRenderColor(), 0xFF00FF00u);
    EXPECT_EQ(sprite->GetDrawColor(), 0x80FF0000u);
    EXPECT_EQ(sprite->GetSprite()->GetColor(2), 0x80FF0000u);
    EXPECT_EQ(Global<float>("rw"), 32);
    EXPECT_EQ(Global<float>("rh"), 16);
    float x, y, w, h;
    sprite->GetSprite()->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{0, 0, 32, 16}));
    // The draw uses the render colour whatever the string form stored.
    Frame();
    Frame();
    ASSERT_FALSE(m_sceneKit.quads.empty());
    EXPECT_EQ(m_sceneKit.quads.back().v[0].col, 0xFF00FF00u);
}

TEST_F(EntityScriptTest, NilArgumentsAreIgnoredOrScriptErrorsNeverCrashes)
{
    // Attaching to nil keeps the present parent instead of detaching. The comparison is made in
    // Lua, so kept holds a boolean here and not an entity.
    ASSERT_TRUE(Run("parent = CreateAutoRegisterEntity() e = CreateAutoRegisterEntity() e:AttachTo(parent)"
                    "e:AttachTo(nil) kept = e:GetParent() == parent none = parent:GetParent()"));
    EXPECT_TRUE(Global<bool>("kept"));
    EXPECT_TRUE(IsNil("none"));
    EXPECT_FALSE(Run("e:SetX(nil)"));
    EXPECT_FALSE(Run("e:SetName(nil)"));
    EXPECT_FALSE(Run("e:SetXY('a', 'b')"));
    EXPECT_FALSE(Run("CEntity()")); // no script constructor
}

TEST_F(EntityScriptTest, AReferenceToADeletedEntityIsAScriptError)
{
    // The first Frame() takes the sprite in; Destroy() only marks it, and the next Frame() removes
    // it. The Lua reference outlives the object throughout.
    ASSERT_TRUE(Run("kept = CreateSpriteEntity() kept:SetName('gone')"));
    Frame();
    ASSERT_TRUE(Run("kept:Destroy()"));
    Frame(); // swept and deleted
    EXPECT_TRUE(Manager()->GetEntities().empty());
    EXPECT_FALSE(Run("kept:SetX(1)"));
    EXPECT_FALSE(Run("return kept:GetName()"));
    // A stale reference is refused as an argument too, not only as the object a method is called
    // on.
    EXPECT_FALSE(Run("CreateAutoRegisterEntity():AttachTo(kept)"));
    EXPECT_NE(LogText().find("the entity no longer exists"), std::string::npos);
}

TEST_F(EntityScriptTest, AReferenceKeptPastItsEntityFailsAlsoWhenANewOneTakesTheAddress)
{
    // Raw storage with placement new makes the second entity take exactly the first one's address,
    // which the heap would not guarantee.
    alignas(CEntity) unsigned char storage[sizeof(CEntity)];
    auto* first = new (storage) CEntity();
    first->SetName("first");
    ScriptHost::Instance().SetGlobal("kept", first);
    ASSERT_TRUE(Run("parent = CreateAutoRegisterEntity() keptName = kept:GetName()"));
    EXPECT_EQ(Global<std::string>("keptName"), "first");
    // Ends the first entity without freeing its storage, while the Lua global still refers to it.
    first->~CEntity();
    auto* second = new (storage) CEntity();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    second->SetName("second");

    // Comparing or printing a stale reference is no error.
    ASSERT_TRUE(Run("differs = kept ~= parent printed = type(tostring(kept))"));
    EXPECT_TRUE(Global<bool>("differs"));
    EXPECT_EQ(Global<std::string>("printed"), "string");
    EXPECT_FALSE(Run("kept:SetX(1)"));
    EXPECT_FALSE(Run("return kept:GetName()"));
    EXPECT_FALSE(Run("kept:AttachTo(parent)"));
    EXPECT_FALSE(Run("parent:AttachTo(kept)"));
    // The failed calls must not have reached the new entity through the old reference: neither its
    // position nor its parent has changed.
    EXPECT_EQ(second->GetX(), 0.0f);
    EXPECT_EQ(second->GetParent(), nullptr);
    // One row each; the log collapses equal rows in a row into one with their count.
    std::string log = LogText();
    // Adds up occurrences, not rows: a row ending in \" (4 times)\" counts as 4 and a row without
    // such a note as 1.
    size_t count = 0;
    for (size_t at = log.find("the entity no longer exists"); at != std::string::npos;
         at = log.find("the entity no longer exists", at + 1)) {
        // The search for the note runs backwards from the end of the row. A match before the
        // message belongs to an earlier row, hence the check that note lies after at.
        size_t end = log.find("\t</FONT></TD>", at);
        size_t note = log.rfind(" (", end);
        unsigned long times = 1;
        if (note != std::string::npos && note > at && log.compare(end - 7, 7, " times)") == 0)
            times = std::stoul(log.substr(note + 2));
        count += times;
    }
    EXPECT_EQ(count, 4u);
    // The new entity handed out afresh works.
    ScriptHost::Instance().SetGlobal("kept", second);
    ASSERT_TRUE(Run("keptName = kept:GetName() same = kept == kept"));
    EXPECT_EQ(Global<std::string>("keptName"), "second");
    // Lua lets go of the entity first; then the destructor is called by hand, since an object made
    // by placement new in local storage must not be deleted.
    Run("kept = nil collectgarbage()");
    second->~CEntity();
}

TEST_F(EntityScriptTest, ScriptConstructedEntitiesBelongToTheirScriptObject)
{
    // Measured as a difference, because the count is global and may already include other objects.
    int before = PelfroFramework::CCountBase::GetLiveCount();
    ASSERT_TRUE(Run("owned = Sprite() parent = CreateAutoRegisterEntity() owned:AttachTo(parent)"
                    "a = AnimEntity()"));
    // Three entities are alive, but only the one from the factory is pending with the manager.
    EXPECT_EQ(Manager()->GetPending().size(), 1u);
    EXPECT_EQ(PelfroFramework::CCountBase::GetLiveCount(), before + 3);
    Frame();
    ASSERT_TRUE(Run("owned:SetSprite('') owned:Show()"));
    EXPECT_EQ(Manager()->GetRenderList().size(), 2u);
    // Collected with its script object: it leaves the render list as it goes.
    ASSERT_TRUE(Run("owned, a = nil, nil collectgarbage() collectgarbage()"));
    // The sprite and the animation entity are gone and the factory's parent remains, both in the
    // live count and in the render list.
    EXPECT_EQ(PelfroFramework::CCountBase::GetLiveCount(), before + 1);
    EXPECT_EQ(Manager()->GetRenderList().size(), 1u);
    Frame();
}

// Runs a script from its update or its draw, as scripted entities do.
class CScriptedEntity : public CEntity
{
public:
    std::string onUpdate, onRender;
    void Update(float) override
    {
        // The result of DoString is dropped, so an error in such a script shows only in the log;
        // the test looks there through ErrorFree().
        if (!onUpdate.empty())
            ScriptHost::Instance().DoString(onUpdate);
    }
    void Render() override
    {
        if (!onRender.empty())
            ScriptHost::Instance().DoString(onRender);
    }
};

TEST_F(EntityScriptTest, ScriptsRunFromUpdateAndDrawMayChangeTheSceneUnderThePasses)
{
    ASSERT_TRUE(Run("kept = {} for i = 1, 6 do kept[i] = CreateSpriteEntity() kept[i]:SetSprite('') end"));
    auto* scripted = new CScriptedEntity();
    Manager()->AddEntity(scripted);
    // Passed as a CEntity pointer because this local class has no script binding of its own.
    ScriptHost::Instance().SetGlobal("scripted", static_cast<CEntity*>(scripted));
    Frame();
    // The leading space of the second literal keeps \"end\" and \"kept\" apart.
    scripted->onUpdate = "for i = 1, 30 do CreateSpriteEntity():AttachTo(kept[1]) end"
                         " kept[6]:Destroy() kept[2]:AttachTo(kept[3]) kept[4]:Hide()";
    scripted->onRender = "kept[5]:Hide() owned = Sprite() owned:SetSprite('') owned:AttachTo(kept[1])"
                         " owned = nil collectgarbage()";
    Frame();
    // Cleared after one frame: a second run would create 30 more sprites and call Destroy on an
    // entity that is already gone.
    scripted->onUpdate.clear();
    scripted->onRender.clear();
    Frame();
    Frame();
    // Asked before the deliberate failure below, which would put an error of its own in the log.
    EXPECT_TRUE(ErrorFree());
    // 6 sprites made first, less the destroyed one, the scripted entity and the 30 made.
    EXPECT_EQ(Manager()->GetEntities().size(), 5u + 1u + 30u);
    EXPECT_FALSE(Run("kept[6]:SetX(0)"));
    ASSERT_TRUE(Run("kept = nil scripted = nil"));
}

} // namespace
