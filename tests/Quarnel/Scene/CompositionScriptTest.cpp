// The script classes of effectors and compositions through the script host: who owns what
// scripts make, the overloads chosen by argument type, end actions called by name, and
// references to objects that are gone.
#include "Quarnel/Scene/CompositionSequenceScript.h"

#include "Kit/HelperKit.h"
#include "Quarnel/Core/RenderContext.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Scene/AutoRegisterAnimationEffector.h"
#include "Quarnel/Scene/CompositionSequence.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "tools/ImageFiles.h"

#include "SceneFixture.h"
#include "SceneKit.h"
#include "SceneScriptTable.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <cctype>

namespace {

using PelfroFramework::CEntity;

// The script factory of elements uses the process's texture cache, made once on the kit
// in use then: this kit lives as long as the cache.
SceneKit& ProcessKit()
{
    static SceneKit* kit = new SceneKit(); // never deleted: the cache keeps it
    return *kit;
}

class CompositionScriptTest : public SceneTest
{
protected:
    FakeKit* Kit() override
    {
        m_sceneKit.quads.clear();
        m_sceneKit.delta = 1.0f / 64.0f;
        HelperKit::Substitute(&m_sceneKit);
        Quarnel::CResourceManager::Instance();
        return &m_sceneKit;
    }
    void SetUp() override
    {
        InstallScriptModules(SceneTestScriptModules());
        SceneTest::SetUp();
        std::string orb = m_work.Write("orb.png", ImageFiles::Png(32, 16, std::vector<uint32_t>(32 * 16, 0xFFFFFFFF)));
        ScriptHost::Instance().SetGlobal("orb", orb);
        std::string key = orb; // the cache loads by the lower-cased name
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        m_sceneKit.textureSizes[key] = {32, 16};
        Quarnel::CRenderContext::SetCurrent(&m_context);
        ASSERT_TRUE(Run("screen = CreateAutoRegisterEntity() screen:SetName('screen') screen:SetXY(100, 0)"));
    }
    void TearDown() override
    {
        Run("screen, fx, seq, e, holder, ended, found, orb = nil collectgarbage() collectgarbage()");
        SceneTest::TearDown();
        Quarnel::CRenderContext::SetCurrent(nullptr);
        HelperKit::Substitute(nullptr);
    }
    bool Run(const std::string& code) { return ScriptHost::Instance().DoString(code); }
    template <typename T> T Global(const std::string& name)
    {
        return luabind::object_cast<T>(luabind::globals(ScriptHost::Instance().GetLuaState())[name]);
    }
    std::string LogText() const { return TempDir::Read(m_save.Path() + "/Log.html"); }
    bool ErrorFree() const { return LogText().find("Lua error") == std::string::npos; }
    void Frame()
    {
        m_sceneKit.quads.clear();
        m_engine->OnFrame();
        m_context.AdvanceFrame();
        m_engine->OnRender();
    }

    SceneKit& m_sceneKit = ProcessKit();
    Quarnel::CRenderContext m_context;
};

TEST_F(CompositionScriptTest, ScriptConstructedAutoRegisteringEffectorBelongsToTheManagerAlone)
{
    ASSERT_TRUE(Run("fx = AutoRegAnimationEffector() fx:AttachTo(screen) fx:SetKey(1, 0, 100) fx:SetKey(1, 1, 164)"
                    "fx:Play()"));
    auto* effector = Global<Quarnel::CAutoRegisterAnimationEffector*>("fx");
    ASSERT_NE(effector, nullptr);
    EXPECT_TRUE(Manager()->Owns(effector));
    // The script object goes; the effector stays and keeps working.
    ASSERT_TRUE(Run("fx = nil collectgarbage() collectgarbage()"));
    ASSERT_TRUE(CEntity::IsLiveAddress(effector));
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Manager()->FindEntity("screen")->GetX(), 101);
    // The manager deletes it; a script reference to it then fails without harm.
    ASSERT_TRUE(Run("fx = AutoRegAnimationEffector() fx:Destroy()"));
    Frame();
    Frame();
    EXPECT_FALSE(Run("fx:Play()"));
    EXPECT_NE(LogText().find("the entity no longer exists"), std::string::npos);
}

