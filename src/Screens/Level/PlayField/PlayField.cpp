/*
 * Turns mouse input into calls on the level's Lua object and keeps the play field's game objects.
 * Each Update drops destroyed objects, finds the one under the mouse, tells the script and then
 * handles the buttons, so a press acts on the object found in the same frame. m_objects holds the
 * objects and m_byName each name's position in it, so a change to one must be matched in the
 * other. The pointers do not keep the objects alive. A found object is passed to the level screen
 * and then leaves the field.
 */
#include "src/Screens/Level/PlayField/PlayField.h"

#include "Kit/HGE.h"
#include "Kit/KeyCodes.h"
#include "Quarnel/Audio/AudioManager.h"
#include "Quarnel/Audio/MovieEntity.h"
#include "Quarnel/Audio/SoundEntity.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/Script/ConsoleSink.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/StringUtils.h"
#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Render/RenderClipper.h"
#include "Quarnel/Scene/EntityManager.h"
#include "src/Base/GameManager/GameManager.h"
#include "src/Screens/Level/LevelScreen.h"
#include "src/Screens/Level/ScriptedGameScreen.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <sstream>
#include <stdexcept>

using PelfroFramework::CEntity;
using Quarnel::CGameObjectBase;

// When set, each change of the object under the mouse prints a line to the console.
bool CPlayField::s_track = false;

namespace {

HGE* Kit()
{
    return PelfroFramework::GetEngineKit();
}

void TraceUnderMouse(const char* head, const CGameObjectBase* object)
{
    std::ostringstream line;
    line << head << object->GetName() << " z = " << object->GetScrZ();
    ConsoleSink::Instance().ConsolePrint(line.str());
}

// Sound and movie entities below stop and go with the play field: the paused play field
// is not updated, and neither are they, but their sound would play on.
void StopOrGoMedia(CEntity* entity, bool stop)
{
    // Walks the whole tree, since a sound or movie may hang below an object and not directly below
    // the play field.
    for (CEntity* child : entity->GetChildren()) {
        if (auto* sound = dynamic_cast<Quarnel::CSoundEntity*>(child))
            stop ? sound->Stop() : sound->Go();
        else if (auto* movie = dynamic_cast<PelfroFramework::CMovieEntity*>(child))
            stop ? movie->Stop() : movie->Go();
        StopOrGoMedia(child, stop);
    }
}

} // namespace

CPlayField::CPlayField(CLevelScreen* levelScreen)
{
    // Scripts construct play fields too: refused before anything is registered.
    if (!CEntity::IsLiveAddress(levelScreen))
        throw std::invalid_argument("CPlayField needs a live level screen");
    m_levelScreen = Quarnel::ScriptSupport::EntityHandle<CLevelScreen>(levelScreen);
    // The play field is registered before scripts can reach it as play_field. A play field made
    // later replaces that global.
    if (PelfroFramework::CEngine* engine = PelfroFramework::GetEngine())
        if (CEntityManager* manager = engine->GetEntityManager())
            manager->AddEntity(this);
    ScriptHost::Instance().SetGlobal("play_field", this);
}

CPlayField::~CPlayField()
{
    if (CGameManager* manager = CGameManager::Instance())
        manager->SavePlayers();
}

CLevelScreen* CPlayField::Level() const
{
    return m_levelScreen.Get();
}

