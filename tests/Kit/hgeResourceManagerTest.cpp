// The resource manager over generated scripts, textures and files: creating each type on
// request, plain file names, groups with Precache and Purge, failures, and particle
// systems whose sprite is purged.
#include "Kit/hgeResourceManager.h"

#include "HelperTestKit.h"
#include "Kit/hgeAnimation.h"
#include "Kit/hgeDistortionMesh.h"
#include "Kit/hgeFont.h"
#include "Kit/hgeParticleSystem.h"
#include "Kit/hgeSprite.h"
#include "Kit/hgeStringTable.h"
#include "Support/KitSamples.h"
#include "Support/TempDir.h"
#include "tools/ImageFiles.h"

#include <cstring>
#include <string>

namespace {
// Supplies the files the scripts refer to and builds managers on scripts written into the same
// folder. Managers are locals of the test bodies, so they free their resources before the fixture
// and its folder go.
class ResourceManagerTest : public HelperKitTest
{
protected:
    ResourceManagerTest()
    {
        m_dir.Write("tex.png", ImageFiles::Png(64, 32, std::vector<uint32_t>(64 * 32, 0xFFFFFFFF)));
        // Its size and colour differ from tex.png, and only the sprite plain and the replacement
        // script at the end use it.
        m_dir.Write("other.png", ImageFiles::Png(16, 16, std::vector<uint32_t>(16 * 16, 0x80FF0000)));
        m_dir.Write("font.fnt", "[HGEFONT]\nBitmap=tex.png\nChar=\"A\",0,0,8,16,0,1\nChar=\"B\",8,0,8,16,1,0\n");
        m_dir.Write("strings.txt", "[HGESTRINGTABLE]\nhello=\"world\"\n");
        m_dir.Write("raw.dat", "raw bytes");
    }
    // Every script here holds the editor's particle system.
    void SetUp() override
    {
        SKIP_WITHOUT_KIT_SAMPLES();
        DWORD size = 0;
        void* psi = m_kit.Resource_Load(KitSamples::Path("particle1.psi").c_str(), &size);
        ASSERT_NE(psi, nullptr);
        // The size is passed because the data is binary: built from the pointer alone, the string
        // would end at the first zero byte. The copy must be made before Resource_Free below.
        m_dir.Write("fire.psi", std::string(static_cast<const char*>(psi), size));
        m_kit.Resource_Free(psi);
    }

    // Writes the script with $ standing for the folder, and makes a manager on it.
    std::unique_ptr<hgeResourceManager> Manager(std::string script)
    {
        // Searches from the start after each replacement, so it ends only if the folder's path
        // holds no '$' itself.
        for (size_t at; (at = script.find('$')) != std::string::npos;)
            script.replace(at, 1, m_dir.Path());
        // The name is fixed. The include test depends on it, and a second call within one test
        // would overwrite the first script.
        return std::make_unique<hgeResourceManager>(m_dir.Write("script.res", script).c_str());
    }

    TempDir m_dir;
};

// Shared by several tests, which rely on its groups. The sprite orc names no group and takes 1
// from wizard; fire is in group 3 but draws with wizard from group 1, so purging 1 takes the
// sprite away from a living system. The three sound files are never written to the folder.
const char* const kScript = R"(
Texture tex { filename="$/tex.png" resgroup=1 }
Sprite wizard { texture=tex rect=0,0,32,16 hotspot=16,8 color=80FF0000 zorder=0.25 blendmode=COLORADD resgroup=1 }
Sprite orc : wizard { rect=32,0,32,16 }
Sprite plain { texture="$/other.png" rect=0,0,16,16 resgroup=2 }
Animation walk { texture=tex rect=0,16,16,16 frames=4 fps=8 mode=REVERSE,LOOP resgroup=2 }
Font main { filename="$/font.fnt" tracking=2 color=FF00FF00 resgroup=2 }
Particle fire { filename="$/fire.psi" sprite=wizard resgroup=3 }
Distortion waves { texture=tex rect=0,0,64,32 mesh=4,3 color=FF2060F0 resgroup=3 }
StringTable text { filename="$/strings.txt" resgroup=3 }
Resource raw { filename="$/raw.dat" resgroup=3 }
Target hud { size=64,64 resgroup=3 }
Sound boom { filename="$/boom.wav" resgroup=4 }
Music theme { filename="$/theme.xm" resgroup=4 }
Stream ost { filename="$/ost.ogg" resgroup=4 }
)";
} // namespace

