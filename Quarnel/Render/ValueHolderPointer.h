#pragma once
// A counted handle on a CValueHolder that a manager M owns. Each live handle holds one
// reference; when the last reference goes, the manager's release operation decides what
// becomes of the holder (a handle without a manager deletes the holder itself). Every
// handle has its own lock over its fields, so one handle may be read and released from
// different threads; copies are independent handles.
//
// Lock order: a handle's lock, then (in the release operation) the manager's lock, never
// the other way: a manager that counts a reference under its own lock hands it to a new
// handle with the adopting constructor, which takes no lock.

#include "Quarnel/Render/ValueHolder.h"

#include <mutex>

namespace Quarnel {

template <typename T, typename M> class CValueHolderPointer
{
public:
    typedef void (M::*ReleaseOperation)(CValueHolder<T>* holder);

    CValueHolderPointer() = default;
    CValueHolderPointer(M* manager, CValueHolder<T>* holder, ReleaseOperation release)
        : m_holder(holder), m_manager(manager), m_release(release)
    {
        AddRef();
    }
    // Takes over a reference the caller has already counted on the holder.
    struct SAdoptReference
    {
    };
    CValueHolderPointer(M* manager, CValueHolder<T>* holder, ReleaseOperation release, SAdoptReference)
        : m_holder(holder), m_manager(manager), m_release(release)
    {
    }
    CValueHolderPointer(const CValueHolderPointer& other)
    {
        std::lock_guard<std::mutex> lock(other.m_lock);
        m_holder = other.m_holder;
        m_manager = other.m_manager;
        m_release = other.m_release;
        if (m_holder)
            m_holder->AddRef();
    }
    CValueHolderPointer& operator=(const CValueHolderPointer& other)
    {
        // The source's reference first: assigning a handle on the same holder (or itself)
        // never lets the count touch 0 on the way.
        CValueHolder<T>* holder;
        M* manager;
        ReleaseOperation release;
        {
            std::lock_guard<std::mutex> lock(other.m_lock);
            holder = other.m_holder;
            manager = other.m_manager;
            release = other.m_release;
            if (holder)
                holder->AddRef();
        }
        Release();
        std::lock_guard<std::mutex> lock(m_lock);
        m_holder = holder;
        m_manager = manager;
        m_release = release;
        return *this;
    }
    virtual ~CValueHolderPointer() { Release(); }

    void AddRef()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_holder)
            m_holder->AddRef();
    }

    // Drops this handle's reference and leaves the handle empty; the last reference hands
    // the holder to the manager's release operation.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_holder)
            return;
        if (m_holder->DecRef() == 0) {
            if (m_manager && m_release)
                (m_manager->*m_release)(m_holder);
            else
                delete m_holder;
        }
        m_holder = nullptr;
        m_manager = nullptr;
        m_release = nullptr;
    }

    // The holder's value, or T() when empty.
    T Get() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_holder ? m_holder->GetValue() : T();
    }
    bool IsValid() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_holder != nullptr;
    }
    // Tests and the manager's bookkeeping: the shared holder (null when empty).
    CValueHolder<T>* GetHolder() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_holder;
    }

private:
    CValueHolder<T>* m_holder = nullptr;
    M* m_manager = nullptr;
    ReleaseOperation m_release = nullptr;
    mutable std::mutex m_lock;
};

} // namespace Quarnel
