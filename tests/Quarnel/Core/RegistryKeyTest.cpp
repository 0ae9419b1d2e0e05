// A registry key over a file store in a temporary folder.
#include "Quarnel/Core/RegistryKey.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Creates keys, opens them again through a second key object, then tries a store that cannot open
// any.
TEST(RegistryKeyTest, KeysAreCreatedOnceAndValuesKeptInTheFileStore)
{
    TempDir dir;
    Platform::RegistryStore store(dir / "Maker/Product/registry.ini");
    {
        Quarnel::CRegistryKey key("Software\\Game", &store);
        EXPECT_TRUE(key.IsOpened());
        EXPECT_TRUE(key.IsCreated());
        EXPECT_EQ(key.ReadString("Missing"), "");
        EXPECT_TRUE(key.WriteString("C:\\Game\\saver", "SCRNSAVE.EXE"));
        EXPECT_TRUE(key.WriteString("two\nlines", "Text"));
        EXPECT_TRUE(key.WriteString(std::string(300, 'x'), "Long"));
        Quarnel::CRegistryKey sub(key, "Sub");
        EXPECT_TRUE(sub.IsCreated());
    }
    // Key names and value names are found whatever their letter case, and an existing key is
    // opened, not reported as created.
    Quarnel::CRegistryKey again("software\\GAME", &store);
    EXPECT_TRUE(again.IsOpened());
    EXPECT_FALSE(again.IsCreated());
    EXPECT_EQ(again.ReadString("scrnsave.exe"), "C:\\Game\\saver");
    EXPECT_EQ(again.ReadString("Text"), "two\nlines");
    // The last byte of the buffer holds the terminator, so 254 of the 300 written characters come
    // back.
    EXPECT_EQ(again.ReadString("Long"), std::string(254, 'x')) << "read into a 255-byte buffer";
    EXPECT_TRUE(store.HasKey("Software\\Game\\Sub"));

    Platform::RegistryStore nowhere("");
    // With no key open, a write reports false.
    Quarnel::CRegistryKey closed("Key", &nowhere);
    EXPECT_FALSE(closed.IsOpened());
    EXPECT_FALSE(closed.WriteString("v", "n"));
    EXPECT_EQ(Platform::RegistryStore::DefaultPath("M", "P").substr(0, 1), "/");
}

} // namespace
