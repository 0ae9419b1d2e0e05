#include "Kit/RandomGenerator.h"

#include <chrono>

void RandomGenerator::Random_Seed(int seed)
{
    if (seed == 0) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        m_seed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    } else {
        m_seed = static_cast<uint32_t>(seed);
    }
}

void RandomGenerator::Step()
{
    // Unsigned, so the wrap-around is defined.
    m_seed = 214013u * m_seed + 2531011u;
}

int RandomGenerator::Random_Int(int min, int max)
{
    Step();
    if (max < min) {
        // The kit's formula would divide by zero for max == min - 1 and leave the range
        // otherwise; swapping keeps the result between the two bounds.
        int lower = max;
        max = min;
        min = lower;
    }
    uint32_t value = m_seed ^ (m_seed >> 15);
    // The range size is computed wide: max - min + 1 overflows int for wide ranges and is
    // 2^32 for the full one, where every value is already in range.
    uint64_t span = uint64_t(int64_t(max) - int64_t(min)) + 1u;
    uint64_t offset = span > UINT32_MAX ? value : value % span;
    return int(int64_t(min) + int64_t(offset));
}

float RandomGenerator::Random_Float(float min, float max)
{
    Step();
    return min + float(m_seed >> 16) * (1.0f / 65535.0f) * (max - min);
}
