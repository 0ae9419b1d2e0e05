// The preloader as scripts reach it: the global "GResourcePreloadManager" of the class
// "CResourcePreloadManager", through the game's script table.
#include "Quarnel/Render/ResourcePreloadManager.h"

#include "Quarnel/Core/Script/ScriptHost.h"
#include "Support/TempDir.h"
#include "src/Base/ScriptChunk.h"
#include "src/Base/ScriptModuleTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The process's instance may start its worker.
TEST(ResourcePreloadManagerScriptTest, ThreadGlobalRegistersGroupsAndListsFolders)
{
    InstallScriptModules(GetGameScriptModules());
    TempDir dir;
    dir.Write("Level/Back.PNG", "x");
    dir.Write("Level/big.jpg", std::string(40, 'x'));
    // The script works through its global and the checks below read this pointer, so they pass
    // only if both are the same object.
    Quarnel::CResourcePreloadManager* manager = Quarnel::CResourcePreloadManager::Instance();
    // big.jpg is exactly 40 bytes, the JPG limit set here, and is left out, so a file must be
    // smaller than the limit; only the one-byte PNG is listed. The folder was written as Level and
    // is found as level, so case does not matter.
    ASSERT_EQ(RunScriptChunk("local m = GResourcePreloadManager\n"
                             "m:SetMaxSizeJPG(40) m:SetMaxSizePNG(500000) m:SetMaxSizeDDS(1)\n"
                             "m:SetFPSThrashold(30) m:SetDistanceToPurge(0) m:SetFPSBufferSize(0)\n"
                             "m:SetThreadResourceLoadDelay(2.5)\n"
                             "local files = m:ParseFolder('" +
                             dir.Path() +
                             "/level')\n"
                             "assert(files:size() == 1, files:size())\n"
                             "m:PreloadTextures('Level1', files)\n"
                             "m:PreloadTextures('Level2', ExplodeString(',', 'a.png,b.png'))\n"),
              "");
    EXPECT_FLOAT_EQ(manager->GetDelay(), 2.5f);
    auto groups = manager->GetGroups();
    ASSERT_EQ(groups.size(), 2u);
    // Group names and file paths come back in lower case: 'Level1' as level1, Back.PNG as
    // back.png.
    EXPECT_EQ(groups[0].name, "level1");
    ASSERT_EQ(groups[0].files.size(), 1u);
    EXPECT_NE(groups[0].files[0].path.find("/level/back.png"), std::string::npos) << groups[0].files[0].path;
    // Neither a.png nor b.png was written by this test, yet both stay in the group.
    EXPECT_EQ(groups[1].files.size(), 2u);
    // Distance 0 is kept as 1: a second screen change purges both.
    manager->OnScreenChanged();
    // One change is not beyond a distance of 1, so both groups are still there.
    EXPECT_EQ(manager->GetGroups().size(), 2u);
    manager->OnScreenChanged();
    EXPECT_TRUE(manager->GetGroups().empty());
    // The instance outlives this test, so it is shut down here, before the temporary folder goes.
    manager->Shutdown();
}

} // namespace
