#pragma once
// The software GL driver frees and takes again megabytes of bins and vertex storage every
// frame. By default glibc hands a freed heap top back to the system at once, and the next
// frame faults every page of it in anew; keeping up to kRetainedHeapBytes spares that.

#include <cstddef>

namespace Platform {

constexpr std::size_t kRetainedHeapBytes = 32u << 20;

// For the whole process; call before the renderer starts. Does nothing off glibc.
void RetainFreedHeap();

} // namespace Platform
