#pragma once
// The processor's MMX and SSE support, from the processor identification (CPUID function 1,
// EDX bits 23 and 25). Both are false off x86 and x86-64, and where the identification is
// not available (a 32-bit x86 processor older than CPUID, or function 1 not offered). Any
// thread.

#include <cstdint>

namespace Platform {

struct SProcessorFeatures
{
    bool mmx = false;
    bool sse = false;
};

SProcessorFeatures GetProcessorFeatures();
// The features named by the EDX feature word of function 1.
SProcessorFeatures DecodeProcessorFeatures(uint32_t edx);

} // namespace Platform
