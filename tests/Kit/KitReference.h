#pragma once
// One reference on the process's kit object, released however the test ends: a failed
// assertion must not leave the kit alive for the tests after it in the same process.

#include "Kit/HGE.h"

class KitReference
{
public:
    KitReference() : m_kit(hgeCreate(HGE_VERSION)) {}
    ~KitReference()
    {
        if (m_kit)
            m_kit->Release();
    }
    KitReference(const KitReference&) = delete;
    KitReference& operator=(const KitReference&) = delete;

    HGE* Get() const { return m_kit; }
    HGE* operator->() const { return m_kit; }

private:
    HGE* m_kit;
};