TEST_F(ResourceManagerTest, CreatesEveryTypeOnRequest)
{
    auto rm = Manager(kScript);
    // Reading the script only defines the resources; nothing is created until it is asked for or
    // precached.
    EXPECT_FALSE(rm->IsLoaded(RES_SPRITE, "wizard"));

    hgeSprite* wizard = rm->GetSprite("wizard");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(rm->GetSprite("wizard"), wizard); // created once
    // Asked for after the sprite on purpose: creating wizard has already loaded tex, and this must
    // return the same handle, not load the image a second time.
    HTEXTURE tex = rm->GetTexture("tex");
    EXPECT_NE(tex, 0u);
    EXPECT_EQ(wizard->GetTexture(), tex);
    EXPECT_EQ(wizard->GetWidth(), 32);
    float hx, hy;
    wizard->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 16);
    EXPECT_EQ(hy, 8);
    EXPECT_EQ(wizard->GetColor(3), 0x80FF0000u);
    EXPECT_FLOAT_EQ(wizard->GetZ(), 0.25f);
    // The script says only COLORADD. Flags it doesn't name keep their defaults, which is where the
    // alpha blending comes from.
    EXPECT_EQ(wizard->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND);
    float x, y, w, h;
    // orc gives only its own rect, so x is 32, while the colour checked below is copied from
    // wizard.
    rm->GetSprite("orc")->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 32);
    EXPECT_EQ(rm->GetSprite("orc")->GetColor(), 0x80FF0000u);

    // A texture given by file name is loaded under that name.
    hgeSprite* plain = rm->GetSprite("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetTexture(), rm->GetTexture((m_dir / "other.png").c_str()));
    EXPECT_TRUE(rm->IsDefined(RES_TEXTURE, (m_dir / "other.png").c_str()));

    hgeAnimation* walk = rm->GetAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetFrames(), 4);
    EXPECT_FLOAT_EQ(walk->GetSpeed(), 8.0f);
    EXPECT_EQ(walk->GetMode(), HGEANIM_REV | HGEANIM_LOOP);
    // Reverse playback starts at the last frame: with 4 frames, numbered from 0, that is 3.
    EXPECT_EQ(walk->GetFrame(), 3);
    EXPECT_EQ(rm->GetSprite("walk"), nullptr); // types do not mix

    hgeFont* font = rm->GetFont("main");
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->GetTracking(), 2.0f);
    EXPECT_EQ(font->GetColor(), 0xFF00FF00u);
    EXPECT_NE(font->GetSprite('A'), nullptr);
    EXPECT_NE(font->GetTexture(), 0u); // the Bitmap line, next to the description

    hgeParticleSystem* fire = rm->GetParticleSystem("fire");
    ASSERT_NE(fire, nullptr);
    // The system points at the manager's own wizard and not at a copy, which is why purging that
    // sprite matters to it.
    EXPECT_EQ(fire->info.sprite, wizard);
    EXPECT_EQ(fire->info.nEmission, 376);

    hgeDistortionMesh* waves = rm->GetDistortionMesh("waves");
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->GetCols(), 4);
    EXPECT_EQ(waves->GetRows(), 3);
    // The mesh is 4 columns by 3 rows counted from 0, so (3, 2) is its last node and shows that
    // the colour reached the whole grid.
    EXPECT_EQ(waves->GetColor(3, 2), 0xFF2060F0u);
    EXPECT_EQ(waves->GetTexture(), tex);

    hgeStringTable* text = rm->GetStringTable("text");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetString("hello"), nullptr);
    EXPECT_STREQ(text->GetString("hello"), "world");

    const char* raw = static_cast<const char*>(rm->GetResource("raw"));
    ASSERT_NE(raw, nullptr);
    // Compares exactly the 9 bytes of the file; a string comparison would count on a terminator
    // that the file doesn't contain.
    EXPECT_EQ(std::memcmp(raw, "raw bytes", 9), 0);

    EXPECT_NE(rm->GetTarget("hud"), 0u);

    // The kit's sound is off: sounds give 0 but are defined and count as done.
    EXPECT_EQ(rm->GetEffect("boom"), 0u);
    EXPECT_EQ(rm->GetMusic("theme"), 0u);
    EXPECT_EQ(rm->GetStream("ost"), 0u);
    EXPECT_TRUE(rm->Precache(4));

    EXPECT_EQ(rm->GetSprite("nobody"), nullptr);
    EXPECT_EQ(rm->GetSprite(nullptr), nullptr);
    // Checked last so that it covers the lookups above too: neither an unknown name nor a null one
    // may be reported as a fault of the script.
    EXPECT_EQ(LogCount("Resource script"), 0);
}

