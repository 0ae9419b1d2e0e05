/*
 * Switches the focus between screens and passes their end on to Lua. SetCurrentScreen does the
 * switching: it releases the old screen's focus, records the new one and makes this object its
 * delegate. That link brings ScreenDidDestroy back here, which calls SetCurrentScreen again for
 * the screen below.
 */
#include "Quarnel/GUI/ScreenController.h"

#include "Quarnel/Core/Script/DeferredCallQueue.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "Quarnel/Scene/EntityManager.h"

#include <luabind/luabind.hpp>

#include <algorithm>

namespace Quarnel {

namespace {

CEntityManager* Manager(CScreenEx* screen)
{
    return screen->GetEntityManager();
}

} // namespace

void CScreenController::SetCurrentScreen(CScreenEx* screen)
{
    if (screen == m_current)
        return;
    if (m_current)
        if (CEntityManager* manager = Manager(m_current))
            manager->ReleaseFocus(m_current);
    m_current = screen;
    if (!screen)
        return;
    // Only a repeat of the top is skipped: making A, B and then A current leaves A, B, A.
    if (m_screens.empty() || m_screens.back() != screen)
        m_screens.push_back(screen);
    screen->SetDelegate(this);
    if (CEntityManager* manager = Manager(screen))
        manager->SetFocusTo(screen);
}

void CScreenController::ScreenDidFinish(CScreenEx* screen)
{
    DeferredCallQueue::Instance().RunPending();
    ScriptHost& host = ScriptHost::Instance();
    luabind::object callback = host.GetGlobal("ScreenDidFinish");
    const int type = luabind::type(callback);
    if (type == LUA_TNIL || (type == LUA_TBOOLEAN && !luabind::object_cast<bool>(callback)))
        return;
    host.ScriptCall<void>("ScreenDidFinish", screen);
}

void CScreenController::ScreenDidDestroy(CScreenEx* screen)
{
    // All copies go before back() is read, or the dying screen could be chosen again. m_current
    // still names it, so SetCurrentScreen can release its focus.
    m_screens.erase(std::remove(m_screens.begin(), m_screens.end(), screen), m_screens.end());
    if (screen != m_current)
        return;
    if (!m_screens.empty())
        SetCurrentScreen(m_screens.back());
    else
        m_current = nullptr;
}

void CScreenController::DetachScreens()
{
    for (CScreenEx* screen : m_screens)
        screen->SetDelegate(nullptr);
}

} // namespace Quarnel
