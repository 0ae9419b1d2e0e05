// Faults in data files that the kit finds reach the data-fault sink, each naming its file,
// besides the kit's own log.
#include "Kit/DataFault.h"

#include "HelperTestKit.h"
#include "Kit/hgeFont.h"
#include "Kit/hgeParticleSystem.h"
#include "Kit/hgeResourceManager.h"
#include "Kit/hgeStringTable.h"
#include "Support/TempDir.h"

#include <functional>
#include <memory>

namespace {

// One row per fault. The name becomes the suffix of the generated test, so it must be unique and
// made of letters, digits or underscores. The file is both what gets written to disk and the text
// that each report is searched for.
struct FaultCase
{
    const char* name;
    const char* file;
    const char* content;
    std::function<void(const std::string& path, Graphics& gfx)> use;
};

const FaultCase kFaults[] = {
    {"StringTableFormat", "strings.txt", "[HGESTRINGTABLE]\nA=\"1\"\nB 2\n",
     [](const std::string& path, Graphics&) { hgeStringTable table(path.c_str()); }},
    {"StringTableHeader", "strings.txt", "[STRINGS]\nA=\"1\"\n",
     [](const std::string& path, Graphics&) { hgeStringTable table(path.c_str()); }},
    {"FontHeader", "menu.fnt", "[NOT A FONT]\nBitmap=menu.png\n",
     [](const std::string& path, Graphics&) { hgeFont font(path.c_str()); }},
    {"ResourceScriptSyntax", "main.res", "Sprocket x { }\n",
     [](const std::string& path, Graphics&) { hgeResourceManager manager(path.c_str()); }},
    {"ResourceScriptMissingTexture", "main.res", "Texture t { filename=\"gone.png\" resgroup=1 }\n",
     [](const std::string& path, Graphics&) {
         // The script puts its texture in resgroup 1, so precaching group 1 is the step that asks
         // for the file gone.png.
         hgeResourceManager manager(path.c_str());
         manager.Precache(1);
     }},
    {"ParticleSystemShort", "fire.psi", "xx",
     [](const std::string& path, Graphics&) { hgeParticleSystem system(path.c_str(), nullptr); }},
    {"TextureNotAnImage", "broken.png", "this is no image at all",
     [](const std::string& path, Graphics& gfx) { EXPECT_EQ(gfx.Texture_Load(path.c_str(), 0, false), 0u); }},
};

class DataFaultTest : public HelperKitTest, public ::testing::WithParamInterface<FaultCase>
{
protected:
    void SetUp() override
    {
        // The sink is global and this lambda holds the fixture's address, so TearDown has to
        // replace it before m_reports is destroyed.
        DataFault::SetSink([this](const std::string& text) { m_reports.push_back(text); });
    }
    void TearDown() override { DataFault::SetSink({}); }

    TempDir m_dir;
    std::vector<std::string> m_reports;
};

} // namespace

TEST_P(DataFaultTest, ReachesTheSinkNamingTheFile)
{
    const FaultCase& c = GetParam();
    std::string path = m_dir.Write(c.file, c.content);
    c.use(path, m_gfx);
    // The loop below would pass without checking anything if no report had arrived.
    ASSERT_FALSE(m_reports.empty());
    // Each report has to name c.file, not just one of them. For the missing texture that is
    // main.res, the script, so a report that mentioned gone.png alone would fail.
    for (const std::string& report : m_reports)
        EXPECT_NE(report.find(c.file), std::string::npos) << report;
    // The kit's own log still has them.
    EXPECT_FALSE(m_kit.logLines.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, DataFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(DataFaultSinkTest, WellFormedFilesReportNothing)
{
    std::vector<std::string> reports;
    DataFault::SetSink([&](const std::string& text) { reports.push_back(text); });
    SeededHge kit;
    HelperKit::Substitute(&kit);
    TempDir dir;
    {
        // The inner scope destroys the table while the substituted kit is still in place.
        hgeStringTable table(dir.Write("good.txt", "[HGESTRINGTABLE]\nA=\"1\"\n").c_str());
        EXPECT_STREQ(table.GetString("A"), "1");
    }
    // The kit and the sink's vector are both locals, so both global hooks are cleared before they
    // go out of scope.
    HelperKit::Substitute(nullptr);
    DataFault::SetSink({});
    EXPECT_TRUE(reports.empty());
}
