#pragma once
// The kit's random numbers: a 32-bit linear congruential generator, so that a run seeded
// with the same value draws the same numbers. Both bounds are inclusive. One generator
// per kit object, used on the main thread.

#include <cstdint>

class RandomGenerator
{
public:
    // 0 seeds from the clock; any other value starts a repeatable sequence.
    void Random_Seed(int seed = 0);
    // A whole number from min to max. Bounds given the wrong way round are swapped.
    int Random_Int(int min, int max);
    // A number from min to max, both reachable.
    float Random_Float(float min, float max);

    uint32_t GetState() const { return m_seed; }

private:
    void Step();

    uint32_t m_seed = 0;
};
