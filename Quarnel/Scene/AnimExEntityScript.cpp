/*
 * Binds the script class AnimEntity and the function CreateAnimationEntity to Lua. Setters that
 * work on the animation fetch it through Animation(), which first requires a live entity; with no
 * animation set, the call then does nothing. The remaining methods act on the entity and make
 * their own live check, through Live or RequireLive.
 */
#include "Quarnel/Scene/AnimExEntityScript.h"

#include "Kit/hgeAnimation.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/AnimExEntity.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Render/ColorString.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAnimExEntity;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

// The animation of a live entity, or null.
hgeAnimation* Animation(CAnimExEntity* self)
{
    // Must come before self is used: the next line already reads a member of the entity.
    RequireLive(self);
    return self->GetAnimation();
}

// For Lua a handle: the entity may change or lose its animation, or go.
luabind::object GetAnimation(CAnimExEntity* self, lua_State* L)
{
    // The lambda reads the pointer from the entity when called; a captured hgeAnimation pointer
    // would be out of date after SetAnimRef.
    return Quarnel::ScriptSupport::OwnedByEntity<hgeAnimation>(
        L, self, [](CAnimExEntity* entity) { return entity->GetAnimation(); });
}

// Changes the animation object itself. After SetAnimRef that is the resource manager's object, not
// a copy.
void SetHotSpot(CAnimExEntity* self, float x, float y)
{
    if (hgeAnimation* anim = Animation(self))
        anim->SetHotSpot(x, y);
}

void Play(CAnimExEntity* self)
{
    if (hgeAnimation* anim = Animation(self))
        anim->Play();
}

// The frame number is passed on unchecked.
void SetFrame(CAnimExEntity* self, int frame)
{
    if (hgeAnimation* anim = Animation(self))
        anim->SetFrame(frame);
}

void SetFlip(CAnimExEntity* self, bool x, bool y, bool hotSpot)
{
    if (hgeAnimation* anim = Animation(self))
        anim->SetFlip(x, y, hotSpot);
}

void SetColor(CAnimExEntity* self, const std::string& text)
{
    RequireLive(self);
    // Goes through the entity because its draw colour must change with the vertices: Render draws
    // with that colour.
    self->SetColor(Quarnel::ColorFromString(text));
}

void SetBlendMode(CAnimExEntity* self, int blend)
{
    if (hgeAnimation* anim = Animation(self))
        anim->SetBlendMode(blend);
}

// The kit's SetMode also rewinds: frame 0 forward, or the last frame with the reverse bit.
void SetMode(CAnimExEntity* self, int mode)
{
    // Because of the rewind, a script that wants a certain frame has to call SetFrame after
    // SetMode.
    if (hgeAnimation* anim = Animation(self))
        anim->SetMode(mode);
}

} // namespace

bool RegisterAnimExEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // luabind needs CEntity registered before this class names it as a base. SetXY and SetPosXY
    // share one function, as do SetZ and SetPosZ.
    module(L)[class_<CAnimExEntity, CEntity>("AnimEntity")
                  .def(constructor<>())
                  .def("SetAnimRef", &Live<&CAnimExEntity::SetAnimRef>::Call)
                  .def("SetHotSpot", &SetHotSpot)
                  .def("Play", &Play)
                  .def("SetFrame", &SetFrame)
                  .def("SetFlip", &SetFlip)
                  .def("SetXY", &Live<&CEntity::SetXY>::Call)
                  .def("SetPosXY", &Live<&CEntity::SetXY>::Call)
                  .def("SetScaleXY", &Live<&CAnimExEntity::SetScaleXY>::Call)
                  .def("SetZ", &Live<&CEntity::SetZ>::Call)
                  .def("SetPosZ", &Live<&CEntity::SetZ>::Call)
                  .def("SetColor", &SetColor)
                  .def("SetBlendMode", &SetBlendMode)
                  .def("SetMode", &SetMode)
                  .def("GetAnimation", &GetAnimation),
              def("CreateAnimationEntity", &Quarnel::ScriptSupport::CreateRegistered<CAnimExEntity>)];
    return true;
}
