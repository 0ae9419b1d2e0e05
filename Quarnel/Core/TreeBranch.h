#pragma once
// A tree node that has both a parent and children. Main thread only.

#include "Quarnel/Core/TreeLeave.h"
#include "Quarnel/Core/TreeRoot.h"

namespace Quarnel {

template <typename T> class CTreeBranch : public CTreeLeave<T>, public CTreeRoot<T>
{
};

} // namespace Quarnel
