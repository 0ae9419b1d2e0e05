/*
 * Runs a level script, keeps the Lua object it yields and feeds that object frame updates and left
 * clicks. Each update refreshes the object under the mouse first, then calls the script, then
 * reports a press. The hovered object is stored as a pointer with its serial, and readers go
 * through the getter that checks both.
 */
#include "src/Screens/Level/LevelSideScreen.h"

#include "Kit/HGE.h"
#include "Kit/KeyCodes.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Render/PixelHitTest.h"
#include "Quarnel/Scene/EntityHandle.h"

#include <luabind/luabind.hpp>

using Quarnel::CGameObjectBase;

CLevelSideScreen::CLevelSideScreen(const std::string& scriptFile, const std::string& className) : CGameScreen(className)
{
    ScriptHost& host = ScriptHost::Instance();
    host.DoFile(scriptFile);
    luabind::object made = host.ScriptCall<luabind::object>(className, className, static_cast<CGameScreen*>(this));
    // If the call yields nothing or nil, m_object stays invalid; Update then still tracks the
    // mouse but makes no script calls.
    if (made.is_valid() && luabind::type(made) != LUA_TNIL)
        m_object = made;
}

CLevelSideScreen::~CLevelSideScreen() = default;

void CLevelSideScreen::Update(float elapsed)
{
    CGameScreen::Update(elapsed);
    TestMouse();
    if (!m_object.is_valid())
        return;
    ScriptHost::Instance().ScriptCall<void>(m_object, "OnUpdate", elapsed);
    HGE* kit = GetEngine() ? GetEngine()->GetKit() : nullptr;
    // Asked again after OnUpdate, because that callback may have deleted the object TestMouse
    // found.
    if (CGameObjectBase* object = GetObjectUnderMouse())
        if (kit && kit->Input_KeyDown(HGEK_LBUTTON))
            ScriptHost::Instance().ScriptCall<void>(m_object, "OnObjectMouseDown", object);
}

CGameObjectBase* CLevelSideScreen::GetObjectUnderMouse() const
{
    return m_underMouse && PelfroFramework::CEntity::IsLive(m_underMouse, m_underMouseSerial) ? m_underMouse : nullptr;
}

void CLevelSideScreen::TestMouse()
{
    m_underMouse = nullptr;
    HGE* kit = GetEngine() ? GetEngine()->GetKit() : nullptr;
    if (!kit)
        return;
    float x = 0, y = 0;
    kit->Input_GetMousePos(&x, &y);
    for (CGameObjectBase* object : GetObjects()) {
        if (!object->IsVisible() || object->GetScrOpacity() <= 0.0f || !object->GetAnimation())
            continue;
        // Only a strictly higher z replaces the current hit, so the first of equals wins. If
        // objects at z 5, 5 and 7 are all hit, the second is skipped and the third wins. This also
        // spares the pixel test for objects that cannot win.
        if (m_underMouse && object->GetScrZ() <= m_underMouse->GetScrZ())
            continue;
        if (Quarnel::IsEntityPixelHit(kit, *object, *object->GetAnimation(), x, y))
            m_underMouse = object;
    }
    m_underMouseSerial = m_underMouse ? m_underMouse->GetSerial() : 0;
}
