/*
 * Checks how many software rasteriser threads are chosen for a core count, and how that choice
 * reaches the LP_NUM_THREADS environment variable. The tests that change the variable share a
 * fixture that puts it back.
 */
#include "Platform/RasteriserThreads.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>
#include <string>

namespace {

using Platform::KeepCoreFromSoftwareRasteriser;
using Platform::RasteriserThreadsFor;

TEST(RasteriserThreadsTest, OneCoreIsKeptOnMachinesOfFourCoresOrMore)
{
    const struct
    {
        // A result of 0 means no limit, and the variable is then left unset. From four cores up it
        // is cores - 1.
        int cores, threads;
    } cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 3}, {15, 14}, {64, 63}};
    for (const auto& c : cases)
        EXPECT_EQ(RasteriserThreadsFor(c.cores), c.threads) << c.cores << " cores";
}

// The process's environment, restored after each case.
class RasteriserEnvironmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* value = getenv("LP_NUM_THREADS"))
            m_saved = value, m_had = true;
    }
    void TearDown() override
    {
        if (m_had)
            setenv("LP_NUM_THREADS", m_saved.c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }

private:
    std::string m_saved;
    // Tells an unset variable from one set to an empty text.
    bool m_had = false;
};

TEST_F(RasteriserEnvironmentTest, TheUsersSettingStands)
{
    setenv("LP_NUM_THREADS", "2", 1);
    KeepCoreFromSoftwareRasteriser();
    EXPECT_STREQ(getenv("LP_NUM_THREADS"), "2");
}

TEST_F(RasteriserEnvironmentTest, WithoutOneTheCoresOfThisProcessCount)
{
    unsetenv("LP_NUM_THREADS");
    KeepCoreFromSoftwareRasteriser();
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores this process may run on, not the machine's: a process bound to 4 of 16
    // cores expects "3".
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    int expected = RasteriserThreadsFor(CPU_COUNT(&set));
    if (expected == 0)
        EXPECT_EQ(getenv("LP_NUM_THREADS"), nullptr);
    else
        EXPECT_STREQ(getenv("LP_NUM_THREADS"), std::to_string(expected).c_str());
}

} // namespace
