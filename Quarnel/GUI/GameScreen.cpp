/*
 * Keeps a screen's object list and the objects' owner pointers in step: an object is on the list
 * exactly while this code names the screen as its owner. Registration and creation both go through
 * List, and removal goes through UnregisterGameObject, which an object's destructor also calls.
 */
#include "Quarnel/GUI/GameScreen.h"

#include "Quarnel/Core/Application.h"
#include "Quarnel/GUI/GameObjectBase.h"

#include <algorithm>

namespace Quarnel {

CGameScreen::CGameScreen(const std::string& name) : CScreenEx(name)
{
    m_objects.reserve(100);
}

// Clearing the owners matters because the objects outlive the screen, and their destructors would
// otherwise call into a deleted one.
CGameScreen::~CGameScreen()
{
    while (!m_objects.empty())
        UnregisterGameObject(m_objects.back());
}

void CGameScreen::List(CGameObjectBase* object)
{
    // An object listed twice, or by two screens, would keep an entry that its destructor
    // does not clear.
    if (CGameScreen* previous = object->GetOwner())
        if (previous != this)
            previous->UnregisterGameObject(object);
    if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end())
        m_objects.push_back(object);
    object->SetOwner(this);
    object->AttachTo(this);
}

void CGameScreen::RegisterGameObject(CGameObjectBase* object)
{
    if (object)
        List(object);
}

void CGameScreen::UnregisterGameObject(CGameObjectBase* object)
{
    // The search compares addresses only; the object is not touched unless it is listed.
    auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    m_objects.erase(found);
    object->SetOwner(nullptr);
}

CGameObjectBase* CGameScreen::GetObject(const std::string& name) const
{
    for (CGameObjectBase* object : m_objects)
        if (object->GetName() == name)
            return object;
    return nullptr;
}

CGameObjectBase* CGameScreen::CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                           float angleDegrees, float scaleX, float scaleY)
{
    // For example, 90 degrees becomes about 1.5708, as the object's constructor takes radians.
    const float radians = angleDegrees * 3.1415927f / 180.0f;
    auto* application = dynamic_cast<CApplication*>(GetEngine());
    std::shared_ptr<CFactoryBase> factory = application ? application->GetFactory() : nullptr;
    // Both forms register the object with the entity manager as they are constructed.
    CGameObjectBase* object = factory ? factory->Create(name, animation, x, y, z, radians, scaleX, scaleY)
                                      : new CGameObjectBase(name, animation, x, y, z, radians, scaleX, scaleY);
    // A factory may return null; then nothing is listed and the caller gets null.
    if (object)
        List(object);
    return object;
}

void CGameScreen::RemoveObject(const std::string& name)
{
    // Names may repeat, so only the first match is removed, and an unknown name does nothing.
    if (CGameObjectBase* object = GetObject(name)) {
        UnregisterGameObject(object);
        object->Detach();
    }
}

void CGameScreen::DeleteObject(const std::string& name)
{
    if (CGameObjectBase* object = GetObject(name)) {
        // Unlisting comes before Destroy, so the screen holds no pointer to an object on its way
        // out.
        UnregisterGameObject(object);
        object->Detach();
        object->Destroy();
    }
}

} // namespace Quarnel
