#pragma once
// The screen of one hidden-object scene: its play field, the Panel and Inventory screens
// drawn over it, the level's Lua object and its tasks. A find is recorded in its task and
// the object flies to the task's caption on the Panel, on this screen's timer, so losing
// the focus freezes the flight. The children are entities owned by the entity manager; a
// script may destroy any of them, so the screen checks each is still alive before using
// it. Main thread only.

#include "Quarnel/GUI/GameScreen.h"
#include "Quarnel/Scene/EntityHandle.h"
#include "src/Screens/Level/Task.h"

#include <luabind/object.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class CPlayField;
class CScriptedGameScreen;

class CLevelScreen : public Quarnel::CGameScreen
{
public:
    CLevelScreen(const std::string& className, const std::string& scriptFile);
    ~CLevelScreen() override;

    void Update(float elapsed) override;
    void Render() override {}
    void OnGainFocus() override;
    void OnLostFocus() override;
    void ButtonPress(const std::string& name) override;
    void ButtonPressed(const std::string& name) override { ButtonPress(name); }
    void ButtonDepressed(const std::string&) override {}
    void ButtonMouseEnter(const std::string&) override {}
    void ButtonMouseLeave(const std::string&) override {}
    virtual void DestroySelf();

    void AddTask(const CTask& task);
    bool IsTaskObject(const std::string& name) const { return m_taskIndex.count(name) != 0; }
    bool HasTaskObjects() const;
    int GetNTasks() const { return static_cast<int>(m_tasks.size()); }
    // The task indexed for the object; std::out_of_range for a name no task holds.
    CTask& GetTask(const std::string& objectName);
    bool HasTask(const std::string& key) const;
    bool HasTask(const CTask& task) const { return HasTask(task.GetTextSingular()); }
    std::list<CTask>& GetTasks() { return m_tasks; }
    // Whether the task is one of this level's own (scripts' handles ask).
    bool HoldsTask(const CTask* task) const;

    // Null once the child is gone.
    CScriptedGameScreen* GetPanel() const;
    CScriptedGameScreen* GetInventory() const;
    CPlayField* GetPlayField() const;
    const luabind::object& GetLevelObject() const { return m_levelObject; }
    bool HasLevelObject() const;
    size_t GetObjectsInFlight() const { return m_inFlight.size(); }

    // The play field's find: record it and start the flight to the Panel.
    void OnObjectFound(Quarnel::CGameObjectBase* object);
    void OnObjectReachPanel(Quarnel::CGameObjectBase* object);

    // The level object's method; a Lua error or a missing object is reported by the
    // script host and goes no further (these run inside frames and the destructor).
    template <typename... Args> void CallLevel(const std::string& method, const Args&... args);
    // The level object's method on behalf of a script: reported as above, then thrown as
    // std::runtime_error with the error's text, which the binding raises in the script.
    void CallLevelRaising(const std::string& method);

private:
    using Handle = Quarnel::ScriptSupport::EntityHandle<Quarnel::CGameObjectBase>;
    CTask* FindTask(const std::string& objectName);
    std::vector<Quarnel::CGameObjectBase*> LiveInFlight() const;
    void RemoveInFlight(Quarnel::CGameObjectBase* object);

    Quarnel::ScriptSupport::EntityHandle<CPlayField> m_playField;
    Quarnel::ScriptSupport::EntityHandle<CScriptedGameScreen> m_panel, m_inventory;
    std::list<CTask> m_tasks; // a list, so the index's iterators stay valid
    std::map<std::string, std::list<CTask>::iterator> m_taskIndex;
    std::vector<Handle> m_inFlight;
    luabind::object m_levelObject;
};

// Makes the level screen, makes it current and calls the level object's "OnLoaded", whose
// error is thrown (CallLevelRaising) after the report: load_level's caller is a script.
CLevelScreen* LoadLevel(const std::string& className, const std::string& scriptFile);

#include "Quarnel/Core/Script/ScriptHost.h"

template <typename... Args> void CLevelScreen::CallLevel(const std::string& method, const Args&... args)
{
    ScriptHost::Instance().ScriptCall<void>(m_levelObject, method, args...);
}
