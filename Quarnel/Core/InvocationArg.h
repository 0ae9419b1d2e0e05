#pragma once
// The engine's one-argument callback: a reference-counted object whose Invoke takes a T.
// GetTarget names the object the callback is bound to (none by default), so that callbacks
// of an object can be removed when the object goes.

#include "Quarnel/Core/RefCounter.h"

namespace Quarnel {

template <typename T> class CInvocationArg : public CRefCounter
{
public:
    virtual CRefCounter* GetTarget() const { return nullptr; }
    virtual void Invoke(T /*argument*/) {}
};

} // namespace Quarnel
