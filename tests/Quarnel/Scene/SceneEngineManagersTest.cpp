#include "Quarnel/Scene/SceneEngineManagers.h"

#include "Quarnel/Saving/StringTable.h"

#include <gtest/gtest.h>

// The shell's texts reach the string table through the scene layer's managers.
TEST(SceneEngineManagersTest, LocalizedTextsComeFromTheStringTable)
{
    StringTable::Instance().SetString("SEAM_TEXT", "Achtung");
    Quarnel::CSceneEngineManagers managers;
    EXPECT_EQ(managers.LocalizedText("SEAM_TEXT"), "Achtung");
    EXPECT_EQ(managers.LocalizedText("SEAM_NO_TEXT"), StringTable::Instance().GetString("SEAM_NO_TEXT"));
}
