#pragma once
// Intrusive reference count shared by every object the adapter hands out (devices, sample
// sources, output streams). An object starts with no references; the holder that drops the
// last one deletes it. ref and unref may be called from any thread.

#include <atomic>

namespace audiere {

class RefCounted
{
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void ref() { m_count.fetch_add(1, std::memory_order_relaxed); }
    void unref()
    {
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

protected:
    virtual ~RefCounted() = default;

private:
    std::atomic<int> m_count{0};
};

} // namespace audiere
