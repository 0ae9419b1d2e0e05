#pragma once
// Holder of one reference to a RefCounted object: takes a reference when it is given the
// object, releases it when it lets go. Not synchronised itself: one holder, one thread.

#include <utility>

namespace audiere {

template <typename T> class RefPtr
{
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) { Acquire(); }
    RefPtr(const RefPtr& other) : m_object(other.m_object) { Acquire(); }
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U> RefPtr(const RefPtr<U>& other) : m_object(other.get()) { Acquire(); }
    ~RefPtr() { Release(); }

    RefPtr& operator=(RefPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    void Acquire()
    {
        if (m_object)
            m_object->ref();
    }
    void Release()
    {
        if (m_object)
            m_object->unref();
    }

    T* m_object = nullptr;
};

template <typename T, typename U> bool operator==(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.get() == b.get();
}
template <typename T> bool operator==(const RefPtr<T>& a, std::nullptr_t)
{
    return a.get() == nullptr;
}
template <typename T> bool operator!=(const RefPtr<T>& a, std::nullptr_t)
{
    return a.get() != nullptr;
}

} // namespace audiere
