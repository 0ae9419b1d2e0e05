#pragma once
// A node with an ordered list of children. The list holds one reference on each child;
// children are drawn in list order, which a set order-dirty flag asks to re-sort by the
// children's order values (stable: equal values keep their list order). Destroying a root
// first clears every child's parent link, then releases the list. Main thread only.

#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/RefCounter.h"

#include <list>

namespace Quarnel {

template <typename T> class CTreeLeave;

template <typename T> class CTreeRoot : public virtual CRefCounter
{
public:
    typedef std::list<CPointer<T>> ChildList;

    CTreeRoot() = default;
    CTreeRoot(const CTreeRoot&) = delete;
    CTreeRoot& operator=(const CTreeRoot&) = delete;
    ~CTreeRoot() override { RemoveAllChildren(); }

    // Appends the child (leaving its old parent first) and asks for a re-sort.
    void AddChild(T* child)
    {
        if (!child)
            return;
        CPointer<T> keep(child);
        child->CTreeLeave<T>::RemoveFromParent();
        m_children.push_back(keep);
        child->CTreeLeave<T>::m_parent = this;
        m_orderDirty = true;
    }

    // Takes the child out of the list; the list's reference goes with it.
    void RemoveChild(T* child)
    {
        for (auto it = m_children.begin(); it != m_children.end(); ++it) {
            if (it->Get() != child)
                continue;
            child->CTreeLeave<T>::m_parent = nullptr;
            CPointer<T> last = *it; // released after the erase, so the list never holds a dead entry
            m_children.erase(it);
            return;
        }
    }

    void RemoveAllChildren()
    {
        for (CPointer<T>& child : m_children)
            child->CTreeLeave<T>::m_parent = nullptr;
        ChildList children;
        children.swap(m_children);
    }

    const ChildList& GetChildren() const { return m_children; }
    bool IsOrderDirty() const { return m_orderDirty; }
    void SetOrderDirty() { m_orderDirty = true; }

    // Sorts by GetOrder when flagged; std::list::sort is a stable merge sort.
    void SortChildrenIfNeeded()
    {
        if (!m_orderDirty)
            return;
        m_children.sort([](const CPointer<T>& x, const CPointer<T>& y) { return x->GetOrder() < y->GetOrder(); });
        m_orderDirty = false;
    }

private:
    friend class CTreeLeave<T>;

    // A child being destroyed: its entry goes without touching the dying child's count.
    void ForgetChild(T* child)
    {
        for (auto it = m_children.begin(); it != m_children.end(); ++it) {
            if (it->Get() != child)
                continue;
            it->Detach();
            m_children.erase(it);
            return;
        }
    }

    bool m_orderDirty = false;
    ChildList m_children;
};

} // namespace Quarnel
