/*
 * Checks the MMX and SSE flags from two sides. Fixed register words go through the decoder, where
 * the expected bits are known, and then the running processor's result is compared with the
 * kernel's own list. On processors other than x86 both flags must be false.
 */
#include "Platform/ProcessorFeatures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(ProcessorFeaturesTest, FeatureBitsOfTheEdxWord)
{
    const struct
    {
        uint32_t edx;
        bool mmx, sse;
    } cases[] = {
        {0, false, false},
        {1u << 23, true, false},
        {1u << 25, false, true},
        {0xFFFFFFFFu, true, true},
        {(1u << 22) | (1u << 24) | (1u << 26), false, false}, // the neighbours: ACPI, FXSR, SSE2
    };
    for (const auto& c : cases) {
        const Platform::SProcessorFeatures features = Platform::DecodeProcessorFeatures(c.edx);
        EXPECT_EQ(features.mmx, c.mmx) << std::hex << c.edx;
        EXPECT_EQ(features.sse, c.sse) << std::hex << c.edx;
    }
}

// The running processor, against the flags the kernel lists for it.
TEST(ProcessorFeaturesTest, RunningProcessorAgreesWithTheKernel)
{
    const Platform::SProcessorFeatures features = Platform::GetProcessorFeatures();
#if defined(__i386__) || defined(__x86_64__)
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    // Stops at the first line that starts with "flags". Reaching the end after a closing newline,
    // or failing to open the file, leaves line empty, which the check below takes as no list.
    while (std::getline(in, line) && line.compare(0, 5, "flags") != 0) {
    }
    if (line.empty())
        GTEST_SKIP() << "/proc/cpuinfo lists no flags";
    std::istringstream flags(line.substr(line.find(':') + 1));
    bool mmx = false, sse = false;
    for (std::string flag; flags >> flag;) {
        // Whole words are compared, so an entry such as sse2 does not count as sse.
        mmx = mmx || flag == "mmx";
        sse = sse || flag == "sse";
    }
    EXPECT_EQ(features.mmx, mmx);
    EXPECT_EQ(features.sse, sse);
#else
    EXPECT_FALSE(features.mmx);
    EXPECT_FALSE(features.sse);
#endif
}

} // namespace
