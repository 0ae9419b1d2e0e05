/*
 * Runs one level from its script to its last find. The constructor builds the play field and the
 * two side screens, runs the level script and then makes the level's Lua object, through which
 * later events reach the script. A find goes from OnObjectFound, which updates the task and sets
 * up the flight's keys and two timer callbacks, to OnObjectReachPanel, which updates the caption,
 * fades the object and reports when no task object and no flight is left. m_tasks holds the tasks,
 * m_taskIndex leads from object names into it, and m_inFlight holds handles to the objects between
 * the two calls.
 */
#include "src/Screens/Level/LevelScreen.h"

#include "Kit/HGE.h"
#include "Kit/hgeVector.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Render/ResourcePreloadManager.h"
#include "Quarnel/Scene/AnimationEffector.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/PositionSpline.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Screens/Level/PlayField/PlayField.h"
#include "src/Screens/Level/ScriptedGameScreen.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <stdexcept>

using PelfroFramework::CAnimationEffector;
using Quarnel::CGameObjectBase;

namespace {

// Seconds from the find: the object pulses in place until 1.1 and flies until 1.85, so the flight
// itself lasts 0.75. The scale keys, the position keys and both timer callbacks share these values
// and must stay in step.
const float kFlightStart = 1.1f;
const float kFlightEnd = 1.85f;
const char* const kFoundActionName =
    "src\\Screens\\Level\\LevelScreen.cpp(249) : void CLevelScreen::OnObjectFound(CGameObject*): ";
const char* const kArrivalActionName =
    "src\\Screens\\Level\\LevelScreen.cpp(251) : void CLevelScreen::OnObjectFound(CGameObject*): ";

// self[name](self) with Lua's own indexing, for a protected call with self and a pointer to
// the name's std::string (the name is pushed here: a new string may take a collector step).
int CallOwnMethod(lua_State* L)
{
    // The pointer is read before the stack is cut to self. The string belongs to the C++ caller,
    // which is still waiting in the protected call, so dropping the slot does not free it.
    const auto* name = static_cast<const std::string*>(lua_touserdata(L, 2));
    lua_settop(L, 1);
    lua_pushlstring(L, name->data(), name->size());
    // The lookup can itself raise, as when self is nil, so it is done here under the caller's
    // protection and not in CallLevelRaising.
    lua_gettable(L, 1);
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    return 0;
}

// Registers the effector with the entity manager before starting it. Without an engine or a
// manager it is started all the same, but stays unregistered.
void Play(CAnimationEffector* effector)
{
    if (PelfroFramework::CEngine* engine = PelfroFramework::GetEngine())
        if (CEntityManager* manager = engine->GetEntityManager())
            manager->AddEntity(effector);
    effector->Play();
}

} // namespace

// The order matters: the play field and both side screens exist before the level script runs, and
// the panel's task list is filled only after it.
CLevelScreen::CLevelScreen(const std::string& className, const std::string& scriptFile) : CGameScreen(className)
{
    ScriptHost& host = ScriptHost::Instance();
    auto* field = new CPlayField(this); // owned by the entity manager, as the two below
    field->SetName(scriptFile);
    field->AttachTo(this);
    m_playField = Quarnel::ScriptSupport::EntityHandle<CPlayField>(field);
    auto* inventory = new CScriptedGameScreen("data/Scripts/Screens/Inventory.lua", "CInventory");
    inventory->AttachTo(this);
    m_inventory = Quarnel::ScriptSupport::EntityHandle<CScriptedGameScreen>(inventory);
    auto* panel = new CScriptedGameScreen("data/Scripts/Screens/Panel.lua", "CPanel");
    panel->AttachTo(this);
    m_panel = Quarnel::ScriptSupport::EntityHandle<CScriptedGameScreen>(panel);
    // The script is expected to leave a global named className, which is then called with that
    // same name as its argument. If the result is invalid or nil, m_levelObject stays empty and
    // HasLevelObject returns false.
    host.DoFile(scriptFile);
    luabind::object made = host.ScriptCall<luabind::object>(className, className);
    if (made.is_valid() && luabind::type(made) != LUA_TNIL)
        m_levelObject = made;
    if (CScriptedGameScreen* panel = GetPanel())
        host.CallMethod(panel->GetAssociatedLuaObject(), "FillTaskList");
    if (CGameManager* manager = CGameManager::Instance())
        manager->SavePlayers();
    if (Quarnel::CResourcePreloadManager::Exists()) {
        Quarnel::CResourcePreloadManager::Instance()->OnScreenChanged();
        Quarnel::CResourcePreloadManager::Instance()->RequestPreload();
    }
}