// Must come before code that reads through m_objects, m_underMouse or m_previousHint; Update and
// Hint start with it. The walk goes from last to first, so an erase does not shift the entries
// still to be checked.
void CPlayField::PruneDeleted()
{
    // A script may destroy an object without asking the play field; the manager then deletes it.
    for (size_t i = m_objects.size(); i-- > 0;)
        if (!CEntity::IsLiveAddress(m_objects[i])) {
            // Only addresses are compared here: the object is gone, and nothing may be read from
            // it.
            if (m_objects[i] == m_underMouse)
                m_underMouse = nullptr;
            if (m_objects[i] == m_previousHint)
                m_previousHint = nullptr;
            m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // Erasing has shifted the later positions, so the index is rebuilt from the objects that are
    // left.
    m_byName.clear();
    for (size_t i = 0; i < m_objects.size(); ++i)
        m_byName[m_objects[i]->GetName()] = i;
}

// The script hears of the cursor's object and of the frame before the buttons are handled. The
// timer comes last, so its callbacks see the results of this frame's input.
void CPlayField::Update(float elapsed)
{
    PruneDeleted();
    UpdateObjectUnderMouse();
    if (CLevelScreen* level = Level()) {
        level->CallLevel("OnUpdateCursorOverObject", m_underMouse);
        level->CallLevel("OnUpdate", elapsed);
    }
    if (HGE* kit = Kit()) {
        // The script gets 1 for the left button and 2 for the right. The press is tested before
        // the release, so a click that begins and ends within one frame gives both in that order.
        if (kit->Input_KeyDown(HGEK_LBUTTON))
            OnMouseButton(1, true);
        if (kit->Input_KeyUp(HGEK_LBUTTON))
            OnMouseButton(1, false);
        if (kit->Input_KeyDown(HGEK_RBUTTON))
            OnMouseButton(2, true);
        if (kit->Input_KeyUp(HGEK_RBUTTON))
            OnMouseButton(2, false);
    }
    if (!m_timer.IsPaused())
        m_timer.Update(elapsed);
}

void CPlayField::Stop()
{
    CEntity::Stop();
    StopOrGoMedia(this, true);
}

void CPlayField::Go()
{
    CEntity::Go();
    StopOrGoMedia(this, false);
}

void CPlayField::UpdateObjectUnderMouse()
{
    CLevelScreen* level = Level();
    if (!level)
        return;
    float x = 0, y = 0;
    if (HGE* kit = Kit())
        kit->Input_GetMousePos(&x, &y);
    // Sent while the members still hold the previous position, so the script gets both the old and
    // the new one.
    level->CallLevel("OnMouseMove", m_lastMouseX, m_lastMouseY, x, y);

    CGameObjectBase* found = nullptr;
    CScriptedGameScreen* panel = level->GetPanel();
    CScriptedGameScreen* inventory = level->GetInventory();
    CGameObjectBase* overInventory = inventory && inventory->IsActive() ? inventory->GetObjectUnderMouse() : nullptr;
    // An object of the active panel under the mouse hides the play field below it.
    if (panel && panel->IsActive() && panel->GetObjectUnderMouse())
        found = nullptr;
    else if (overInventory)
        found = overInventory->GetName() != m_tool && !m_tool.empty() ? FindObjectByPos(x, y) : nullptr;
    else
        found = FindObjectByPos(x, y);

    CGameObjectBase* old = m_underMouse;
    // The script is called only on a change, leave before enter. m_underMouse keeps the old object
    // until both calls have run.
    if (old != found) {
        if (old) {
            level->CallLevel("OnObjectMouseLeave", old);
            if (s_track)
                TraceUnderMouse("OnObjectMouseLeave: ", old);
        }
        if (found) {
            level->CallLevel("OnObjectMouseEnter", found);
            if (s_track)
                TraceUnderMouse("Obj under mouse: ", found);
        }
    }
    m_underMouse = found;
    m_lastMouseX = x;
    m_lastMouseY = y;
}

// A release is reported in every case, with a null object when nothing is under the mouse. A press
// goes one of three ways: over nothing it sends OnToolApply with an empty name, over an object
// with a tool held it sends the tool and the object, and without a tool it sends OnObjectMouseDown
// unless the field is paused.
void CPlayField::OnMouseButton(int button, bool pressed)
{
    CLevelScreen* level = Level();
    if (!level)
        return;
    if (!pressed) {
        level->CallLevel("OnObjectMouseUp", m_underMouse, button);
        return;
    }
    if (!m_underMouse)
        level->CallLevel("OnToolApply", std::string());
    else if (!m_tool.empty())
        level->CallLevel("OnToolApply", m_tool, m_underMouse);
    else if (!IsPaused())
        level->CallLevel("OnObjectMouseDown", m_underMouse, button);
}

// A name already in use gives back the existing object unchanged, without applying the new
// position or scale. Callers must expect null when the level screen is gone or makes no object.
CGameObjectBase* CPlayField::CreateObject(const std::string& name, Quarnel::CAnimation* animation, float x, float y,
                                          float z, float angleDegrees, float scaleX, float scaleY)
{
    auto it = m_byName.find(name);
    if (it != m_byName.end()) {
        // Dropped as the object would drop it: one a script shares stays with the script.
        Quarnel::CPointer<Quarnel::CAnimation> dropped(animation);
        CGameLog::Warning("Trying to create object with dublicating name, \t\t\t\t\treference to existing object "
                          "returned instead - {}",
                          {name});
        return m_objects[it->second];
    }
    CLevelScreen* level = Level();
    if (!level) {
        Quarnel::CPointer<Quarnel::CAnimation> dropped(animation); // as above
        CGameLog::Error("CreateObject: the play field's level screen no longer exists");
        return nullptr;
    }
    CGameObjectBase* object = level->CreateObject(name, animation, x, y, z, angleDegrees, scaleX, scaleY);
    if (!object)
        return nullptr;
    object->AttachTo(this);
    // The count before the push is the new object's position: with three objects present, the name
    // maps to 3.
    m_byName[name] = m_objects.size();
    m_objects.push_back(object);
    return object;
}

// An unknown name throws and does not give null, so a caller that is not sure of the name asks
// HasObject first.
CGameObjectBase* CPlayField::GetObject(const std::string& name) const
{
    auto it = m_byName.find(name);
    if (it == m_byName.end())
        throw std::out_of_range("the play field has no object \"" + name + "\"");
    return m_objects[it->second];
}

// Takes the object out of the play field and the level's register without destroying it. An
// unknown name throws from GetObject before anything is changed.
void CPlayField::RemoveObject(const std::string& name)
{
    CGameObjectBase* object = GetObject(name);
    CLevelScreen* level = Level();
    // m_underMouse is cleared before the script is called, so code run from OnObjectMouseLeave no
    // longer meets the object there.
    if (object == m_underMouse) {
        m_underMouse = nullptr;
        if (level)
            level->CallLevel("OnObjectMouseLeave", object);
    }
    if (object == m_previousHint)
        m_previousHint = nullptr;
    if (level)
        level->UnregisterGameObject(object);
    object->Detach();
    const size_t index = m_byName[name];
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
    m_byName.erase(name);
    // The later objects have moved down one place: with a, b and c at 0, 1 and 2, removing b
    // leaves a at 0 and moves c to 1.
    for (auto& entry : m_byName)
        if (entry.second > index)
            --entry.second;
}

// The pointer is fetched first, because the name no longer leads to the object after RemoveObject.
// Destroy comes last, as RemoveObject still uses the object.
void CPlayField::DeleteObject(const std::string& name)
{
    CGameObjectBase* object = GetObject(name);
    RemoveObject(name);
    object->Destroy();
}

// Asks the inventory's Lua object for the entity that stands for the tool. Callers must expect
// null, as when the level or the inventory is gone.
CEntity* CPlayField::ToolEntity(const std::string& tool) const
{
    CLevelScreen* level = Level();
    CScriptedGameScreen* inventory = level ? level->GetInventory() : nullptr;
    if (!inventory)
        return nullptr;
    return ScriptHost::Instance().ScriptCall<CEntity*>(inventory->GetAssociatedLuaObject(), "GetToolObject", tool);
}

void CPlayField::SetTool(const std::string& tool)
{
    if (!tool.empty()) {
        if (CEntity* entity = ToolEntity(tool)) {
            if (auto* clipper = dynamic_cast<Quarnel::CRenderClipper*>(entity))
                clipper->SetClippingRect(0, 0, 1024, 768);
            entity->SetLayer(entity->GetLayer() + 1);
        }
    } else if (!m_tool.empty()) {
        // Lowering with no tool held would sink an entity nobody raised.
        if (CEntity* entity = ToolEntity(m_tool))
            entity->SetLayer(entity->GetLayer() - 1);
    }
    // Stored before OnSetTool, so a script that asks for the tool during that call gets the new
    // one. Clearing the tool sends no OnSetTool.
    m_tool = tool;
    if (!tool.empty()) {
        if (CEntity* entity = ToolEntity(tool))
            entity->AttachTo(this);
        if (CLevelScreen* level = Level())
            level->CallLevel("OnSetTool", tool);
    }
}

// The script hears of the find and the level screen starts the flight while the object is still in
// the play field; it leaves the field last.
void CPlayField::OnObjectFound(CGameObjectBase* object)
{
    if (CLevelScreen* level = Level()) {
        level->CallLevel("OnObjectMouseLeave", object);
        level->CallLevel("OnObjectFound", object);
        level->OnObjectFound(object);
    }
    // The script calls above may have removed the object or put another under its name, so both
    // are checked. HasObject comes first because GetObject throws. RemoveObject only detaches the
    // object, so its flight can go on.
    if (HasObject(object->GetName()) && GetObject(object->GetName()) == object)
        RemoveObject(object->GetName());
}

void CPlayField::OnToolFound(const std::string& tool, CGameObjectBase* object, CGameObjectBase* object2)
{
    CLevelScreen* level = Level();
    if (!level)
        return;
    // The inventory gets the tool at once, even when the level object does not exist yet and
    // OnToolFound has to wait.
    if (CScriptedGameScreen* inventory = level->GetInventory())
        ScriptHost::Instance().ScriptCall<void>(inventory->GetAssociatedLuaObject(), "AddTool", tool, object, object2);
    if (level->HasLevelObject()) {
        level->CallLevel("OnToolFound", object);
        return;
    }
    // The level object is made after the level script ran: tell it at the next timer step.
    // The timer is the play field's, so this is live when it runs; the level screen may not be.
    Quarnel::ScriptSupport::EntityHandle<CGameObjectBase> handle(object);
    // The delay is zero, but the callback waits for m_timer to be updated, which Update skips
    // while the timer is paused. If the object is destroyed before then, the script gets null.
    m_timer.Add(
        [this, handle]() {
            if (CLevelScreen* screen = Level())
                screen->CallLevel("OnToolFound", handle.Get());
        },
        0.0f,
        "src\\Screens\\Level\\PlayField\\PlayField.cpp(473) : void CPlayField::OnToolFound(const "
        "std::string&, CGameObject*, CGameObject*): ");
}

// The first object's z replaces the starting -1 whatever its value, so objects at -5 and -3 give
// -3. An empty play field gives -1.
float CPlayField::GetMaxObjectZ() const
{
    float z = -1.0f;
    for (const CGameObjectBase* object : m_objects)
        z = m_objects.front() == object ? object->GetScrZ() : std::max(z, object->GetScrZ());
    return z;
}

// Plays a hint for one object and returns whether there was one. Destroyed objects are dropped
// first, because the call may come between two updates.
bool CPlayField::Hint()
{
    PruneDeleted();
    CLevelScreen* level = Level();
    if (!level)
        return false;
    std::vector<CGameObjectBase*> candidates;
    for (CGameObjectBase* object : m_objects) {
        if (level->IsTaskObject(object->GetName()) && object->GetScrOpacity() > 0.0f && object->IsVisible() &&
            !m_ignored.count(object->GetName())) {
            CGameLog::Debug("obj->GetName() = {}", {object->GetName()});
            candidates.push_back(object);
        }
    }
    std::vector<std::string> extra;
    // The script function fills the vector through the pointer. The vector is local, so the
    // pointer is good only during the call.
    ScriptHost::Instance().ScriptCall<void>("GetAdditionalHintObjects", &extra);
    if (!extra.empty()) {
        // The extra objects are a second choice: they are taken out of the candidates and used
        // only when nothing else is left. With task objects a and b and extras b and c, only a
        // remains; with b as the one task object, the choice is between b and c.
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](CGameObjectBase* object) {
                                            return std::find(extra.begin(), extra.end(), object->GetName()) !=
                                                   extra.end();
                                        }),
                         candidates.end());
        if (candidates.empty()) {
            for (const std::string& name : extra) {
                // An extra object needs only to be in the play field; the tests for task, opacity,
                // visibility and m_ignored are not applied to it.
                auto it = m_byName.find(name);
                if (it != m_byName.end())
                    candidates.push_back(m_objects[it->second]);
                else
                    CGameLog::Error("Hint: the play field has no object {}", {name});
            }
        }
    }
    // Ends before the sound and the composition, and leaves m_previousHint as it was.
    if (candidates.empty())
        return false;
    HGE* kit = Kit();
    CGameObjectBase* chosen = candidates.front();
    if (candidates.size() > 1 && kit) {
        // Both bounds are included in the draw. If it hits the previous hint, that candidate is
        // erased and a second draw is made from the rest: with three candidates and the previous
        // one at 1, the second draw is from 0 to 1. There were at least two, so one is left. A
        // sole candidate skips this and may be hinted again.
        size_t pick = static_cast<size_t>(kit->Random_Int(0, static_cast<int>(candidates.size()) - 1));
        if (candidates[pick] == m_previousHint) {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
            pick = static_cast<size_t>(kit->Random_Int(0, static_cast<int>(candidates.size()) - 1));
        }
        // The clamp keeps the index inside the list, which may have become one shorter above.
        chosen = candidates[std::min(pick, candidates.size() - 1)];
    }
    m_previousHint = chosen;
    if (PelfroFramework::CEngine* engine = PelfroFramework::GetEngine())
        if (CAudioManager* audio = engine->GetAudioManager())
            audio->PlaySound("Hint", false);
    // The composition gets the object's screen position with z raised by 50, so an object at z 100
    // has it played at 150.
    ScriptHost::Instance().ScriptCall<void>("PlayHintComposition", chosen->GetScrX(), chosen->GetScrY(),
                                            chosen->GetScrZ() + 50.0f);
    return true;
}
