/*
 * Writes a file in a subfolder and reads the same text back.
 */
#include "Support/TempDir.h"

#include <gtest/gtest.h>

TEST(TempDirTest, WritesAndReadsBack)
{
    TempDir dir;
    std::string path = dir.Write("a/b.txt", "hello");
    EXPECT_EQ(TempDir::Read(path), "hello");
}