CLevelScreen::~CLevelScreen()
{
    // ScriptCall reports an error of "OnDestroy" and stops it here.
    CallLevel("OnDestroy");
    // Released only after OnDestroy, which is called through it.
    m_levelObject = luabind::object();
    // From here scripts' references to the level and its tasks are dead: the tasks go now
    // and the members soon, while the screen is still an entity for a little longer.
    EndScriptLife();
    // The index holds iterators into the list, so it is emptied before the tasks they lead to are
    // freed.
    m_taskIndex.clear();
    m_tasks.clear();
}

bool CLevelScreen::HasLevelObject() const
{
    return m_levelObject.is_valid();
}

void CLevelScreen::Update(float elapsed)
{
    CGameScreen::Update(elapsed);
    if (Quarnel::CResourcePreloadManager::Exists())
        Quarnel::CResourcePreloadManager::Instance()->Update(elapsed);
}

CScriptedGameScreen* CLevelScreen::GetPanel() const
{
    return m_panel.Get();
}

CScriptedGameScreen* CLevelScreen::GetInventory() const
{
    return m_inventory.Get();
}

CPlayField* CLevelScreen::GetPlayField() const
{
    return m_playField.Get();
}

void CLevelScreen::OnGainFocus()
{
    CScreenEntity::OnGainFocus();
    GetTimer()->SetPaused(false);
    // The three getters return different pointer types, so the list names their common base. A
    // null entry is a child that is gone.
    for (PelfroFramework::CEntity* child :
         std::initializer_list<PelfroFramework::CEntity*>{GetPlayField(), GetPanel(), GetInventory()})
        if (child)
            child->Go();
    // The play field detaches an object when it is found, so resuming the field does not cover the
    // objects in flight and they are resumed one by one.
    for (CGameObjectBase* object : LiveInFlight())
        object->Go();
}

// Stops the children and the flights before the timer, in the reverse of OnGainFocus. Flights and
// timer halt together: an object stopped 1.5 seconds after its find still has 0.35 seconds to go
// until its arrival callback.
void CLevelScreen::OnLostFocus()
{
    if (CPlayField* field = GetPlayField())
        field->Stop();
    for (CScriptedGameScreen* side : {GetPanel(), GetInventory()}) {
        if (side) {
            side->OnLostFocus();
            side->Stop();
        }
    }
    for (CGameObjectBase* object : LiveInFlight())
        object->Stop();
    GetTimer()->SetPaused(true);
    CScreenEntity::OnLostFocus();
}

void CLevelScreen::ButtonPress(const std::string& name)
{
    CallLevel("OnButtonPress", name);
}

// Objects in flight are neither in the play field's list nor among its children, so they are reset
// and destroyed here one by one.
void CLevelScreen::DestroySelf()
{
    Destroy();
    if (CPlayField* field = GetPlayField())
        for (CGameObjectBase* object : field->GetObjects())
            object->ResetParticleSystem();
    for (CGameObjectBase* object : LiveInFlight()) {
        object->ResetParticleSystem();
        object->Destroy();
    }
}

// Stores a copy and indexes it under each of its object names. When two tasks name the same
// object, the later one takes the entry: after tasks with a, b and then b, c, the name b leads to
// the second. Entries stay after a find, because OnObjectReachPanel looks the task up by name
// again.
void CLevelScreen::AddTask(const CTask& task)
{
    m_tasks.push_back(task);
    auto entry = std::prev(m_tasks.end());
    for (const std::string& name : entry->GetObjects())
        m_taskIndex[name] = entry;
}

// Compares addresses and does not read through the argument, so a pointer to a freed task can be
// asked about.
bool CLevelScreen::HoldsTask(const CTask* task) const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(), [task](const CTask& own) { return &own == task; });
}

bool CLevelScreen::HasTaskObjects() const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(), [](const CTask& task) { return task.GetNumberOfObjects() > 0; });
}

