#pragma once
// Base of every entity: one process-wide count of live instances, which the engine writes
// to its logs after deleting the entity manager, so a non-zero value there shows entities
// that outlived it. Main thread only.

#include <cstdint>

namespace PelfroFramework {

class CCountBase
{
public:
    CCountBase() { ++s_liveCount; }
    CCountBase(const CCountBase&) { ++s_liveCount; }
    CCountBase& operator=(const CCountBase&) = default;
    virtual ~CCountBase() { --s_liveCount; }

    static int32_t GetLiveCount() { return s_liveCount; }

private:
    static int32_t s_liveCount;
};

} // namespace PelfroFramework
