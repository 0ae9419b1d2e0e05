// The resource manager and particle systems on the real kit object, headless: the script
// and textures go through the kit's own Resource_Load and texture loader, faults reach the
// kit's log file, and the kit's random generator makes a seeded system repeat.
#include "Kit/hgeAnimation.h"
#include "Kit/hgeParticleSystem.h"
#include "Kit/hgeResourceManager.h"
#include "Kit/hgeSprite.h"
#include "Kit/hgeStringTable.h"
#include "KitReference.h"
#include "Support/KitSamples.h"
#include "Support/TempDir.h"
#include "tools/ImageFiles.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <string>
#include <vector>

namespace {
class KitResourcesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_KIT_SAMPLES();
        ASSERT_NE(m_kit.Get(), nullptr);
        m_kit->System_SetState(HGE_WINDOWED, true);
        m_kit->System_SetState(HGE_USESOUND, false);
        m_kit->System_SetState(HGE_LOGFILE, (m_dir / "kit.log").c_str());
        ASSERT_TRUE(m_kit->System_Initiate()) << m_kit->System_GetErrorMessage();
    }
    TempDir m_dir;
    KitReference m_kit; // released, with the kit's shutdown, before the folder goes
};

std::vector<float> Positions(hgeParticleSystem& ps)
{
    ps.FireAt(200, 200);
    for (int i = 0; i < 30; ++i)
        ps.Update(1.0f / 30.0f);
    std::vector<float> out;
    for (int i = 0; i < ps.GetParticlesAlive(); ++i)
        out.insert(out.end(), {ps.GetParticles()[i].vecLocation.x, ps.GetParticles()[i].vecLocation.y});
    return out;
}
} // namespace

TEST_F(KitResourcesTest, ScriptTexturesAndParticlesThroughTheKit)
{
    m_dir.Write("particles.png", ImageFiles::Png(128, 32, std::vector<uint32_t>(128 * 32, 0xFFFFFFFF)));
    std::string psi = TempDir::Read(KitSamples::Path("particle4.psi"));
    m_dir.Write("burst.psi", psi);
    std::string script = m_dir.Write("game.res", "Texture parts { filename=\"" + (m_dir / "particles.png") +
                                                     "\" resgroup=1 }\n"
                                                     "Sprite dot { texture=parts rect=32,0,32,32 hotspot=16,16 "
                                                     "blendmode=COLORADD resgroup=1 }\n"
                                                     "Animation spin : dot { frames=4 fps=10 }\n"
                                                     "Particle burst { filename=\"" +
                                                     (m_dir / "burst.psi") +
                                                     "\" sprite=dot resgroup=1 }\n"
                                                     "Gadget g { }\n");
    {
        hgeResourceManager rm(script.c_str());
        EXPECT_TRUE(rm.Precache(1));
        hgeSprite* dot = rm.GetSprite("dot");
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(m_kit->Texture_GetWidth(dot->GetTexture(), true), 128);
        hgeAnimation* spin = rm.GetAnimation("spin");
        ASSERT_NE(spin, nullptr);
        spin->SetFrame(3);
        // Frame 3 from x 32 wraps to the next row's start in a 128-wide image.
        float u = spin->GetQuad().v[0].tx * float(m_kit->Texture_GetWidth(spin->GetTexture()));
        EXPECT_NEAR(u, 0, 1e-3);

        hgeParticleSystem* burst = rm.GetParticleSystem("burst");
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->info.nEmission, 181);
        hgeParticleSystem a(*burst), b(*burst);
        m_kit->Random_Seed(77);
        std::vector<float> first = Positions(a);
        m_kit->Random_Seed(77);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(Positions(b), first);

        ASSERT_TRUE(m_kit->Gfx_BeginScene());
        a.Render();
        a.RenderWithAlpha(0.25f);
        m_kit->Gfx_EndScene();
    }
    std::string log = TempDir::Read(m_dir / "kit.log");
    EXPECT_NE(log.find("unknown resource type 'Gadget'"), std::string::npos) << log;
}

// The kit's string table reads through the kit: a table in an attached pack is found, and
// its faults and a missing table reach the kit's log.
TEST_F(KitResourcesTest, StringTableIsFoundInAPackAndReportsToTheKitLog)
{
    const std::string pack = m_dir / "text.zip";
    zipFile zip = zipOpen64(pack.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    const std::string table = "[HGESTRINGTABLE]\nFrom=\"pack\"\nbroken\n";
    zip_fileinfo info = {};
    ASSERT_EQ(zipOpenNewFileInZip(zip, "Text/Strings.txt", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0), ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, table.data(), unsigned(table.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    ASSERT_TRUE(m_kit->Resource_AttachPack(pack.c_str(), nullptr));

    hgeStringTable packed("text\\strings.txt");
    EXPECT_STREQ(packed.GetString("From"), "pack");
    hgeStringTable missing((m_dir / "none.txt").c_str());
    EXPECT_EQ(missing.GetString("From"), nullptr);
    m_kit->Resource_RemoveAllPacks();

    std::string log = TempDir::Read(m_dir / "kit.log");
    EXPECT_NE(log.find("String table text\\strings.txt has incorrect format."), std::string::npos) << log;
    EXPECT_NE(log.find("none.txt"), std::string::npos) << log;
}

