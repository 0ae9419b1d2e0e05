/*
 * Ties the kit's window, input and frame calls to the tree of scene elements and keeps the window,
 * cursor and focus state that goes with them. Init reads the desktop size, starts the kit, puts a
 * render context in place and then starts the preloader; Run enters the run loop, which calls back
 * into RunLoopFrame for each frame. Update and Render walk copies of the child list, while input
 * events go either to a running drag or to the hovered element and its responder chain. The
 * full-screen rule is a shared flag: ForceFullScreenIfNeeded sets it, and AllowWindowToggle and
 * SetFullScreen obey it.
 */
#include "Quarnel/Core/Application.h"

#include "Kit/KeyCodes.h"
#include "Platform/DesktopIntegration.h"
#include "Platform/HeapRetention.h"
#include "Platform/MessageService.h"
#include "Platform/PathResolver.h"
#include "Quarnel/Core/CursorSprite.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/InputEvent.h"
#include "Quarnel/Core/KeyboardOwner.h"
#include "Quarnel/Core/RenderContext.h"
#include "Quarnel/Core/Script/HtmlText.h"

#include <SDL.h>

#include <fstream>
#include <list>

namespace Quarnel {

namespace {

// Null when there is no engine or the engine is of another type, so callers must check. The toggle
// callbacks are plain functions without an object and reach the application through here.
CApplication* CurrentApplication()
{
    return dynamic_cast<CApplication*>(PelfroFramework::GetEngine());
}

bool AfterToggleCallback()
{
    if (CApplication* app = CurrentApplication())
        app->FullScreenChanged();
    return false;
}

bool BeforeToggleCallback()
{
    CApplication* app = CurrentApplication();
    // Without an application nobody holds a full-screen rule, so the toggle is let through.
    return app ? app->AllowWindowToggle() : true;
}

// Used when no m_desktopSizeSource is set. ReadDesktopSize first runs before Startup, when SDL
// video may not be up yet, hence the check and the start here.
bool SdlDesktopSize(int& width, int& height)
{
    // Video stays up for the window that follows rather than being set up twice; SDL lets
    // it go when it quits.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // The plain service: the installed one is what tests replace for the scripts' extras.
    return Platform::DesktopIntegration().GetScreenSize(width, height);
}

} // namespace

CApplication::CApplication() : m_runLoop(new CRunLoop())
{
    m_runLoop->SetDelegate(this);
    SetIniFileName("app.ini");
    // Log rows are HTML: a message shows as written.
    Platform::SetMessageLogSink([](const std::string& line) { CGameLog::Warning(EscapeHtml(line)); });
}

CApplication::~CApplication()
{
    // The preloader's worker loads through the kit: it ends before anything else goes.
    GetManagers().StopResourcePreloader();
    // The context is taken out of its current slot before it is deleted, so code that runs during
    // the deletion finds null and not a dying object.
    CRenderContext* context = CRenderContext::Current();
    CRenderContext::SetCurrent(nullptr);
    delete context;
    m_factory.reset();
    m_hoveredElement.Reset();
    m_currentCursor.reset();
    // The loop is reference counted and may outlive this object through another holder; without
    // its delegate cleared it would still call into the destroyed application.
    if (m_runLoop)
        m_runLoop->SetDelegate(nullptr);
    m_runLoop.Reset();
    RemoveAllChildren();
    Platform::SetMessageLogSink({});
}

// A failed read keeps the old numbers but clears m_desktopSizeKnown, so that flag must be tested
// before the size is used. A good read also rearms the warning: a row of failures warns once, and
// a failure after a success warns again.
void CApplication::ReadDesktopSize()
{
    int width = 0, height = 0;
    bool ok = m_desktopSizeSource ? m_desktopSizeSource(width, height) : SdlDesktopSize(width, height);
    if (ok) {
        m_desktopWidth = width;
        m_desktopHeight = height;
    }
    m_desktopSizeKnown = ok;
    if (ok)
        m_desktopWarned = false;
}

// The order matters: the desktop size must be read before ForceFullScreenIfNeeded compares with
// it, and the kit must have started before its states are set. When Startup fails, neither the
// render context nor the preloader has been made.
bool CApplication::Init()
{
    Platform::RetainFreedHeap();
    ReadDesktopSize();
    if (!Startup())
        return false;
    // The new context becomes current before the old one is deleted, so the current pointer never
    // refers to freed memory, even when Init runs again.
    CRenderContext* old = CRenderContext::Current();
    CRenderContext::SetCurrent(new CRenderContext()); // owned as the current context; deleted by the destructor
    delete old;
    ForceFullScreenIfNeeded();
    m_hge->System_SetState(HGE_FPS, HGEFPS_UNLIMITED);
    // Set after the forced switch above, so on the first start that switch runs without these
    // callbacks.
    m_hge->System_SetState(HGE_AFTERTOGGLEFUNC, &AfterToggleCallback);
    m_hge->System_SetState(HGE_BEFORETOGGLEFUNC, &BeforeToggleCallback);
    GetManagers().StartResourcePreloader();
    return true;
}

// One side reaching the desktop is enough. On a 1920x1080 desktop an 800x1080 window is forced,
// since 1080 >= 1080, while 1280x720 is not. The flag is updated even when the game is already
// full screen, because later requests for a window are judged by it.
void CApplication::ForceFullScreenIfNeeded()
{
    if (m_forceGuard)
        return;
    // An unknown desktop must not force full screen on every start. Warned here, after
    // start-up, so the row lands in this run's log.
    if (!m_desktopSizeKnown) {
        if (!m_desktopWarned)
            CGameLog::Warning("The desktop size cannot be read: the window is taken as fitting.");
        m_desktopWarned = true;
        m_fullScreenForced = false;
        return;
    }
    // Greater or equal: a window exactly the desktop's size has no room for its frame.
    m_fullScreenForced =
        m_width >= static_cast<float>(m_desktopWidth) || m_height >= static_cast<float>(m_desktopHeight);
    if (!m_fullScreenForced || !m_hge->System_GetState(HGE_WINDOWED))
        return;
    // FocusGain calls this method too, and showing the message or switching the mode can move the
    // focus. The guard turns such a nested call away, which would otherwise show the message a
    // second time.
    m_forceGuard = true;
    Platform::SMessage message;
    message.caption = LocalizedText("WARNING");
    message.text = LocalizedText("FORCING_FULLSCREEN");
    message.icon = Platform::EMessageIcon::Warning;
    message.owner = m_hge->System_GetState(HGE_HWND);
    Platform::ShowMessage(message);
    // Asked again because the mode may have changed while the message was up.
    if (m_hge->System_GetState(HGE_WINDOWED))
        m_hge->System_SetState(HGE_WINDOWED, false);
    m_forceGuard = false;
}

// HGE_WINDOWED still holds the mode being left. From a window the way to full screen is always
// open; only the way back is refused, with a message, while full screen is forced.
bool CApplication::AllowWindowToggle()
{
    if (m_hge->System_GetState(HGE_WINDOWED) || !m_fullScreenForced)
        return true;
    DisplayMessage(LocalizedText("WARNING"), LocalizedText("CANNOT_SWITCH_WINDOWED"));
    return false;
}

void CApplication::Run()
{
    m_hge->Random_Seed(0);
    m_runLoop->Run();
}

void CApplication::RunLoopFrame(CRunLoop* loop, float)
{
    OnFrame();
    // Tested after the frame, so an exit asked for during OnFrame lets that frame finish first.
    if (IsExit() && loop)
        loop->RequestStop();
}

bool CApplication::IsFullScreen()
{
    return !m_hge->System_GetState(HGE_WINDOWED);
}

// Going full screen is always granted; going windowed only when full screen is not forced. A
// refusal changes nothing, and quiet drops just its message.
void CApplication::SetFullScreen(bool fullScreen, bool quiet)
{
    if (fullScreen == IsFullScreen())
        return;
    if (fullScreen || !m_fullScreenForced) {
        m_hge->System_SetState(HGE_WINDOWED, !fullScreen);
        return;
    }
    if (!quiet)
        DisplayMessage(LocalizedText("WARNING"), LocalizedText("CANNOT_SWITCH_WINDOWED"));
}

void CApplication::DisplayMessage(const std::string& caption, const std::string& text)
{
    Platform::SMessage message;
    message.caption = caption;
    message.text = text;
    message.icon = Platform::EMessageIcon::Warning;
    message.owner = m_hge->System_GetState(HGE_HWND);
    Platform::ShowMessage(message);
}

bool CApplication::Update(float elapsed)
{
    // A copy holding references: an element's update may change the list.
    std::list<CPointer<CElement>> elements(GetChildren().begin(), GetChildren().end());
    for (CPointer<CElement>& element : elements)
        if (!element->IsPaused())
            element->Update(elapsed);

    // Advanced in every cursor mode, so the animation keeps running while the sprite is not drawn.
    if (m_currentCursor)
        AdvanceCursorSprite(m_currentCursor->m_sprite, elapsed);

    if (m_trackMouseOutside)
        TrackMouseOutsideWindow();

    // Alt counts while held, but Enter only on the frame it goes down, so holding both keys
    // toggles once.
    if (CKeyboardOwner::GameMayRead(HGEK_ENTER) && m_hge->Input_GetKeyState(HGEK_ALT) &&
        m_hge->Input_KeyDown(HGEK_ENTER))
        m_hge->ToggleWindowed();
    return false;
}

// Example: in kCursorSprite the pointer leaves, so the sprite mode is saved, the field becomes
// kCursorHidden and Render stops drawing the sprite. When the pointer returns, SetCursorMode gets
// the saved mode, which differs from the hidden one, and applies it in full.
void CApplication::TrackMouseOutsideWindow()
{
    if (m_hge->Input_IsMouseOver()) {
        if (m_mouseOutside) {
            m_mouseOutside = false;
            SetCursorMode(m_savedCursorMode);
        }
        return;
    }
    if (!m_mouseOutside) {
        m_mouseOutside = true;
        m_savedCursorMode = m_cursorMode;
        if (m_savedCursorMode != kCursorHidden) {
            // Written directly and not through SetCursorMode, since this is a temporary state and
            // the saved mode remains the wanted one.
            m_cursorMode = kCursorHidden;
            m_hge->System_SetState(HGE_HIDEMOUSE, true);
            m_hge->System_SetCursor(nullptr);
            RefreshCursor();
        }
    }
    // Outside the window's client area (title bar, border, elsewhere) the arrow shows; the
    // mode field stays hidden, so coming back restores the saved mode.
    if (m_cursorMode != kCursorArrow) {
        m_hge->System_SetState(HGE_HIDEMOUSE, false);
        m_hge->System_SetCursor(ArrowCursor());
        RefreshCursor();
    }
}

bool CApplication::Render()
{
    int stamp = 0;
    if (CRenderContext* context = CRenderContext::Current()) {
        context->AdvanceFrame();
        stamp = context->GetFrame();
    }
    // Sorted before the copy is taken, because the copy's order is the drawing order.
    SortChildrenIfNeeded();
    std::list<CPointer<CElement>> elements(GetChildren().begin(), GetChildren().end());
    for (CPointer<CElement>& element : elements)
        if (element->IsVisible())
            element->Render(stamp);

    // Drawn after the elements so that it lies on top, and not at all while the window is
    // inactive. In kCursorArrowAndSmall it sits beside the arrow: a mouse at (100, 50) puts it at
    // (120, 65).
    if (m_currentCursor && m_windowActive) {
        if (m_cursorMode == kCursorSprite)
            DrawCursorSprite(m_currentCursor->m_sprite, m_mouseX, m_mouseY, 1.0f);
        else if (m_cursorMode == kCursorArrowAndSmall && m_currentCursor->m_smallSprite)
            DrawCursorSprite(m_currentCursor->m_sprite, m_mouseX + 20.0f, m_mouseY + 15.0f, 0.7f);
    }
    return false;
}

void CApplication::SetCursorMode(int32_t mode)
{
    if (mode == m_cursorMode)
        return;
    m_cursorMode = mode;
    switch (mode) {
    case kCursorHidden:
        m_hge->System_SetState(HGE_HIDEMOUSE, true);
        m_hge->System_SetCursor(nullptr);
        break;
    case kCursorSprite:
        m_hge->System_SetState(HGE_HIDEMOUSE, true);
        break;
    case kCursorArrow:
    case kCursorArrowAndSmall:
        m_hge->System_SetState(HGE_HIDEMOUSE, false);
        m_hge->System_SetCursor(ArrowCursor());
        break;
    case kCursorSystem:
        m_hge->System_SetState(HGE_HIDEMOUSE, false);
        // Falls back to the arrow when there is no current cursor or it has no system cursor of
        // its own.
        m_hge->System_SetCursor(m_currentCursor && m_currentCursor->m_cursor ? m_currentCursor->m_cursor
                                                                             : ArrowCursor());
        break;
    // An unknown mode is stored but leaves the kit's cursor states as they were.
    default:
        break;
    }
    RefreshCursor();
}

// The system cursor shows only in kCursorSystem; other modes get the arrow, and whether the mouse
// is hidden is left alone. A cursor set while the pointer is outside the window is picked up when
// SetCursorMode restores the system mode.
void CApplication::SetCurrentCursor(const std::shared_ptr<CCursor>& cursor)
{
    if (cursor == m_currentCursor)
        return;
    m_currentCursor = cursor;
    if (cursor && cursor->m_cursor && m_cursorMode == kCursorSystem)
        m_hge->System_SetCursor(cursor->m_cursor);
    else
        m_hge->System_SetCursor(ArrowCursor());
    RefreshCursor();
}

// The managers are tested because focus can change while they do not exist. FocusGain undoes both
// steps.
bool CApplication::FocusLost()
{
    m_windowActive = false;
    if (m_entityManager)
        GetManagers().StopMovies(m_entityManager);
    if (m_audioManager)
        GetManagers().PauseMusic(m_audioManager);
    return false;
}

bool CApplication::FocusGain()
{
    m_windowActive = true;
    // The desktop may have changed while another program had the focus, so the size is read anew
    // before the full-screen rule is applied.
    ReadDesktopSize();
    ForceFullScreenIfNeeded();
    // Resumes with the end callback the piece holds, so a chain of pieces goes on.
    if (m_audioManager)
        GetManagers().ResumeMusic(m_audioManager);
    if (m_entityManager)
        GetManagers().GoMovies(m_entityManager);
    return false;
}

void CApplication::Minimize()
{
    if (HWND window = m_hge->System_GetState(HGE_HWND))
        SDL_MinimizeWindow(window);
}

void CApplication::OpenUrlFromFile(const std::string& path)
{
    std::ifstream in(ResolvePath(path));
    if (!in)
        return;
    // Reading stops at the first white space after the address, so further words or lines in the
    // file are ignored. A file that cannot be opened ends the call without a log row.
    std::string url;
    in >> url;
    if (!Platform::IsWebAddress(url)) {
        // The file's text is outside input: it goes into the HTML row escaped.
        CGameLog::Error("Refused to open \"" + EscapeHtml(url) + "\" from " + EscapeHtml(path) +
                        ": not an http:// or https:// address.");
        return;
    }
    if (!OpenUrl(url))
        CGameLog::Error("Could not open " + EscapeHtml(url) + ": " + EscapeHtml(SDL_GetError()));
}

bool CApplication::OpenUrl(const std::string& url)
{
    return Platform::GetDesktopIntegration().OpenUrl(url);
}

std::string CApplication::LocalizedText(const std::string& key)
{
    return GetManagers().LocalizedText(key);
}

HCURSOR CApplication::ArrowCursor()
{
    // SDL's default cursor is the arrow and SDL owns it, so it stays valid while video runs.
    return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetDefaultCursor() : nullptr;
}

void CApplication::RefreshCursor()
{
    // SDL redraws the cursor when asked to set no cursor.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetCursor(nullptr);
}

namespace {

// Children before their parent, the last child first; a hit-test-disabled element still
// lets its children be found.
template <typename Root> CElement* HitTestChildren(Root& root, float x, float y)
{
    root.SortChildrenIfNeeded();
    const typename Root::ChildList children = root.GetChildren(); // a handler may change the list
    // Render draws in list order, so going backwards meets the topmost element first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CElement* child = it->Get();
        if (CElement* inner = HitTestChildren(*child, x, y))
            return inner;
        if (!child->IsHitTestDisabled() && child->HitTest(x, y))
            return child;
    }
    return nullptr;
}

} // namespace

