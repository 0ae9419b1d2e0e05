#include "Platform/RasteriserThreads.h"

#include <sched.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace Platform {

int RasteriserThreadsFor(int cores)
{
    return cores >= 4 ? cores - 1 : 0;
}

void KeepCoreFromSoftwareRasteriser()
{
    if (getenv("LP_NUM_THREADS"))
        return;
    // The cores this process may run on (taskset, container limits), as the driver counts them.
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : int(sysconf(_SC_NPROCESSORS_ONLN));
    if (int threads = RasteriserThreadsFor(cores))
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

} // namespace Platform
