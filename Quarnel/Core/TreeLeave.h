#pragma once
// A node that may sit in a parent's child list. The parent link does not own; a leaf
// destroyed while it still has a parent takes its entry out of the parent's list.
// Main thread only.

#include "Quarnel/Core/RefCounter.h"

namespace Quarnel {

template <typename T> class CTreeRoot;

template <typename T> class CTreeLeave : public virtual CRefCounter
{
public:
    CTreeLeave() = default;
    CTreeLeave(const CTreeLeave&) = delete;
    CTreeLeave& operator=(const CTreeLeave&) = delete;
    ~CTreeLeave() override
    {
        if (m_parent)
            m_parent->ForgetChild(static_cast<T*>(this));
    }

    CTreeRoot<T>* GetParent() const { return m_parent; }

    // Leaves the parent's child list; the list's reference goes, which may delete this node.
    void RemoveFromParent()
    {
        if (m_parent)
            m_parent->RemoveChild(static_cast<T*>(this));
    }

private:
    friend class CTreeRoot<T>;
    CTreeRoot<T>* m_parent = nullptr;
};

} // namespace Quarnel