CTask* CLevelScreen::FindTask(const std::string& objectName)
{
    auto it = m_taskIndex.find(objectName);
    return it == m_taskIndex.end() ? nullptr : &*it->second;
}

CTask& CLevelScreen::GetTask(const std::string& objectName)
{
    CTask* task = FindTask(objectName);
    if (!task)
        throw std::out_of_range("no task holds the object \"" + objectName + "\"");
    return *task;
}

bool CLevelScreen::HasTask(const std::string& key) const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(),
                       [&](const CTask& task) { return task.GetTextSingular() == key; });
}

// The plain pointers are for immediate use, as a script call may destroy an object. Dead entries
// are skipped here, not removed.
std::vector<CGameObjectBase*> CLevelScreen::LiveInFlight() const
{
    std::vector<CGameObjectBase*> live;
    for (const Handle& handle : m_inFlight)
        if (CGameObjectBase* object = handle.Get())
            live.push_back(object);
    return live;
}

// Entries whose object is gone are dropped as well, so a null argument removes just those.
void CLevelScreen::RemoveInFlight(CGameObjectBase* object)
{
    m_inFlight.erase(std::remove_if(m_inFlight.begin(), m_inFlight.end(),
                                    [&](const Handle& handle) { return !handle.Get() || handle.Get() == object; }),
                     m_inFlight.end());
}

// A null object, or one that no task holds, ends the call before anything is changed. The task is
// told of the find first, so the HasTaskObjects check at the end sees its new count.
void CLevelScreen::OnObjectFound(CGameObjectBase* object)
{
    if (!object)
        return;
    const std::string name = object->GetName();
    CTask* task = FindTask(name);
    if (!task) {
        CGameLog::Error("OnObjectFound: no task holds the object {}", {name});
        return;
    }
    task->OnObjectFound(name);

    CScriptedGameScreen* panel = GetPanel();
    // The object takes the layer of panel_bottom to be ordered with the panel's objects. Without
    // that object it keeps its own layer and still flies.
    if (CGameObjectBase* bottom = panel ? panel->GetObject("panel_bottom") : nullptr)
        object->SetLayer(bottom->GetLayer());
    else
        CGameLog::Error("OnObjectFound: the panel has no object panel_bottom");
    object->SetZ(215.0f);

    auto* effector = new CAnimationEffector();
    effector->AttachTo(object);
    const float s = object->GetScale();
    // Two pulses, then a shrink: an object of scale 0.8 goes 0.8, 1.2, 0.8, 1.2, 0.8 by 1.1
    // seconds and reaches 0.24 at the end of the flight.
    const float times[] = {0.0f, 0.3f, 0.6f, 0.9f, kFlightStart, kFlightEnd};
    const float scales[] = {s, 1.5f * s, s, 1.5f * s, s, 0.3f * s};
    for (int i = 0; i < 6; ++i)
        effector->SetKey(PelfroFramework::kKeyScale, times[i], scales[i]);

    const hgeVector p0(object->GetScrX(), object->GetScrY());
    hgeVector p3(0.0f, 0.0f);
    // A failed call gives the default vector, (0, 0).
    if (panel)
        p3 = ScriptHost::Instance().ScriptCall<hgeVector>(panel->GetAssociatedLuaObject(), "GetTaskTextPos",
                                                          task->GetTextSingular());
    HGE* kit = GetEngine() ? GetEngine()->GetKit() : nullptr;
    const float r1 = kit ? kit->Random_Float(-256.0f, 256.0f) : 0.0f;
    const float r2 = kit ? kit->Random_Float(-256.0f, 256.0f) : 0.0f;
    const float r3 = kit ? kit->Random_Float(-256.0f, 256.0f) : 0.0f;
    // The random offsets bend the path, so two finds from the same place can take different
    // routes. From p0 (400, 300) with r3 = 100 and r2 = -50, c1 is (500, 250); for p3 (600, 700)
    // with r1 = -40, c2 is (560, 500). Without a kit the offsets are zero.
    const hgeVector c1(p0.x + r3, p0.y + r2);
    const hgeVector c2(p3.x + r1, p3.y - 200.0f);
    Quarnel::MakePositionKeysBySpline(effector, p0, c1, p3, c2, 20, kFlightEnd - kFlightStart, kFlightStart);
    Play(effector);

    // The callbacks run more than a second later, when a script may have destroyed the object, so
    // they hold a handle and ask it again instead of keeping the pointer.
    const Handle handle(object);
    GetTimer()->Add(
        [handle]() {
            if (CGameObjectBase* flying = handle.Get())
                flying->AddParticleSystem("data/ParticleSystem/ObjectMoveTail.psi", "ZoneHighlightParticle", true);
        },
        kFlightStart, kFoundActionName);
    GetTimer()->Add(
        [this, handle]() {
            if (CGameObjectBase* flying = handle.Get())
                OnObjectReachPanel(flying);
            else
                RemoveInFlight(nullptr);
        },
        kFlightEnd, kArrivalActionName);
    m_inFlight.push_back(handle);

    // Sent while the last object is still flying; OnAllItemsFound waits for the arrival.
    if (!HasTaskObjects())
        CallLevel("OnLastItemFound", name);
}