TEST_F(ResourceManagerTest, GroupsPrecacheAndPurge)
{
    auto rm = Manager(kScript);
    EXPECT_TRUE(rm->Precache(1));
    EXPECT_TRUE(rm->IsLoaded(RES_TEXTURE, "tex"));
    EXPECT_TRUE(rm->IsLoaded(RES_SPRITE, "wizard"));
    EXPECT_TRUE(rm->IsLoaded(RES_SPRITE, "orc")); // its group comes from wizard
    EXPECT_FALSE(rm->IsLoaded(RES_SPRITE, "plain"));
    EXPECT_FALSE(rm->IsLoaded(RES_ANIMATION, "walk"));

    EXPECT_TRUE(rm->Precache(2));
    EXPECT_TRUE(rm->IsLoaded(RES_FONT, "main"));
    EXPECT_TRUE(rm->IsLoaded(RES_ANIMATION, "walk"));

    // walk cuts its frames from tex, which is in group 1. Purging group 2 must free the animation
    // and leave that texture and its sprites alone.
    rm->Purge(2);
    EXPECT_FALSE(rm->IsLoaded(RES_FONT, "main"));
    EXPECT_FALSE(rm->IsLoaded(RES_ANIMATION, "walk"));
    EXPECT_TRUE(rm->IsLoaded(RES_SPRITE, "wizard"));
    EXPECT_TRUE(rm->IsDefined(RES_FONT, "main"));
    // A purged resource is made again on request.
    EXPECT_NE(rm->GetFont("main"), nullptr);

    // Without a group number every group is loaded. That brings back plain, purged with group 2,
    // and makes text, whose group 3 has not been touched so far.
    EXPECT_TRUE(rm->Precache());
    EXPECT_TRUE(rm->IsLoaded(RES_SPRITE, "plain"));
    EXPECT_TRUE(rm->IsLoaded(RES_STRTABLE, "text"));
    rm->Purge();
    for (const char* name : {"wizard", "orc", "plain"})
        EXPECT_FALSE(rm->IsLoaded(RES_SPRITE, name)) << name;
    EXPECT_FALSE(rm->IsLoaded(RES_TEXTURE, "tex"));
}

TEST_F(ResourceManagerTest, FailuresAreReportedAndPrecacheSaysSo)
{
    // The faults are spread over groups so that each Precache result has its own cause: group 1
    // fails through the missing image, group 2 through missing or unusable files. The unknown type
    // is reported while the script is read, before anything is requested.
    auto rm = Manager("Texture gone { filename=\"$/gone.png\" resgroup=1 }\n"
                      "Sprite s { texture=gone rect=0,0,4,4 resgroup=1 }\n"
                      "Sprite fine { rect=0,0,4,4 resgroup=1 }\n"
                      "Font f { filename=\"$/gone.fnt\" resgroup=2 }\n"
                      "Particle p { filename=\"$/raw.dat\" sprite=fine resgroup=2 }\n"
                      "Particle q { filename=\"$/fire.psi\" sprite=nobody resgroup=3 }\n"
                      "StringTable t { filename=\"$/gone.txt\" resgroup=2 }\n"
                      "Sprocket x { }\n");
    EXPECT_EQ(LogCount("unknown resource type 'Sprocket'"), 1);
    EXPECT_FALSE(rm->Precache(1));
    EXPECT_EQ(rm->GetSprite("s"), nullptr);
    EXPECT_NE(rm->GetSprite("fine"), nullptr); // an untextured sprite is fine
    // At least one and not exactly one, because both Precache and GetSprite ask for s and each
    // attempt may log the fault.
    EXPECT_GE(LogCount("Sprite s: texture gone cannot be loaded"), 1);
    EXPECT_FALSE(rm->Precache(2));
    EXPECT_EQ(rm->GetFont("f"), nullptr);
    EXPECT_EQ(rm->GetParticleSystem("p"), nullptr); // too short to be a system
    EXPECT_GE(LogCount("is not a particle system file"), 1);
    EXPECT_EQ(rm->GetStringTable("t"), nullptr);

    // A missing sprite gives a system that runs and draws nothing.
    hgeParticleSystem* q = rm->GetParticleSystem("q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->info.sprite, nullptr);
    q->Fire();
    q->Update(0.1f);
    q->Render();
    EXPECT_TRUE(m_kit.quads.empty());

    // No script at all: plain file names still work.
    hgeResourceManager bare;
    // The 5 puts a texture that no script defines into group 5, so that Purge(5) below can free
    // it.
    EXPECT_NE(bare.GetTexture((m_dir / "tex.png").c_str(), 5), 0u);
    EXPECT_TRUE(bare.IsLoaded(RES_TEXTURE, (m_dir / "tex.png").c_str()));
    bare.Purge(5);
    EXPECT_FALSE(bare.IsLoaded(RES_TEXTURE, (m_dir / "tex.png").c_str()));
    hgeResourceManager missing((m_dir / "none.res").c_str());
    EXPECT_EQ(LogCount("none.res cannot be read"), 1);
    // A script that can't be read leaves a manager with no resources, so nothing in it can fail to
    // load and Precache succeeds.
    EXPECT_TRUE(missing.Precache());
}

// An empty font file is a font without letters, reported as such; its bytes are never
// taken for a file name.
TEST_F(ResourceManagerTest, EmptyFontFileIsAnIncorrectFont)
{
    m_dir.Write("empty.fnt", "");
    auto rm = Manager("Font f { filename=\"$/empty.fnt\" }\n");
    hgeFont* font = rm->GetFont("f");
    // An empty file still gives a font object, of height 0, whereas a missing file gives null, as
    // f does in the failures test.
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetHeight(), 0.0f);
    EXPECT_EQ(LogCount("Font " + m_dir.Path() + "/empty.fnt has incorrect format."), 1);
}