TEST_F(CompositionScriptTest, FactoryEffectorAttachesByNameWithBothOverloads)
{
    Frame(); // the screen is adopted, so its name can be found
    ASSERT_TRUE(Run("fx = CreateAnimationEffector() paused = fx:IsPaused() fx:AttachTo('screen')"
                    "fx:SetKey(2, 0, 0) fx:SetKey(2, 0.5, 32) fx:SetSmoothMode(2, false) smooth = fx:IsSmoothMode(2)"
                    "fx:SetDestroysOnEnd(true) fx:Play()"));
    EXPECT_TRUE(Global<bool>("paused"));
    EXPECT_FALSE(Global<bool>("smooth"));
    ASSERT_TRUE(Run("fx:AttachTo('nothing')"));
    EXPECT_NE(LogText().find("Attaching to a NULL object"), std::string::npos);
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(Manager()->FindEntity("screen")->GetY(), 32);
    EXPECT_FALSE(Manager()->FindEntity("screen")->HasChilds()); // destroyed at its end
    EXPECT_TRUE(ErrorFree());
}

TEST_F(CompositionScriptTest, ScriptBuiltCompositionPlaysAndCallsItsEndActionByName)
{
    ASSERT_TRUE(Run("seq = CreateCompositionSequence() seq:SetName('intro')"
                    "e = CreateCompositionElement(orb) e:SetName('a') e:SetXY(10, 0)"
                    "w = e:GetTexture():GetWidth()"
                    "e:GetEffector():SetKey(1, 0, 10) e:GetEffector():SetKey(1, 0.25, 26)"
                    "seq:AddElement(e) e:AttachTo(seq) seq:SetDuration(0.25) seq:SetDestroysOnEnd(false)"
                    "holder = {} function holder:Ended(s) self.name = s:GetName() end"
                    " function OnIntroEnd(s) ended = s:GetName() end"
                    " seq:SetEndAction('OnIntroEnd') seq:AttachTo(screen) seq:Play()"
                    "found, missing = seq:GetElementByName('a'), seq:GetElementByName('b')"))
        << LogText();
    EXPECT_EQ(Global<float>("w"), 32);
    EXPECT_TRUE(Run("assert(found:GetName() == 'a' and missing == nil)"));
    Frame(); // the sequence is adopted
    ASSERT_EQ(m_sceneKit.quads.size(), 1u);
    EXPECT_EQ(m_sceneKit.quads[0].v[0].x, 100 + 10);
    Frame();
    EXPECT_EQ(m_sceneKit.quads.at(0).v[0].x, 100 + 11); // 16 pixels in 16 frames
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(Global<std::string>("ended"), "intro");
    EXPECT_FLOAT_EQ(m_sceneKit.quads.at(0).v[0].x, 100 + 26);

    // The method form, then a restart from the end and from a time.
    ASSERT_TRUE(Run("seq:SetEndAction('Ended', holder) seq:Rewind(true) t1 = seq:GetCurrentTime()"
                    "seq:Rewind(0.125) t2 = seq:GetCurrentTime() seq:PlayFrom(0) seq:SetCyclic(false)"));
    EXPECT_EQ(Global<float>("t1"), 0.25f);
    EXPECT_EQ(Global<float>("t2"), 0.125f);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_TRUE(Run("assert(holder.name == 'intro')"));
    EXPECT_TRUE(ErrorFree());
}

