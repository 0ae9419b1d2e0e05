#include "Quarnel/GUI/ScreenEx.h"

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/ScreenExDelegate.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Scene/AnimExEntity.h"
#include "Quarnel/Scene/EntityManager.h"

namespace Quarnel {

namespace {

void Register(PelfroFramework::CEntity* entity)
{
    if (CEntityManager* manager = entity->GetEntityManager())
        manager->AddEntity(entity);
}

} // namespace

CScreenEx::CScreenEx(const std::string& name) : CScreenEntity(name)
{
    Register(this); // the entity manager owns every screen
}

CScreenEx::~CScreenEx()
{
    // The delegate's callbacks may hand this screen to scripts, which must find it gone
    // rather than use a screen whose derived parts no longer exist.
    EndScriptLife();
    if (!m_finished) {
        m_finished = true;
        CScreenEx::OnFinishHook();
        if (m_delegate)
            m_delegate->ScreenDidFinish(this);
    }
    if (m_delegate)
        m_delegate->ScreenDidDestroy(this);
    for (const SMadeAnimation& made : m_animations) {
        // An entity still showing the animation (one detached from the screen and kept)
        // lets go of it before it goes.
        if (PelfroFramework::CEntity::IsLive(made.entity, made.entitySerial) &&
            made.entity->GetAnimation() == made.animation)
            made.entity->SetAnimationRef(nullptr);
        delete made.animation; // gives back its texture handle
    }
}

void CScreenEx::Update(float elapsed)
{
    CScreenEntity::Update(elapsed);
    if (!m_timer.IsPaused())
        m_timer.Update(elapsed);
}

void CScreenEx::Show()
{
    OnShowHook();
    ScreenShow();
}

void CScreenEx::ScreenDestroy()
{
    StartDestroyFade();
    StopChildren();
    Finish();
    StopChildren();
}

void CScreenEx::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    OnFinishHook();
    if (m_delegate)
        m_delegate->ScreenDidFinish(this);
}

void CScreenEx::ButtonMouseEnter(const std::string& name)
{
    ScriptHost::Instance().ScriptCall<void>("ScreenButtonMouseEnter", name);
}

void CScreenEx::ButtonMouseLeave(const std::string& name)
{
    ScriptHost::Instance().ScriptCall<void>("ScreenButtonMouseLeave", name);
}

CAnimExEntity* CScreenEx::CreateAnimation(const std::string& textureName)
{
    CAnimation* animation = CAnimation::CreateByTextureName(*CResourceManager::Instance(), textureName);
    auto* entity = new CAnimExEntity(); // owned by the entity manager
    Register(entity);
    entity->SetAnimationRef(animation);
    entity->AttachTo(this);
    m_animations.push_back({animation, entity, entity->GetSerial()});
    return entity;
}

CAnimExEntity* CScreenEx::CreateAnimationByRef(const std::string& resourceName)
{
    auto* entity = new CAnimExEntity(); // owned by the entity manager
    Register(entity);
    entity->SetAnimRef(resourceName);
    if (hgeAnimation* resource = entity->GetAnimation())
        entity->SetAnimationCopy(*resource);
    entity->AttachTo(this);
    return entity;
}

void CScreenEx::AttachElement(PelfroFramework::CEntity* entity)
{
    if (!entity)
        return;
    Register(entity); // the manager ignores an entity it already has
    entity->AttachTo(this);
}

} // namespace Quarnel
