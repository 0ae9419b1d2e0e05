#pragma once
// A named notification about an optional object, of which it holds a reference.

#include "Quarnel/Core/Pointer.h"

#include <string>

namespace Quarnel {

class CNotification : public CRefCounter
{
public:
    // A new notification with no owner yet (count 0).
    static CNotification* Create(const std::string& name, CRefCounter* object);

    const std::string& GetName() const { return m_name; }
    CRefCounter* GetObject() const { return m_object.Get(); }

private:
    CNotification(const std::string& name, CRefCounter* object);

    std::string m_name;
    CPointer<CRefCounter> m_object;
};

} // namespace Quarnel
