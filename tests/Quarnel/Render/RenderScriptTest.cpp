// The script API of sprites, animations and clippers, run through the script host with a
// table of this layer's modules. The animation factories use the process's texture cache
// on the process's kit.
#include "Quarnel/Render/AnimationScript.h"

#include "Quarnel/Core/Script/ScriptModules.h"
#include "Quarnel/Core/Script/ScriptTestFixture.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/RenderClipper.h"
#include "Quarnel/Render/RenderClipperScript.h"
#include "Quarnel/Render/ResourceManager.h"
#include "tools/ImageFiles.h"
#include "Support/FixtureHandle.h"

#include <luabind/luabind.hpp>

namespace {

// The table is built on the first call, as a copy of the core modules with this layer's two
// appended. Being a static local, it keeps the returned reference valid, and each later SetUp
// installs the same table.
const std::vector<SScriptModule>& RenderModules()
{
    static const std::vector<SScriptModule> modules = [] {
        std::vector<SScriptModule> table = GetCoreScriptModules();
        table.push_back({{"spr", "Animation", "CAnimation", "CreateAnimationByTextureName", "CloneAnimation",
                          "SetSpriteColor", "GetSpriteColorStr"},
                         {},
                         &RegisterAnimationScriptClasses});
        table.push_back({{"CRenderClipper"}, {}, &RegisterRenderClipperScriptClass});
        return table;
    }();
    return modules;
}

// A test's chunk leaves its results in Lua globals, which Number and Text then read back.
class RenderScriptTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // Before the host's first use in this program.
        InstallScriptModules(RenderModules());
        ScriptTest::SetUp();
    }

    // Runs the chunk; false with the error rows in the failure message when it failed.
    ::testing::AssertionResult Run(const std::string& chunk)
    {
        // A chunk that runs to its end but leaves an error row still counts as failed, so a test
        // that expects rows must call DoString itself.
        if (Host().DoString(chunk) && ErrorRows().empty())
            return ::testing::AssertionSuccess();
        std::string rows;
        for (const std::string& row : ErrorRows())
            rows += row + "\n";
        return ::testing::AssertionFailure() << rows;
    }
    double Number(const std::string& global)
    {
        lua_getglobal(L(), global.c_str());
        // A nil global reads as 0 here.
        double value = lua_tonumber(L(), -1);
        lua_pop(L(), 1);
        return value;
    }
    std::string Text(const std::string& global)
    {
        lua_getglobal(L(), global.c_str());
        const char* value = lua_tostring(L(), -1);
        // Copied before the pop, since Lua may free the string once nothing on its side refers to
        // it.
        std::string text = value ? value : "(nil)";
        lua_pop(L(), 1);
        return text;
    }
};