// Spellings of the script being read that the loader finds as that same file, through
// letter case, "\\", "." or "..", are refused.
TEST_F(ResourceManagerTest, IncludeOfTheScriptInOtherSpellingsIsRefused)
{
    // Written only to make the folder "sub" exist, since a path through "sub/.." can't be resolved
    // without it.
    m_dir.Write("sub/keep.txt", "");
    auto rm = Manager("Texture tex { filename=\"$/tex.png\" }\n"
                      "Include \"$/SCRIPT.RES\"\n"
                      "Include \"$/./Script.res\"\n"
                      "Include \"$/sub/../script.RES\"\n"
                      "Include \"$\\sub\\..\\script.res\"\n");
    // One refusal for each of the four Include lines. A spelling that slipped through would read
    // the script again, and with it the same includes.
    EXPECT_EQ(LogCount("includes itself, refused"), 4);
    // Refusing an include must not discard the rest of the script: the texture defined above the
    // includes still loads.
    EXPECT_NE(rm->GetTexture("tex"), 0u);
}

TEST_F(ResourceManagerTest, PurgingASpriteLeavesItsParticleSystemWithoutOne)
{
    auto rm = Manager(kScript);
    hgeParticleSystem* fire = rm->GetParticleSystem("fire");
    ASSERT_NE(fire, nullptr);
    // Drawing once with the sprite in place proves that the system does emit, so the empty list
    // after the purge can only come from the missing sprite.
    fire->Fire();
    fire->Update(0.1f);
    fire->Render();
    EXPECT_FALSE(m_kit.quads.empty());

    rm->Purge(1); // the sprite's group, not the system's
    EXPECT_TRUE(rm->IsLoaded(RES_PARTICLE, "fire"));
    // The manager has to clear this pointer when it frees the sprite; otherwise the Render below
    // would use freed memory.
    EXPECT_EQ(fire->info.sprite, nullptr);
    // Drops the quads recorded before the purge, which would otherwise still be counted. The
    // system isn't fired again: it goes on running from before.
    m_kit.quads.clear();
    fire->Update(0.1f);
    fire->Render();
    EXPECT_TRUE(m_kit.quads.empty());

    // ChangeScript frees everything and reads the new script.
    rm->ChangeScript(m_dir.Write("two.res", "Texture only { filename=\"" + (m_dir / "other.png") + "\" }\n").c_str());
    // The pointer fire is dangling from here on, so the check goes by name through the manager.
    EXPECT_FALSE(rm->IsDefined(RES_PARTICLE, "fire"));
    EXPECT_NE(rm->GetTexture("only"), 0u);
}
