/*
 * Raises glibc's trim threshold, so freed memory stays with the process.
 */
#include "Platform/HeapRetention.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Platform {

void RetainFreedHeap()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, int(kRetainedHeapBytes));
#endif
}

} // namespace Platform