CElement* CApplication::HitTestElements(float x, float y)
{
    return HitTestChildren<CTreeRoot<CElement>>(*this, x, y);
}

Point CApplication::KitMousePosition() const
{
    Point at;
    if (m_hge)
        m_hge->Input_GetMousePos(&at.x, &at.y);
    return at;
}

// During a drag every event ends here: nothing reaches the elements, and the hovered element stays
// as it was until the first move after the drag.
void CApplication::HandleInputEvent(CRunLoop*, CInputEvent* event)
{
    if (!event)
        return;
    const int type = event->GetType();
    if (m_dragging) {
        // The button state is checked besides the event type, so a release that never arrived as
        // an event still ends the drag at the next event of any kind.
        if ((m_hge && !m_hge->Input_GetKeyState(HGEK_LBUTTON)) || type == CInputEvent::kLeftButtonUp)
            EndDrag();
        else if (type == CInputEvent::kMouseMove && m_dragMoveCallback)
            CPointer<DragCallback>(m_dragMoveCallback)->Invoke(KitMousePosition());
        return;
    }
    if (type == CInputEvent::kMouseMove) {
        CPointer<CElement> hit(HitTestElements(event->GetX(), event->GetY()));
        if (hit.Get() == m_hoveredElement.Get())
            return;
        CPointer<CElement> old = m_hoveredElement;
        if (old)
            old->MouseExit(event);
        // MouseExit still sees the old element as hovered and MouseEnter already sees the new one.
        // Both are held by references here, so a handler may remove them from the tree.
        m_hoveredElement = hit;
        if (hit)
            hit->MouseEnter(event);
        return;
    }
    // Button and wheel events share one path: the switch picks the method, and the loop below
    // offers it along the chain until a responder returns true. The target is the element found by
    // the last move; no new hit test is made.
    bool (CResponder::*handler)(CInputEvent*) = nullptr;
    switch (type) {
    case CInputEvent::kLeftButtonDown: handler = &CResponder::LeftButtonDown; break;
    case CInputEvent::kLeftButtonUp: handler = &CResponder::LeftButtonUp; break;
    case CInputEvent::kRightButtonDown: handler = &CResponder::RightButtonDown; break;
    case CInputEvent::kRightButtonUp: handler = &CResponder::RightButtonUp; break;
    case CInputEvent::kMouseWheel: handler = &CResponder::MouseWheel; break;
    default: return;
    }
    // The hovered element is held while its chain runs.
    CPointer<CElement> hovered = m_hoveredElement;
    // With nothing hovered the application itself starts the chain.
    CResponder* responder = hovered ? static_cast<CResponder*>(hovered.Get()) : static_cast<CResponder*>(this);
    for (; responder; responder = responder->GetNextResponder())
        if ((responder->*handler)(event))
            return;
}