TEST_F(RenderScriptTest, AnimationFromTextureNameAndItsColourStrings)
{
    // 4000 pixels are 100 x 40. The script gets the path in other letter case, so loading it, and
    // the count looked up below under this spelling, depend on case being ignored.
    std::string path = m_dir.Write("tex/Wall.png", ImageFiles::Png(100, 40, std::vector<uint32_t>(4000, 0xFF0000FF)));
    Host().SetGlobal("path", m_dir / "TEX/wall.png");
    ASSERT_TRUE(Run("a = CreateAnimationByTextureName(path)\n"
                    "w, h, hx, hy = a:GetWidth(), a:GetHeight(), a:GetHotX(), a:GetHotY()\n"
                    "frames, playing = a:GetFrames(), a:IsPlaying()\n"
                    "a:SetColor('0x80FF0000')\n"
                    "colour, colourStr = a:GetColor(), a:GetColorStr()\n"
                    "SetSpriteColor(a, '255')\n"
                    "spriteStr = GetSpriteColorStr(a)\n"
                    "a:SetTextureRect(90, 0, 10, 40)\n"
                    "a:ChangeTextureRect(30, 0)\n"
                    "a:SetSpeed(4)\n"
                    "speed = a:GetSpeed()\n"
                    "a:SetFrames(3)\n"
                    "a:Rewind(true)\n"
                    "frame = a:GetFrame()\n"
                    "a:SetFlip(true, false, false)\n"
                    "b = CloneAnimation(a)\n"
                    "cloneW, cloneColour = b:GetWidth(), b:GetColorStr()\n"));
    EXPECT_EQ(Number("w"), 100);
    EXPECT_EQ(Number("h"), 40);
    // The hot spot starts at the centre: 100 / 2 and 40 / 2.
    EXPECT_EQ(Number("hx"), 50);
    EXPECT_EQ(Number("hy"), 20);
    EXPECT_EQ(Number("frames"), 1);
    // This value is above the signed 32-bit maximum, so it must reach Lua as an unsigned number.
    EXPECT_EQ(Number("colour"), double(0x80FF0000u));
    EXPECT_EQ(Text("colourStr"), "0x80FF0000");
    // The string '255' is read as decimal, giving 0xFF in the lowest byte.
    EXPECT_EQ(Text("spriteStr"), "0x000000FF");
    EXPECT_EQ(Number("speed"), 4);
    // Frames count from 0, so with three of them Rewind(true) lands on the last, 2.
    EXPECT_EQ(Number("frame"), 2);
    // The clone has the texture's full width and opaque white, although its source had a
    // 10-pixel-wide frame and another colour by then: neither is carried over.
    EXPECT_EQ(Number("cloneW"), 100);
    EXPECT_EQ(Text("cloneColour"), "0xFFFFFFFF");

    {
        // This object is itself a reference to the animation. The inner block ends it before the
        // collection below, which could not free the animation otherwise.
        luabind::object a = luabind::globals(L())["a"];
        auto* animation = luabind::object_cast<Quarnel::CAnimation*>(a);
        ASSERT_NE(animation, nullptr);
        float x, y, rw, rh;
        animation->GetTextureRect(&x, &y, &rw, &rh);
        // From x 90 on the 100-pixel image, 30 further wraps to 20.
        EXPECT_EQ(x, 20.0f);
        bool flipX, flipY;
        animation->GetFlip(&flipX, &flipY);
        EXPECT_TRUE(flipX);
    }

    // Both animations hold the texture; collected by Lua, they give it back.
    Quarnel::CResourceManager* manager = Quarnel::CResourceManager::Instance();
    EXPECT_EQ(manager->GetTextureRefCount(path), 2);
    ASSERT_TRUE(Run("a, b = nil, nil\ncollectgarbage()\ncollectgarbage()"));
    // -1 rather than 0: the manager no longer holds an entry for the path.
    EXPECT_EQ(manager->GetTextureRefCount(path), -1);
}

TEST_F(RenderScriptTest, MissingTextureGivesEmptyAnimation)
{
    Host().SetGlobal("path", m_dir / "none/missing.png");
    ASSERT_TRUE(Host().DoString("a = CreateAnimationByTextureName(path)\nw = a:GetWidth()\na = nil\ncollectgarbage()"));
    // Had the factory returned nil, a:GetWidth() would have failed the chunk, so this 0 comes from
    // a real animation.
    EXPECT_EQ(Number("w"), 0);
    // Only the loader's report.
    std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].find("TextureLoad: Specified wrong texture file name"), 0u);
}

// Records the virtual calls, so the script is seen to go through the slots.
class RecordingClipper : public Quarnel::CRenderClipper
{
public:
    void SetClippingRect(float x, float y, float w, float h) override
    {
        // The sum stands for the four arguments: 1 + 2 + 3 + 4 gives "Set 10". Forwarding to the
        // base keeps the real state changing, which the test's last checks need.
        calls.push_back("Set " + std::to_string(int(x + y + w + h)));
        CRenderClipper::SetClippingRect(x, y, w, h);
    }
    void ResetClippingRect() override
    {
        calls.push_back("Reset");
        CRenderClipper::ResetClippingRect();
    }
    void AssignClippingRect(const CRenderClipper& other) override
    {
        calls.push_back("Assign");
        CRenderClipper::AssignClippingRect(other);
    }
    std::vector<std::string> calls;
};

TEST_F(RenderScriptTest, ClipperMethodsGoThroughTheVirtualSlots)
{
    RecordingClipper clipper;
    Quarnel::CRenderClipper other;
    other.SetClippingRect(5, 5, 5, 5);
    // Lua sees only the base type, so the recorder is reached through virtual dispatch alone. The
    // chunk clears both globals because the clippers live on this stack.
    Host().SetGlobal("clipper", FixtureHandle(static_cast<Quarnel::CRenderClipper*>(&clipper)));
    Host().SetGlobal("other", FixtureHandle(&other));
    ASSERT_TRUE(Run("clipper:SetClippingRect(1, 2, 3, 4)\nclipper:ResetClippingRect()\n"
                    "clipper:AssignClippingRect(other)\nclipper, other = nil, nil"));
    EXPECT_EQ(clipper.calls, (std::vector<std::string>{"Set 10", "Reset", "Assign"}));
    EXPECT_TRUE(clipper.IsClippingEnabled());
    // 5 + 5 from the other clipper; the script's own rectangle would have given 1 + 3 = 4.
    EXPECT_EQ(clipper.GetClippingRect().x2, 10.0f);
}

} // namespace
