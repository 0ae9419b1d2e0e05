#include "Quarnel/Scene/SpriteExEntityScript.h"

#include "Kit/hgeRect.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Render/ColorString.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/SpriteExEntity.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CSpriteExEntity;
using Quarnel::ScriptSupport::RequireLive;

void SetSprite(CSpriteExEntity* self, const std::string& texture)
{
    RequireLive(self);
    self->SetSpriteFromTexture(texture);
}

void SetHotSpot(CSpriteExEntity* self, float x, float y)
{
    RequireLive(self);
    if (hgeSprite* sprite = self->GetSprite())
        sprite->SetHotSpot(x, y);
}

// x1, y1 hold the texture position and x2, y2 the size, both ways.
hgeRect GetTextureRect(CSpriteExEntity* self)
{
    RequireLive(self);
    float x = 0, y = 0, w = 0, h = 0;
    if (hgeSprite* sprite = self->GetSprite())
        sprite->GetTextureRect(&x, &y, &w, &h);
    return hgeRect(x, y, w, h);
}

void SetTextureRect(CSpriteExEntity* self, const hgeRect& rect)
{
    RequireLive(self);
    if (hgeSprite* sprite = self->GetSprite())
        sprite->SetTextureRect(rect.x1, rect.y1, rect.x2, rect.y2);
}

// A number is the colour "Sprite" draws with. Numbers arrive as doubles; going through a
// 64-bit integer keeps negative or huge values defined.
void SetColorNumber(CSpriteExEntity* self, double color)
{
    RequireLive(self);
    self->SetRenderColor(static_cast<uint32_t>(static_cast<int64_t>(color)));
}

// A colour string goes into the sprite's vertices and the draw colour only; the render
// colour, which the draw uses, stays.
void SetColorString(CSpriteExEntity* self, const std::string& text)
{
    RequireLive(self);
    hgeSprite* sprite = self->GetSprite();
    if (!sprite)
        return;
    uint32_t color = Quarnel::ColorFromString(text);
    sprite->SetColor(color);
    self->SetDrawColor(color);
}

} // namespace

bool RegisterSpriteExEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<CSpriteExEntity, CEntity>("Sprite")
                  .def(constructor<>())
                  .def("AttachTo", &Quarnel::ScriptSupport::AttachTo<CSpriteExEntity>)
                  .def("SetSprite", &SetSprite)
                  .def("SetHotSpot", &SetHotSpot)
                  .def("GetTextureRect", &GetTextureRect)
                  .def("SetTextureRect", &SetTextureRect)
                  .def("SetColor", &SetColorNumber)
                  .def("SetColor", &SetColorString),
              def("CreateSpriteEntity", &Quarnel::ScriptSupport::CreateRegistered<CSpriteExEntity>)];
    return true;
}
