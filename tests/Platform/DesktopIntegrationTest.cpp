// The default desktop service's parsers (no session bus is reached in tests).
#include "Platform/DesktopIntegration.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopIntegrationTest, DocumentsDirAndFileUris)
{
    EXPECT_EQ(Platform::ParseDocumentsDir("# c\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs/\"\n",
                                          "/home/u"),
              "/home/u/Docs");
    EXPECT_EQ(Platform::ParseDocumentsDir("XDG_DOCUMENTS_DIR=\"relative\"\n", "/home/u"), "");
    EXPECT_EQ(Platform::ParseDocumentsDir("", "/home/u"), "");
    EXPECT_EQ(Platform::FileUri("/home/u/My Game/wall#1.bmp"), "file:///home/u/My%20Game/wall%231.bmp");
}

} // namespace
