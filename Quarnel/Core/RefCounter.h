#pragma once
// Base of shared engine objects. A new object has count 0 and no owner until the first
// CPointer takes it; the object deletes itself when the count returns to 0. The count is
// atomic, so pointers to one object may be copied and released on different threads.

#include <atomic>
#include <cstdint>

namespace Quarnel {

class CRefCounter
{
public:
    CRefCounter() = default;
    CRefCounter(const CRefCounter&) : m_refCount(0) {}
    CRefCounter& operator=(const CRefCounter&) { return *this; }
    virtual ~CRefCounter() = default;

    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object when this was the last reference.
    void Release()
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int32_t GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> m_refCount{0};
};

} // namespace Quarnel
