/*
 * Draws a button from private copies of three sprites and turns mouse events into look changes,
 * listener reports, Lua calls and the control action. OnMouseOver and OnLeftButton set the hover
 * and pressed flags, and Render chooses the sprite from them. Both public constructors delegate to
 * the private one for the caption, then set the sprites, then call Register, so the manager
 * receives a button that is already complete. A paused button ignores both mouse events, which
 * fixes the order of the steps in Stop and Go.
 */
#include "Quarnel/GUI/ButtonEntity.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeResourceManager.h"
#include "Kit/hgeSprite.h"
#include "Kit/hgeVector.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/TextEntity.h"
#include "Quarnel/Render/PixelHitTest.h"
#include "Quarnel/Scene/EntityManager.h"

#include <algorithm>

namespace Quarnel {

namespace {

CButtonEntity::SpritePtr CopyOf(const hgeSprite* sprite)
{
    // The copy keeps the colour changes made in Render away from the source sprite, which other
    // users may share.
    return sprite ? std::make_shared<hgeSprite>(*sprite) : CButtonEntity::SpritePtr();
}

CButtonEntity::SpritePtr SpriteByName(const std::string& name)
{
    if (name.empty())
        return {};
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    // No engine, no resource manager and an unknown name all end as null here, and so as an unset
    // sprite.
    return CopyOf(resources ? resources->GetSprite(name.c_str()) : nullptr);
}

} // namespace

CButtonEntity::CButtonEntity(const std::string& name, PelfroFramework::CButtonListener* listener)
    : m_listener(listener), m_caption(new CTextEntity()) // the caption is owned by the button
{
    // The caption is never updated, so it takes no part in the mouse routing; left in the
    // registry, its zero-sized rect one z above the button would cover the button's centre
    // point, where a click would then do nothing.
    auto listed = std::find(g_guiControls.begin(), g_guiControls.end(), m_caption);
    // The caption may not be listed, and erasing end() is undefined.
    if (listed != g_guiControls.end())
        g_guiControls.erase(listed);
    SetName(name);
    SetXY(0, 0);
    SetZ(1.0f);
}

CButtonEntity::CButtonEntity(const std::string& up, const std::string& over, const std::string& down,
                             const std::string& name, PelfroFramework::CButtonListener* listener)
    : CButtonEntity(name, listener)
{
    m_up = SpriteByName(up);
    m_over = SpriteByName(over);
    m_down = SpriteByName(down);
    Register();
}

CButtonEntity::CButtonEntity(const hgeSprite* up, const hgeSprite* over, const hgeSprite* down, const std::string& name,
                             PelfroFramework::CButtonListener* listener)
    : CButtonEntity(name, listener)
{
    m_up = CopyOf(up);
    m_over = CopyOf(over);
    m_down = CopyOf(down);
    Register();
}

void CButtonEntity::Register()
{
    m_caption->AttachTo(this);
    m_caption->SetXY(0, 0);
    m_caption->SetZ(1.0f);
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    // Without an engine or an entity manager this step is skipped and no manager owns the button.
    if (CEntityManager* manager = engine ? engine->GetEntityManager() : nullptr)
        manager->AddEntity(this); // the manager owns the button from here
}

CButtonEntity::~CButtonEntity()
{
    // The registration is brought up to date while the caption is still whole; after the delete,
    // the call would touch freed memory.
    m_caption->SetVisible(false);
    m_caption->UpdateRenderRegistration();
    delete m_caption;
    m_caption = nullptr;
}

bool CButtonEntity::IsShown() const
{
    return GetOwnVisible() && !IsDestroyed() && !IsHidden();
}

void CButtonEntity::Update(float)
{
    // Unless m_disableIfHidden is set, a hidden button goes on polling its key and the mouse.
    if (m_disableIfHidden && !IsShown())
        return;
    FireKeyEquivalent();
    UpdateMouse();
}

bool CButtonEntity::HitTest(float x, float y)
{
    if (!IsShown() || GetOpacity() < 0.001f)
        return false;
    hgeSprite* sprite = m_over ? m_over.get() : m_current;
    // Checked first, so the rect-only flag wins when both mode flags are set.
    if (!sprite || m_rectTestOnly)
        return CGUIControl::HitTest(x, y);
    // Either test is enough: a point outside the rect still gets the pixel test, so a sprite
    // larger than its rect can be hit where it is opaque.
    if (m_rectAndTextureTest && CGUIControl::HitTest(x, y))
        return true;
    hgeVector p(x - GetScrX(), y - GetScrY());
    // Undoes the screen transform in reverse: move, turn back, unscale. For a button at (100,50),
    // unrotated with scale 2, the point (120,60) becomes (20,10) and then the sprite point (10,5).
    p.Rotate(-GetScrAngle());
    const float scaleX = GetScrScaleX();
    const float scaleY = GetScrScaleY();
    // A button scaled to nothing covers no point, and the divisions below need a non-zero scale.
    if (scaleX == 0.0f || scaleY == 0.0f)
        return false;
    HGE* hge = HelperKit::Acquire();
    const bool hit = IsSpritePixelOpaque(hge, *sprite, p.x / scaleX, p.y / scaleY);
    hge->Release();
    return hit;
}

void CButtonEntity::OnMouseOver(bool over)
{
    if (IsPaused())
        return;
    // The Lua handler runs on a change only and still sees the old IsMouseOver value; the listener
    // report below is repeated when the same state comes in twice.
    if (over != m_overState) {
        const std::string& handler = over ? m_enterHandler : m_leaveHandler;
        if (!handler.empty())
            ScriptHost::Instance().CallFunction(handler);
    }
    m_overState = over;
    if (m_listener) {
        if (over)
            m_listener->ButtonMouseEnter(GetName());
        else
            m_listener->ButtonMouseLeave(GetName());
    }
    m_caption->OnMouseOver(over);
}

void CButtonEntity::OnLeftButton(bool down)
{
    if (IsPaused())
        return;
    m_pressedLook = down;
    if (down) {
        if (m_listener)
            m_listener->ButtonPressed(GetName());
        return;
    }
    if (m_listener)
        m_listener->ButtonDepressed(GetName());
    // The listener hears of a release in either case and before the action runs; the action also
    // needs both base flags.
    if (m_leftPressed && m_mouseOver)
        FireAction();
}

void CButtonEntity::Stop()
{
    // The leave must come before the pause, since a paused button drops it and would keep its
    // hover look.
    OnMouseOver(false);
    CGUIControl::Stop();
}

void CButtonEntity::Go()
{
    // Resumed first, because OnMouseOver does nothing while the button is paused.
    CGUIControl::Go();
    float x = 0.0f, y = 0.0f;
    HGE* hge = HelperKit::Acquire();
    hge->Input_GetMousePos(&x, &y);
    hge->Release();
    if (HitTest(x, y))
        OnMouseOver(true);
    // A release during the pause was ignored, so the pressed look could otherwise stay on.
    m_pressedLook = false;
}

void CButtonEntity::OnLostFocus() {}

void CButtonEntity::Render()
{
    if (!m_up || !m_over || !m_down)
        return;
    float factor = 1.0f;
    // Pressed or disabled beats hover, and the hover scale applies to the over sprite alone.
    if (m_pressedLook || !m_enabled) {
        m_current = m_down.get();
    } else if (m_overState) {
        m_current = m_over.get();
        factor = m_mouseOverScale;
    } else {
        m_current = m_up.get();
    }
    hgeSprite* sprite = m_current;
    const DWORD saved = sprite->GetColor(0);
    // The sprite's own alpha is scaled by the screen opacity and cut to a whole number: 255 at
    // opacity 0.5 gives 127.
    const DWORD alpha = static_cast<DWORD>(static_cast<float>(saved >> 24) * GetScrOpacity());
    sprite->SetColor((alpha << 24) | (m_enabled ? 0xFFFFFFu : 0xA5A5A5u));
    sprite->RenderEx(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX() * factor, GetScrScaleY() * factor);
    // Without this the next frame would scale the reduced alpha again, at opacity 0.5 going 127,
    // 63, 31.
    sprite->SetColor(saved);
}

void CButtonEntity::SetSpriteUp(const std::string& name)
{
    m_up = SpriteByName(name);
}

void CButtonEntity::SetSpriteOver(const std::string& name)
{
    m_over = SpriteByName(name);
}

void CButtonEntity::SetSpriteDown(const std::string& name)
{
    m_down = SpriteByName(name);
}

void CButtonEntity::SetSpriteUp(const hgeSprite* sprite)
{
    m_up = CopyOf(sprite);
}

void CButtonEntity::SetSpriteOver(const hgeSprite* sprite)
{
    m_over = CopyOf(sprite);
}

void CButtonEntity::SetSpriteDown(const hgeSprite* sprite)
{
    m_down = CopyOf(sprite);
}

void CButtonEntity::SetTitle(const std::string& title)
{
    // The caption holds the only copy of the title, so text set through GetCaption also shows in
    // GetTitle.
    m_caption->SetText(title);
}

std::string CButtonEntity::GetTitle() const
{
    return m_caption->GetText();
}

} // namespace Quarnel
