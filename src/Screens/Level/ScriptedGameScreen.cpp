#include "src/Screens/Level/ScriptedGameScreen.h"

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/GUI/GameObjectHitTest.h"
#include "Quarnel/Scene/EntityHandle.h"

using Quarnel::CGameObjectBase;

namespace {

HGE* Kit()
{
    return PelfroFramework::GetEngineKit();
}

// A real nil of the state (the default object belongs to no state and cannot go to Lua).
luabind::object Nil()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    lua_pushnil(L);
    luabind::object nil(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return nil;
}

} // namespace

CScriptedGameScreen::CScriptedGameScreen(const std::string& scriptFile, const std::string& className)
    : CGameScreen(className), m_scriptFile(scriptFile), m_className(className)
{
    ScriptHost& host = ScriptHost::Instance();
    host.DoFile(m_scriptFile);
    m_luaObject = host.ScriptCall<luabind::object>(m_className, m_className, static_cast<CScriptedGameScreen*>(this));
    // A failed call leaves nil: every later callback is then a reported error.
    if (!m_luaObject.is_valid())
        m_luaObject = Nil();
}

CScriptedGameScreen::~CScriptedGameScreen()
{
    // The screen is still whole here, so the script may use it in its farewell.
    ScriptHost& host = ScriptHost::Instance();
    host.CallMethod(m_luaObject, "OnBeforeDestroy");
    // Nothing reached through a script reference from now on: the parts below are going.
    EndScriptLife();
    m_luaObject = Nil();
    // The released instance and what it held go now, not at some later collection.
    host.ScriptCall<void>("collectgarbage", std::string("collect"));
    host.ScriptCall<void>("collectgarbage", std::string("collect"));
}

template <typename... Args> void CScriptedGameScreen::CallLua(const char* method, const Args&... args)
{
    ScriptHost::Instance().ScriptCall<void>(m_luaObject, method, args...);
}

void CScriptedGameScreen::Update(float elapsed)
{
    CScreenEx::Update(elapsed);
    CallLua("OnUpdate", elapsed);

    HGE* kit = Kit();
    if (!kit)
        return;
    float x = 0.0f, y = 0.0f;
    kit->Input_GetMousePos(&x, &y);
    if (x != m_lastMouseX || y != m_lastMouseY) {
        CGameObjectBase* found = FindObjectUnderMouse(x, y);
        // Read while it surely lives: the callbacks below may delete it.
        const uint64_t foundSerial = found ? found->GetSerial() : 0;
        CGameObjectBase* old = GetObjectUnderMouse();
        // Both callbacks still see the old object as the one under the mouse.
        if (old != found) {
            if (old)
                CallLua("OnObjectMouseLeave", old);
            if (found && PelfroFramework::CEntity::IsLive(found, foundSerial))
                CallLua("OnObjectMouseEnter", found);
        }
        m_underMouse = found;
        m_underMouseSerial = foundSerial;
        m_lastMouseX = x;
        m_lastMouseY = y;
    }
    if (CGameObjectBase* object = GetObjectUnderMouse()) {
        if (kit->Input_KeyDown(HGEK_LBUTTON))
            CallLua("OnObjectMouseDown", object);
        else if (kit->Input_KeyUp(HGEK_LBUTTON))
            CallLua("OnObjectMouseUp", object);
    }
}

CGameObjectBase* CScriptedGameScreen::FindObjectUnderMouse(float x, float y) const
{
    return Quarnel::TopObjectAt(x, y, GetObjects(), m_ignored);
}

CGameObjectBase* CScriptedGameScreen::GetObjectUnderMouse() const
{
    // The entity manager may have deleted it while the mouse stood still.
    return PelfroFramework::CEntity::IsLive(m_underMouse, m_underMouseSerial) ? m_underMouse : nullptr;
}

void CScriptedGameScreen::OnGainFocus()
{
    CScreenEntity::OnGainFocus();
    CallLua("OnGainFocus");
}

void CScriptedGameScreen::OnLostFocus()
{
    CScreenEntity::OnLostFocus();
    CallLua("OnLostFocus");
}

void CScriptedGameScreen::ButtonPress(const std::string& buttonName)
{
    CallLua("OnButtonPress", buttonName);
}

void CScriptedGameScreen::ButtonPressed(const std::string& name)
{
    ButtonPress(name);
}

void CScriptedGameScreen::ButtonDepressed(const std::string& name)
{
    CallLua("OnButtonDepress", name);
}

void CScriptedGameScreen::ButtonMouseEnter(const std::string& name)
{
    CallLua("OnButtonMouseEnter", name);
}

void CScriptedGameScreen::ButtonMouseLeave(const std::string& name)
{
    CallLua("OnButtonMouseLeave", name);
}

void CScriptedGameScreen::ListboxClicked(const std::string& listboxName, const std::string& marker)
{
    CallLua("OnListboxClicked", listboxName, marker);
}
