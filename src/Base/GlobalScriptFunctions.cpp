#include "src/Base/GlobalScriptFunctions.h"

#include "Quarnel/Core/Engine.h"
#include "Quarnel/GUI/ScreenEx.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "src/Base/GameManager/GameScriptFunctions.h"

#include <luabind/luabind.hpp>

#include <stdexcept>

namespace {

// The script holds the animation, and so does each game object it is given to; the last
// holder frees it. It keeps the handle, so the texture stays loaded while it lives.
Quarnel::CPointer<Quarnel::CAnimation> CreateAnimation(const std::string& texture, float x, float y, float w, float h,
                                                       int frames, float fps)
{
    Quarnel::CTextureHandle handle = LoadTextureHandle(*Quarnel::CResourceManager::Instance(), texture);
    return Quarnel::CPointer<Quarnel::CAnimation>(new Quarnel::CAnimation(handle, frames, fps, x, y, w, h));
}

CEntityManager* Manager()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    return engine ? engine->GetEntityManager() : nullptr;
}

void RequireScreen(Quarnel::CScreenEx* screen)
{
    if (!screen)
        throw std::invalid_argument("a screen is needed, not nil");
}

void SetFocusTo(Quarnel::CScreenEx* screen)
{
    RequireScreen(screen);
    if (CEntityManager* manager = Manager())
        manager->SetFocusTo(screen);
}

void ReleaseFocus(Quarnel::CScreenEx* screen)
{
    RequireScreen(screen);
    if (CEntityManager* manager = Manager())
        manager->ReleaseFocus(screen);
}

} // namespace

luabind::scope GlobalScriptFunctions()
{
    using luabind::def;
    return def("CreateAnimation", &CreateAnimation), def("SetFocusTo", &SetFocusTo), def("ReleaseFocus", &ReleaseFocus);
}
