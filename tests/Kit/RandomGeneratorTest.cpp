/*
 * Pins the random generator to exact values for known seeds, then checks its repeatability and its
 * ranges. Integer and float draws advance one shared state, so the order of calls in a test is
 * part of what it expects. The range tests use fixed seeds as well, so they give the same result
 * on each run.
 */
#include "Kit/RandomGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

TEST(RandomGeneratorTest, SeededSequenceFollowsTheKitsGenerator)
{
    // Worked out by hand from seed = 214013 * seed + 2531011 (mod 2^32).
    RandomGenerator random;
    random.Random_Seed(12345);
    EXPECT_EQ(random.Random_Int(0, 99), 0);
    // One draw advances the state by one step: 214013 * 12345 + 2531011 = 2644521496, which still
    // fits in 32 bits.
    EXPECT_EQ(random.GetState(), 2644521496u);
    EXPECT_FLOAT_EQ(random.Random_Float(0.0f, 10.0f), 2.924239158630371f);
    EXPECT_EQ(random.Random_Int(0, 99), 40);
    EXPECT_EQ(random.Random_Int(0, 99), 71);
    EXPECT_FLOAT_EQ(random.Random_Float(0.0f, 10.0f), 5.8893723487854f);

    random.Random_Seed(-7);
    EXPECT_EQ(random.Random_Int(-50, 50), 27);
    // A negative seed wraps modulo 2^32: 214013 * -7 + 2531011 = 1032920.
    EXPECT_EQ(random.GetState(), 1032920u);
}

TEST(RandomGeneratorTest, SameSeedRepeatsAcrossGenerators)
{
    RandomGenerator first;
    RandomGenerator second;
    first.Random_Seed(777);
    second.Random_Seed(777);
    for (int i = 0; i < 200; ++i) {
        // ASSERT stops at the first mismatch, since generators that are out of step would fail on
        // nearly every later draw too.
        ASSERT_EQ(first.Random_Int(-1000, 1000), second.Random_Int(-1000, 1000)) << i;
        ASSERT_EQ(first.Random_Float(-256.0f, 256.0f), second.Random_Float(-256.0f, 256.0f)) << i;
    }
    // Seeding again restarts the sequence.
    first.Random_Seed(777);
    // A fresh generator shows that reseeding wipes out the 400 draws already made from the first
    // one.
    RandomGenerator third;
    third.Random_Seed(777);
    EXPECT_EQ(first.Random_Int(0, 1 << 30), third.Random_Int(0, 1 << 30));
}

struct IntRangeCase
{
    const char* name;
    int min;
    int max;
    bool everyValueSeen; // small ranges: each value turns up in the draws
};

// The wide rows have spans that overflow int: -2000000000 to 2000000000 is 4000000000 apart, and
// the full range has 2^32 values, a count that wraps to 0 in 32 bits. The reversed rows expect
// swapped bounds to work like ordered ones, so 5, 3 must yield 3, 4 and 5.
const IntRangeCase kIntRangeCases[] = {
    {"SingleValue", 7, 7, true},
    {"Coin", 0, 1, true},
    {"AroundZero", -5, 5, true},
    {"TopOfInt", INT_MAX - 2, INT_MAX, true},
    {"BottomOfInt", INT_MIN, INT_MIN + 2, true},
    {"WiderThanInt", -2000000000, 2000000000, false},
    {"FullInt", INT_MIN, INT_MAX, false},
    {"Reversed", 5, 3, true},
    {"ReversedByOne", 1, 0, true},
};

TEST(RandomGeneratorTest, IntStaysWithinBothBounds)
{
    for (const IntRangeCase& c : kIntRangeCases) {
        RandomGenerator random;
        random.Random_Seed(99);
        int low = c.min < c.max ? c.min : c.max;
        int high = c.min < c.max ? c.max : c.min;
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int value = random.Random_Int(c.min, c.max);
            ASSERT_GE(value, low) << c.name;
            ASSERT_LE(value, high) << c.name;
            seen.insert(value);
        }
        // The 64-bit subtraction keeps the expected count from overflowing. In a wide range 2000
        // draws should hardly ever repeat, so more than 1900 distinct values are required.
        if (c.everyValueSeen)
            EXPECT_EQ(seen.size(), size_t(int64_t(high) - low + 1)) << c.name;
        else
            EXPECT_GT(seen.size(), 1900u) << c.name;
    }
}

TEST(RandomGeneratorTest, FloatStaysWithinBothBounds)
{
    RandomGenerator random;
    random.Random_Seed(4242);
    // Both start values lie beyond the opposite end of the range, so the first draw replaces them.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int i = 0; i < 5000; ++i) {
        float value = random.Random_Float(-256.0f, 256.0f);
        ASSERT_GE(value, -256.0f);
        ASSERT_LE(value, 256.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // Spread over the range, not stuck at one end.
    EXPECT_LT(lowest, -250.0f);
    // The last 6 units at either end are about 1.2% of the 512-wide range, so 5000 draws should
    // land there some 58 times.
    EXPECT_GT(highest, 250.0f);
    EXPECT_EQ(random.Random_Float(3.5f, 3.5f), 3.5f);
}
