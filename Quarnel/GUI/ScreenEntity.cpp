#include "Quarnel/GUI/ScreenEntity.h"

namespace Quarnel {

CScreenEntity::CScreenEntity(const std::string& name)
{
    SetName(name);
}

void CScreenEntity::Update(float elapsed)
{
    float v = GetScrOpacity();
    if (m_fadingIn) {
        v += m_fadeSpeed * elapsed;
        SetOpacity(v);
        if (v >= 1.0f)
            m_fadingIn = false;
    }
    if (m_fadingOut) {
        v -= m_fadeSpeed * elapsed;
        SetOpacity(v);
        if (v <= 0.0f) {
            m_fadingOut = false;
            CEntity::Hide(); // the subtree leaves the render list
            if (m_destroyAfterFade)
                Destroy();
            else
                CEntity::Stop();
        }
    }
}

// Only movie entities among the children would be stopped here; the scene has none yet.
void CScreenEntity::Stop()
{
    CEntity::Stop();
}

void CScreenEntity::Go()
{
    CEntity::Go();
}

void CScreenEntity::OnGainFocus()
{
    m_hasFocus = true;
}

void CScreenEntity::OnLostFocus()
{
    m_hasFocus = false;
}

void CScreenEntity::ScreenShow()
{
    m_fadingIn = true;
    m_fadingOut = false;
    CEntity::Show();
    CEntity::Go();
    // By index: a child's Go may attach or detach children.
    for (size_t i = 0; i < GetChildren().size(); ++i)
        GetChildren()[i]->Go();
}

void CScreenEntity::ScreenHide()
{
    m_fadingOut = true;
    m_fadingIn = false;
    StopChildren();
}

void CScreenEntity::StartDestroyFade()
{
    m_destroyAfterFade = true;
    m_fadingOut = true;
    m_fadingIn = false;
}

void CScreenEntity::ScreenDestroy()
{
    StartDestroyFade();
    StopChildren();
}

void CScreenEntity::ButtonPress(const std::string&) {}

void CScreenEntity::StopChildren()
{
    for (size_t i = 0; i < GetChildren().size(); ++i)
        GetChildren()[i]->Stop();
}

} // namespace Quarnel
