#include "Platform/ProcessorFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace Platform {

namespace {

constexpr uint32_t kMmxBit = 1u << 23;
constexpr uint32_t kSseBit = 1u << 25;

} // namespace

SProcessorFeatures DecodeProcessorFeatures(uint32_t edx)
{
    SProcessorFeatures features;
    features.mmx = (edx & kMmxBit) != 0;
    features.sse = (edx & kSseBit) != 0;
    return features;
}

SProcessorFeatures GetProcessorFeatures()
{
#if defined(__i386__) || defined(__x86_64__)
    // __get_cpuid checks that the instruction exists and that function 1 is offered, where
    // the Windows code had to catch the fault of a missing instruction.
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return DecodeProcessorFeatures(edx);
#endif
    return SProcessorFeatures();
}

} // namespace Platform
