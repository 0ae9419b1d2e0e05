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

// Handed over without its ownership: the script, or the object it is given to, decides its
// life. Nothing in the engine frees it, so the handle always finds it.
luabind::object CreateAnimation(const std::string& texture, float x, float y, float w, float h, int frames, float fps,
                                lua_State* L)
{
    Quarnel::CTextureHandle handle = LoadTextureHandle(*Quarnel::CResourceManager::Instance(), texture);
    // The animation keeps the handle, so the texture stays loaded while it lives.
    auto* animation = new Quarnel::CAnimation(handle, frames, fps, x, y, w, h);
    return Quarnel::ScriptSupport::HandleObject<Quarnel::CAnimation>(
        L, [animation]() -> Quarnel::CAnimation* { return animation; });
}

// Null when there is no engine or it has no manager, so callers test the result.
CEntityManager* Manager()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    return engine ? engine->GetEntityManager() : nullptr;
}

void RequireScreen(Quarnel::CScreenEx* screen)
{
    // luabind passes nil as a null pointer and turns this exception into a Lua error.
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
