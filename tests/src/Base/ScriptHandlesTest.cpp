// Objects that an entity owns or draws with, kept by a script after their owner is gone: every
// use is then a script error, never a read of freed memory (the sanitizer build checks).
#include "src/Base/ScriptModuleTable.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeResourceManager.h"
#include "Quarnel/Core/Script/ScriptHost.h"

#include "../../Quarnel/Core/FileFakeKit.h"
#include "../../Quarnel/Scene/SceneFixture.h"
#include "src/Base/ScriptChunk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ScriptHandlesTest : public SceneTest
{
protected:
    void SetUp() override
    {
        InstallScriptModules(GetGameScriptModules());
        SceneTest::SetUp();
        ASSERT_EQ(Run("root = CreateAutoRegisterEntity()"), "");
    }
    void TearDown() override
    {
        Run("root, owner, kept, part, e = nil collectgarbage() collectgarbage()");
        SceneTest::TearDown();
    }
    std::string Run(const std::string& chunk) { return RunScriptChunk(chunk); }
};

struct SOwnedCase
{
    const char* name;
    // Makes "owner" and keeps its object in "kept" (and a part of it in "part" where it has one).
    const char* make;
    // Frees the owner, directly or by letting it end.
    const char* free;
    // Each use of the kept object, run on its own after the owner is gone.
    std::vector<const char*> uses;
};

TEST_F(ScriptHandlesTest, KeptObjectOfAFreedOwnerIsAScriptError)
{
    const SOwnedCase cases[] = {
        {"composition element's animation, the sequence destroyed at its end",
         "owner = CreateCompositionSequence() e = CreateCompositionElement('none.png') owner:AddElement(e)"
         " owner:SetDuration(0.02) owner:AttachTo(root) owner:Play() kept = e:GetTexture()",
         "",
         {"kept:GetWidth()", "kept:SetFrame(0)", "kept:Play()", "CloneAnimation(kept)",
          "SetSpriteColor(kept, 'FF00FF00')", "GetSpriteColorStr(kept)", "kept:SetFlip(true, false, false)"}},
        {"screen animation entity's animation, the screen destroyed",
         "owner = CreateScreen() local a = owner:CreateAnimation('none.png') kept = a:GetAnimation()",
         "owner:Destroy()",
         {"kept:GetFrames()", "kept:SetMode(4)", "kept:GetHotX()"}},
        {"particle system and its description, the entity destroyed",
         "owner = CreateParticleSystemEntity('none.psi', '') kept = owner:GetParticleSystem() part = kept.info",
         "owner:Destroy()",
         {"kept:Fire()", "kept:Stop(true)", "local i = kept.info", "part.fDirection = 1", "local d = part.fDirection"}},
        {"slider's numbers animation, the slider destroyed",
         "owner = CreateSlider() owner:SetNumbersTexture('none.png', 8, 8) kept = owner:GetNumbersAnimation()",
         "owner:Destroy()",
         {"kept:GetWidth()", "kept:SetHotSpot(1, 1)"}},
        {"button's sprite copy, the button destroyed",
         "local s = CreateAnimationByTextureName('none.png') owner = CreateButton(s, s, s, 'b', nil)"
         " kept = owner:GetSpriteDown()",
         "owner:Destroy()",
         {"kept:GetColor()", "kept:SetFlip(false, true, false)"}},
    };
    for (const SOwnedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run(c.make), "");
        ASSERT_EQ(Run("assert(kept ~= nil)"), "");
        for (const char* use : c.uses)
            EXPECT_EQ(Run(use), "") << use; // alive, every use works
        ASSERT_EQ(Run(c.free), "");
        for (int i = 0; i < 8; ++i)
            Frame();
        ASSERT_NE(Run("owner:GetName()"), ""); // the owner is gone
        for (const char* use : c.uses)
            EXPECT_NE(Run(use).find("no longer exists"), std::string::npos) << use;
        ASSERT_EQ(Run("owner, kept, part, e = nil collectgarbage() collectgarbage()"), "");
        Frame();
    }
}

TEST_F(ScriptHandlesTest, ReplacedObjectLeavesTheOldHandleDeadAndTheNewOneLive)
{
    ASSERT_EQ(Run("local s = CreateAnimationByTextureName('none.png') owner = CreateButton(s, s, s, 'b', nil)"
                  " kept = owner:GetSpriteDown() owner:SetSpriteDown(s) part = owner:GetSpriteDown()"),
              "");
    EXPECT_NE(Run("kept:GetColor()").find("no longer exists"), std::string::npos);
    EXPECT_EQ(Run("part:GetColor()"), "");
}

class ResourceScriptHandlesTest : public ScriptHandlesTest
{
protected:
    // The resource manager reaches the kit through the helper kit.
    FakeKit* Kit() override
    {
        HelperKit::Substitute(&m_files);
        return &m_files;
    }
    void TearDown() override
    {
        ScriptHandlesTest::TearDown();
        HelperKit::Substitute(nullptr);
    }
    bool StartEngine() override
    {
        m_work.Write("main.res", "Texture tex { filename=tex.png }\n"
                                 "Animation spin { texture=tex rect=0,0,8,8 frames=2 fps=4 resgroup=2 }\n");
        m_work.Write("tex.png", "not read: the kit makes the texture");
        m_engine->SetResourceScript("main.res");
        return m_engine->Startup();
    }
    FileFakeKit m_files; // the engine has a resource script
};

// The kit's resource manager frees its animations at a purge.
TEST_F(ResourceScriptHandlesTest, ResourceAnimationKeptAfterAPurgeIsAScriptError)
{
    ASSERT_NE(m_engine->GetResourceManager(), nullptr);
    ASSERT_NE(m_engine->GetResourceManager()->GetAnimation("spin"), nullptr);
    ASSERT_EQ(Run("kept = GetAnimation('spin') assert(kept:GetFrames() == 2)"), "");
    m_engine->GetResourceManager()->Purge(2);
    EXPECT_NE(Run("kept:GetFrames()").find("no longer exists"), std::string::npos);
    EXPECT_NE(Run("kept:SetFrame(1)").find("no longer exists"), std::string::npos);
    ASSERT_EQ(Run("again = GetAnimation('spin') assert(again:GetFrames() == 2) again = nil"), "");
}

} // namespace
