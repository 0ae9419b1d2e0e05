// The game manager module's small script functions: log rows, texture and font caching.
#include "src/Base/GameManager/GameScriptFunctions.h"

#include "Kit/hgeFont.h"
#include "Quarnel/Render/RenderTestKit.h"
#include "tools/ImageFiles.h"

#include <filesystem>
#include <stdexcept>

namespace {

using Quarnel::CResourceManager;

// Checks the helper functions scripts call for logging and for preloading textures and fonts, by
// looking at what they leave in the log page and in a resource manager. Each test gets a fresh
// CResourceManager on top of the RenderTest setup, so reference and texture counts start from
// nothing. The manager is created after the base SetUp and destroyed before the base TearDown, so
// what it holds is released while the render setup still stands. Image files are small generated
// PNGs in the test's own folder.
class GameScriptFunctionsTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_manager = std::make_unique<CResourceManager>();
    }
    void TearDown() override
    {
        m_manager.reset();
        RenderTest::TearDown();
    }

    std::string Png(const std::string& name)
    {
        // Four pixels for a 2 by 2 image, all opaque white.
        return dir.Write(name, ImageFiles::Png(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)));
    }

    std::unique_ptr<CResourceManager> m_manager;
};

TEST_F(GameScriptFunctionsTest, LogRowsBeginWithLua)
{
    ScriptLog("found <b>");
    ScriptLogInt(-3);
    ScriptLogFloat(0.5f);
    EXPECT_EQ(Rows(),
              (std::vector<Row>{{"Info", "Lua: found &lt;b&gt;"}, {"Info", "Lua: -3"}, {"Info", "Lua: 0.5"}}));
}

TEST_F(GameScriptFunctionsTest, LoggedScriptTextNeverBecomesMarkup)
{
    // The second text tries to close the log's own table and add an element after it; the third
    // covers the ampersand and both kinds of quotes.
    const char* const texts[] = {"<script>alert(1)</script>", "</TD></TR></TBODY></TABLE><img src=x onerror=y>",
                                 "a & b \"quoted\" 'single'"};
    for (const char* text : texts)
        ScriptLog(text);
    std::string page = TempDir::Read(CGameLog::Instance().GetPath());
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("</TBODY></TABLE><img"), std::string::npos);
    EXPECT_NE(page.find("Lua: &lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("Lua: a &amp; b"), std::string::npos);
    // The page still ends with its own footer once, after the rows.
    EXPECT_EQ(page.rfind(CGameLog::Footer()), page.size() - CGameLog::Footer().size());
}

TEST_F(GameScriptFunctionsTest, PreCachedTexturesStayCachedEvenWhenMissing)
{
    std::string present = Png("a.png");
    std::string missing = dir / "missing.png";
    EXPECT_TRUE(PreCacheTexture(*m_manager, present));
    // True here does not mean that an image was loaded: the missing file is cached as well, with a
    // lasting reference of 1 and a texture of 0.
    EXPECT_TRUE(PreCacheTexture(*m_manager, missing));
    EXPECT_EQ(m_manager->GetTextureLastingRefs(present), 1);
    EXPECT_EQ(m_manager->GetTextureLastingRefs(missing), 1);
    EXPECT_NE(m_manager->GetTexture(present, false).Get(), 0u);
    EXPECT_EQ(m_manager->GetTexture(missing, false).Get(), 0u);
}

TEST_F(GameScriptFunctionsTest, PreCacheDirectoryTakesTheFilesDirectlyInside)
{
    Png("textures/a.png");
    Png("textures/b.png");
    Png("textures/inner/c.png");
    PreCacheDirectory(*m_manager, dir / "textures");
    EXPECT_EQ(m_manager->GetTextureLastingRefs(dir / "textures/a.png"), 1);
    EXPECT_EQ(m_manager->GetTextureLastingRefs(dir / "textures/b.png"), 1);
    // -1 means the manager has no entry under that name, which is different from an entry with no
    // references.
    EXPECT_EQ(m_manager->GetTextureLastingRefs(dir / "textures/inner/c.png"), -1);
    EXPECT_EQ(m_manager->GetTextureCount(), 2u);

    std::filesystem::create_directory(dir / "empty");
    PreCacheDirectory(*m_manager, dir / "empty");
    EXPECT_EQ(m_manager->GetTextureCount(), 2u);
    // A missing folder throws, whereas a missing texture file is accepted quietly.
    EXPECT_THROW(PreCacheDirectory(*m_manager, dir / "no-such-folder"), std::runtime_error);
}

TEST_F(GameScriptFunctionsTest, SetFontSettingsChangesTheCachedPlainFont)
{
    Png("fonts/font.png");
    // The bitmap name is relative to the font file's folder, and the single glyph A covers the
    // whole 2 by 2 image.
    std::string font = dir.Write("fonts/menu.fnt", "[HGEFONT]\nBitmap=font.png\nChar=\"A\",0,0,2,2,0,0\n");
    SetFontSettings(*m_manager, font, 2.0f, 1.5f, "0x80FF0000");
    Quarnel::CFontHandle handle = m_manager->GetFont(font, false, false);
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_FLOAT_EQ(handle.Get()->GetTracking(), 2.0f);
    EXPECT_FLOAT_EQ(handle.Get()->GetSpacing(), 1.5f);
    EXPECT_EQ(handle.Get()->GetColor(), 0x80FF0000u);
    SetFontSettings(*m_manager, font, 0.0f, 1.0f);
    // Leaving out the colour resets it to opaque white; the earlier red does not carry over. The
    // handle was taken before this call, so the change reaches the cached font that is already in
    // use.
    EXPECT_EQ(handle.Get()->GetColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(m_manager->HasFont(font, true)); // the formatted form was not made
}

TEST_F(GameScriptFunctionsTest, AMissingPngFallsBackToItsDds)
{
    std::string png = Png("present.png");
    EXPECT_NE(LoadTextureHandle(*m_manager, png).Get(), 0u);
    // The PNG was there, so the .dds name was never even requested.
    EXPECT_EQ(m_manager->GetTextureRefCount(dir / "present.dds"), -1);

    Quarnel::CTextureHandle fallback = LoadTextureHandle(*m_manager, dir / "gone.png");
    // No gone.dds exists on disk either. The fallback goes by name alone, and the entry is made
    // whether or not the file can be loaded.
    EXPECT_GE(m_manager->GetTextureRefCount(dir / "gone.dds"), 1);
    EXPECT_EQ(fallback.GetHolder(), m_manager->GetTexture(dir / "gone.dds", false).GetHolder());
    // Other names have no fallback.
    LoadTextureHandle(*m_manager, dir / "gone.jpg");
    // The one reference left is the local fallback handle; the temporary handle in the holder
    // comparison ended with its statement.
    EXPECT_EQ(m_manager->GetTextureRefCount(dir / "gone.dds"), 1);
}

} // namespace
