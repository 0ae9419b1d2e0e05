/*
 * Checks the texts that describe the machine. The Platform functions get their source text as
 * arguments, so fixed samples give exact results. The last test calls the live functions, whose
 * output differs by machine, and checks only its general form.
 */
#include "Platform/SystemDescription.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemDescriptionTest, OperatingSystem)
{
    // PRETTY_NAME is preferred although NAME comes first.
    EXPECT_EQ(Platform::DescribeOS("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                                   "Linux", "6.1.0-18-amd64", "x86_64"),
              "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64 x86_64)");
    // Without PRETTY_NAME, NAME and VERSION are joined and the single quotes removed; an empty
    // last argument leaves no trailing space.
    EXPECT_EQ(Platform::DescribeOS("NAME=Alpine\nVERSION='3.19'\n", "Linux", "6.6", ""), "Alpine 3.19 (Linux 6.6)");
    EXPECT_EQ(Platform::DescribeOS("", "Linux", "6.6", "aarch64"), "Linux 6.6 aarch64");
    EXPECT_EQ(Platform::DescribeOS("", "", "", ""), "Unknown");

    int major = -1, minor = -1;
    EXPECT_TRUE(Platform::ParseKernelVersion("6.1.0-18-amd64", major, minor));
    EXPECT_EQ(major, 6);
    EXPECT_EQ(minor, 1);
    EXPECT_FALSE(Platform::ParseKernelVersion("weird", major, minor));
    // A failed parse resets major to 0 instead of keeping the 6 from the call before.
    EXPECT_EQ(major, 0);
}

TEST(SystemDescriptionTest, Language)
{
    // Encoding and modifier are ignored. An unknown language gives its bare code, and an empty
    // locale counts as English.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "German"}, {"en_US", "English"}, {"C", "English"}, {"POSIX", "English"},
        {"", "English"},           {"ru", "Russian"},    {"xx_YY", "xx"},  {"pl_PL.ISO-8859-2@euro", "Polish"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::DescribeLanguage(c.first), c.second) << c.first;
}

TEST(SystemDescriptionTest, ProcessorAndMemory)
{
    // The second block names another vendor, so the result shows that the first one counts.
    std::string cpuInfo = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Some CPU @ 2.40GHz\n"
                          "cpu MHz\t\t: 2394.456\n\nprocessor\t: 1\nvendor_id\t: Other\n";
    EXPECT_EQ(Platform::DescribeProcessor(cpuInfo), "GenuineIntel, Some CPU @ 2.40GHz, ~2394 Mhz");
    EXPECT_EQ(Platform::DescribeProcessor(""), ", , ~0 Mhz");

    // kB are divided by 1024: 2048000 gives 2000.0. Available memory comes from MemAvailable, not
    // MemFree. Virtual adds swap: (1024000 + 512) / 1024 = 1000.5.
    std::string memInfo = "MemTotal:        2048000 kB\nMemFree:          10 kB\nMemAvailable:    1024000 kB\n"
                          "SwapTotal:        1024 kB\nSwapFree:          512 kB\n";
    EXPECT_EQ(Platform::DescribeMemory(memInfo),
              "physical 2000.0 mb (available 1000.0 mb), virtual 2001.0 mb (available 1000.5 mb)");
}

TEST(SystemDescriptionTest, LiveTextsDoNotFail)
{
    EXPECT_FALSE(GetOSDescription().empty());
    EXPECT_FALSE(GetComputerNameText().empty());
    EXPECT_NE(GetProcessorDescription().find(" Mhz"), std::string::npos);
    EXPECT_EQ(GetMemoryStatusText().compare(0, 9, "physical "), 0);
    std::string video = GetVideoDescription();
    EXPECT_FALSE(video.empty());
    // A repeated call must give the same text.
    EXPECT_EQ(GetVideoDescription(), video);
}

} // namespace
