#pragma once
// A cached resource shared by its handles (CValueHolderPointer): the value and a count of
// the handles on it plus the lasting references taken for it. The count changes only by
// atomic increment and decrement; reaching 0 does not delete the holder (unlike
// CRefCounter): the manager that owns it decides under its own lock, and frees the value
// before it deletes the holder. The lasting references are counted apart as well, under
// the owning manager's lock, so that releasing one never takes a handle's reference.

#include <atomic>
#include <cstdint>

namespace Quarnel {

template <typename T> class CValueHolder
{
public:
    explicit CValueHolder(T value) : m_value(value) {}
    virtual ~CValueHolder() = default;
    CValueHolder(const CValueHolder&) = delete;
    CValueHolder& operator=(const CValueHolder&) = delete;

    int32_t AddRef() { return m_count.fetch_add(1, std::memory_order_acq_rel) + 1; }
    // The count after the decrement.
    int32_t DecRef() { return m_count.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int32_t GetRefCount() const { return m_count.load(std::memory_order_acquire); }

    T GetValue() const { return m_value; }
    // The owning manager's, under its lock: a holder its cache let go while handles remain.
    void SetValue(T value) { m_value = value; }

    // Guarded by the owning manager's lock.
    int m_lastingRefs = 0;

private:
    std::atomic<int32_t> m_count{0};
    T m_value;
};

} // namespace Quarnel