void CLevelScreen::OnObjectReachPanel(CGameObjectBase* object)
{
    const std::string name = object->GetName();
    CTask* task = FindTask(name);
    if (task) {
        task->OnFindAnimationFinished(name);
        // The script is given a copy of the task, so it holds nothing that points into m_tasks.
        if (CScriptedGameScreen* panel = GetPanel())
            ScriptHost::Instance().ScriptCall<void>(panel->GetAssociatedLuaObject(), "UpdateTaskCaption", CTask(*task));
    } else {
        CGameLog::Error("OnObjectReachPanel: no task holds the object {}", {name});
    }

    auto* fade = new CAnimationEffector();
    fade->AttachTo(object);
    fade->SetDestroysOnEnd(true);
    fade->SetKey(PelfroFramework::kKeyOpacity, 0.0f, object->GetOpacity());
    fade->SetKey(PelfroFramework::kKeyOpacity, 0.3f, 0.0f);
    Play(fade);

    // Taken off the list before the level is told, so the check below counts only the other
    // flights. Attached to the play field again, the fading object stops and goes with it.
    RemoveInFlight(object);
    if (CPlayField* field = GetPlayField())
        object->AttachTo(field);
    CallLevel("OnObjectReachPanel", object);
    // With two objects still flying after the last find, the first arrival leaves one live flight
    // and sends nothing; the second sends OnAllItemsFound.
    if (!HasTaskObjects() && LiveInFlight().empty())
        CallLevel("OnAllItemsFound");
}

void CLevelScreen::CallLevelRaising(const std::string& method)
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // Both ways out return to this height, so the caller's Lua stack is left as it was.
    const int top = lua_gettop(L);
    // The host's handler reports the error where it happens, as for every other call.
    lua_pushcfunction(L, OnLuaPcallError);
    lua_pushcfunction(L, CallOwnMethod);
    // A missing level object is indexed as nil: Lua's own error.
    if (m_levelObject.is_valid() && m_levelObject.interpreter() == L)
        m_levelObject.push(L);
    else
        lua_pushnil(L);
    // The string outlives the protected call, so its address is enough. Making a Lua string here
    // could raise an error outside the protection.
    lua_pushlightuserdata(L, const_cast<std::string*>(&method));
    // Above top the stack holds the handler at top + 1, the function, self and the name's address:
    // two arguments, no results.
    const int status = ScriptHost::CallUnderLimit(L, 2, 0, top + 1);
    if (status == LUA_OK) {
        lua_settop(L, top);
        return;
    }
    // A finaliser's error does not pass the handler: it is reported here.
    ScriptHost::ReportFailedCall(L, status, true);
    // A Lua error can be a value of another type, so the type is tested first. The text is copied
    // before the stack is cut.
    const int type = lua_type(L, -1);
    const std::string text = type == LUA_TSTRING || type == LUA_TNUMBER ? ScriptHost::ErrorText(L, -1)
                                                                        : "error in " + method + " (not a text)";
    lua_settop(L, top);
    throw std::runtime_error(text);
}

CLevelScreen* LoadLevel(const std::string& className, const std::string& scriptFile)
{
    auto* screen = new CLevelScreen(className, scriptFile);
    // The screen becomes current before OnLoaded, so code run from there already finds this level
    // in the game manager. An error thrown by OnLoaded leaves it current.
    if (CGameManager* manager = CGameManager::Instance())
        manager->SetCurrentScreen(screen);
    screen->CallLevelRaising("OnLoaded");
    return screen;
}