void CApplication::BeginDrag(DragCallback* moveCallback, DragCallback* endCallback)
{
    CPointer<DragCallback> move(moveCallback), end(endCallback); // released here when refused
    if (m_dragging)
        return;
    // The drag is fully recorded before the first call, so the callback finds it running. That
    // call reports the starting position without waiting for a mouse move.
    m_dragging = true;
    m_dragMoveCallback = move;
    m_dragEndCallback = end;
    if (move)
        move->Invoke(KitMousePosition());
}

void CApplication::EndDrag()
{
    // Held while it runs: the callback may begin the next drag.
    CPointer<DragCallback> end = m_dragEndCallback;
    // Cleared before the callback runs: a BeginDrag inside it would otherwise be refused, or its
    // new callbacks would be wiped out afterwards.
    m_dragging = false;
    m_dragMoveCallback.Reset();
    m_dragEndCallback.Reset();
    if (end)
        end->Invoke(KitMousePosition());
}

bool CApplication::GetDontSuspend() const
{
    return m_hge && m_hge->System_GetStateBool(HGE_DONTSUSPEND);
}

// Nothing is remembered here: without the kit the request is dropped and the getter answers false.
void CApplication::SetDontSuspend(bool dontSuspend)
{
    if (m_hge)
        m_hge->System_SetStateBool(HGE_DONTSUSPEND, dontSuspend);
}

} // namespace Quarnel