TEST_F(CompositionScriptTest, SetVisibleAndBlendColourGoThroughTheVirtualOperations)
{
    ASSERT_TRUE(Run("seq = CreateCompositionSequence() e = CreateCompositionElement(orb) seq:AddElement(e)"
                    "seq:AttachTo(screen) seq:Play() e:SetBlendColor(0xFF00FF00)"));
    Frame();
    ASSERT_EQ(m_sceneKit.quads.size(), 1u);
    EXPECT_EQ(m_sceneKit.quads[0].v[0].col, 0xFF00FF00u);
    ASSERT_TRUE(Run("e:SetVisible(false)")); // the element's active flag
    Frame();
    EXPECT_TRUE(m_sceneKit.quads.empty());
    ASSERT_TRUE(Run("e:SetVisible(true) seq:SetVisible(false)")); // a root sequence: the entity's flag
    auto* sequence = Global<Quarnel::CCompositionSequence*>("seq");
    EXPECT_FALSE(sequence->IsInRenderList());
    Frame();
    EXPECT_TRUE(m_sceneKit.quads.empty());
    ASSERT_TRUE(Run("seq:SetClippingRect(0, 0, 10, 10) seq:Destroy()"));
    Frame();
    EXPECT_FALSE(Run("seq:SetClippingRect(0, 0, 10, 10)"));
    EXPECT_FALSE(Run("e:SetVisible(true)"));
}

// The transform walk reads the parent at every render: a parent outside the element's own
// composition could be deleted with its sequence while the element still draws.
TEST_F(CompositionScriptTest, TransformParentMustBeAnElementOfTheSameComposition)
{
    ASSERT_TRUE(Run("seq = CreateCompositionSequence() other = CreateCompositionSequence()"
                    "e = CreateCompositionElement(orb) sibling = CreateCompositionElement(orb)"
                    "stranger = CreateCompositionElement(orb) loose = CreateCompositionElement(orb)"
                    "seq:AddElement(e) seq:AddElement(sibling) other:AddElement(stranger)"
                    "other:SetDuration(0.05) seq:AttachTo(screen) other:AttachTo(screen) seq:Play() other:Play()"));
    struct SCase
    {
        const char* call;
        bool refused;
    };
    const SCase cases[] = {
        {"e:SetParentElement(stranger)", true}, {"e:SetParentElement(other)", true},
        {"e:SetParentElement(loose)", true},    {"loose:SetParentElement(e)", true},
        {"e:SetParentElement(sibling)", false}, {"e:SetParentElement(nil)", false},
        {"sibling:SetParentElement(e)", false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(!Run(c.call), c.refused) << c.call;
        if (c.refused)
            EXPECT_TRUE(Run("assert(" + std::string(c.call).substr(0, std::string(c.call).find(':')) +
                            ":GetParentElement() ~= stranger)"));
    }
    EXPECT_NE(LogText().find("the parent must be an element of the same composition"), std::string::npos);
    // The other sequence ends and destroys itself; this one goes on drawing.
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_FALSE(Run("other:GetName()"));
    EXPECT_TRUE(Run("assert(sibling:GetParentElement():GetName() == e:GetName())"));
    Run("other, sibling, stranger, loose = nil");
}

// A clipper's argument that is a sequence already deleted.
TEST_F(CompositionScriptTest, ClippingRectOfADeletedSequenceIsAScriptError)
{
    ASSERT_TRUE(Run("seq = CreateCompositionSequence() other = CreateCompositionSequence()"
                    "seq:AttachTo(screen) other:AttachTo(screen) other:Destroy()"));
    Frame();
    Frame();
    ASSERT_FALSE(Run("other:GetName()"));
    EXPECT_TRUE(Run("seq:AssignClippingRect(seq)"));
    EXPECT_FALSE(Run("seq:AssignClippingRect(other)"));
    EXPECT_NE(LogText().find("no longer exists"), std::string::npos);
    Run("other = nil");
}

TEST_F(CompositionScriptTest, FramesEffectorFactoryRegistersAndPlaysOnlyWithATarget)
{
    ASSERT_TRUE(Run("fx = CreateFramesEffector() fx:SetKey(0, 0) fx:SetMode(4) played = fx:Play()"
                    "fx:AttachToGameObject(screen) playedOnPlain = fx:Play()"));
    EXPECT_FALSE(Global<bool>("played"));
    EXPECT_FALSE(Global<bool>("playedOnPlain"));
    EXPECT_EQ(Manager()->GetPending().size(), 2u); // the screen and the effector
}

} // namespace
