/*
 * Holds one unowned element pointer and works out from that element's present state whether the
 * game may read a key.
 */
#include "Quarnel/Core/KeyboardOwner.h"

#include "Kit/KeyCodes.h"
#include "Quarnel/Core/Element.h"

namespace Quarnel {

namespace {

CElement* g_owner = nullptr;

} // namespace

void CKeyboardOwner::Set(CElement* owner)
{
    g_owner = owner;
}

CElement* CKeyboardOwner::Get()
{
    return g_owner;
}

bool CKeyboardOwner::IsTaken()
{
    // Hiding or pausing the owner gives the keyboard back without a call to Set.
    return g_owner && g_owner->IsVisible() && !g_owner->IsPaused();
}

bool CKeyboardOwner::GameMayRead(int key)
{
    if (key == HGEK_LBUTTON || key == HGEK_RBUTTON || key == HGEK_MBUTTON)
        return true;
    return !IsTaken();
}

} // namespace Quarnel
