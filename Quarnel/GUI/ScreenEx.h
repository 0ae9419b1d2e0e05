#pragma once
// A screen: the fading screen entity with a timer for delayed work (run only while the
// screen itself is updated), the animations it created, a delegate that hears when it
// finishes (once, whichever of Finish, ScreenDestroy and deletion comes first) and when it
// is deleted, and the listener side for its buttons and list boxes.
//
// The constructor registers the screen with the entity manager, which owns it. The screen
// owns its timer and the animations CreateAnimation made (freed with it, after every
// entity still showing one has let go); not its delegate. Main thread only.

#include "Quarnel/Core/Timer/Timer.h"
#include "Quarnel/GUI/ButtonListener.h"
#include "Quarnel/GUI/ListboxListener.h"
#include "Quarnel/GUI/ScreenEntity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarnel {

class CAnimation;
class CAnimExEntity;
class CScreenExDelegate;

class CScreenEx : public CScreenEntity,
                  public PelfroFramework::CButtonListener,
                  public PelfroFramework::CListboxListener
{
public:
    explicit CScreenEx(const std::string& name);
    ~CScreenEx() override;

    // The fade, then the timer unless it is paused.
    void Update(float elapsed) override;
    // OnShowHook, then ScreenShow.
    void Show() override;
    // The destroy fade, then the finish (delegate told), then every child stopped again
    // (those attached by the finish callbacks too).
    void ScreenDestroy() override;

    // Call the Lua functions "ScreenButtonMouseEnter" and "ScreenButtonMouseLeave" with the
    // button's name.
    void ButtonMouseEnter(const std::string& name) override;
    void ButtonMouseLeave(const std::string& name) override;

    virtual void OnShowHook() {}
    virtual void OnFinishHook() {}

    // Once: OnFinishHook, then the delegate's ScreenDidFinish.
    void Finish();
    bool IsFinished() const { return m_finished; }
    Timer* GetTimer() { return &m_timer; }
    // A registered animation entity, attached to the screen, showing a one-frame animation
    // over the whole texture with its hot spot at the centre (the screen keeps it).
    CAnimExEntity* CreateAnimation(const std::string& textureName);
    // The same with an owned copy of the kit's animation resource of that name (none when
    // there is no such resource).
    CAnimExEntity* CreateAnimationByRef(const std::string& resourceName);
    // Registers the entity with the entity manager (an entity already registered stays
    // registered once), then attaches it to the screen.
    void AttachElement(PelfroFramework::CEntity* entity);

    CScreenExDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(CScreenExDelegate* delegate) { m_delegate = delegate; }

private:
    struct SMadeAnimation
    {
        CAnimation* animation; // owned
        CAnimExEntity* entity; // the entity made to show it, not owned
        uint64_t entitySerial;
    };

    void TellFinished();

    bool m_finished = false;
    Timer m_timer;
    std::vector<SMadeAnimation> m_animations;
    CScreenExDelegate* m_delegate = nullptr;
};

} // namespace Quarnel
