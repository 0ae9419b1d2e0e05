#pragma once
// Intrusive smart pointer over CRefCounter objects (a direct or a virtual base). Holding a
// non-null pointee means holding one reference on it; releasing the last one deletes it.

#include "Quarnel/Core/RefCounter.h"

namespace Quarnel {

template <typename T> class CPointer
{
public:
    CPointer() = default;
    CPointer(T* object) : m_object(object) { Acquire(m_object); }
    CPointer(const CPointer& other) : m_object(other.m_object) { Acquire(m_object); }
    template <typename U> CPointer(const CPointer<U>& other) : m_object(other.Get()) { Acquire(m_object); }
    virtual ~CPointer() { Reset(); }

    CPointer& operator=(const CPointer& other) { return Assign(other.m_object); }
    CPointer& operator=(T* object) { return Assign(object); }

    void Reset() { Assign(nullptr); }
    // Gives up the pointee without releasing its reference (the caller takes it over).
    T* Detach()
    {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool IsValid() const { return m_object != nullptr; }

private:
    static void Acquire(T* object)
    {
        if (object)
            static_cast<CRefCounter*>(object)->AddRef();
    }

    // The new reference is taken before the old one goes: assigning the pointee a pointer
    // already holds would otherwise free it while it is still in use.
    CPointer& Assign(T* object)
    {
        Acquire(object);
        T* old = m_object;
        m_object = object;
        if (old)
            static_cast<CRefCounter*>(old)->Release();
        return *this;
    }

    T* m_object = nullptr;
};

template <typename T, typename U> bool operator==(const CPointer<T>& p, const U* q)
{
    return p.Get() == q;
}

// The free accessor generic code finds by argument lookup (luabind holds a CPointer as the
// owner of a value it hands to Lua).
template <typename T> T* get_pointer(const CPointer<T>& p)
{
    return p.Get();
}

} // namespace Quarnel
