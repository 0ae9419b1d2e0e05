#include "Quarnel/GUI/ScreenEntity.h"

#include "Quarnel/Audio/MovieEntity.h"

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

// A paused screen is not updated, so its movies would freeze while their soundtracks
// played on: the movie children stop and go with it. Other children keep their own state.
void CScreenEntity::Stop()
{
    CEntity::Stop();
    StopOrGoMovies(true);
}

void CScreenEntity::Go()
{
    CEntity::Go();
    StopOrGoMovies(false);
}

void CScreenEntity::StopOrGoMovies(bool stop)
{
    for (size_t i = 0; i < GetChildren().size(); ++i) {
        if (auto* movie = dynamic_cast<PelfroFramework::CMovieEntity*>(GetChildren()[i]))
            stop ? movie->Stop() : movie->Go();
    }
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
