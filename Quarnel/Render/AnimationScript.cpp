#include "Quarnel/Render/AnimationScript.h"

#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/StringUtils.h"
#include "Quarnel/Render/ColorString.h"

#include <luabind/luabind.hpp>

#include <string>

namespace {

void SetFlip(hgeSprite& sprite, bool flipX, bool flipY, bool flipHotSpot)
{
    sprite.SetFlip(flipX, flipY, flipHotSpot);
}

DWORD GetColor(const hgeSprite& sprite)
{
    return sprite.GetColor(0);
}

void SetSpriteColor(hgeSprite& sprite, const std::string& colour)
{
    sprite.SetColor(Quarnel::ColorFromString(colour));
}

std::string GetSpriteColorStr(const hgeSprite& sprite)
{
    return Quarnel::ToHexString(sprite.GetColor(0));
}

} // namespace

bool RegisterAnimationScriptClasses()
{
    lua_State* L = ScriptHost::Instance().GetLuaState();
    luabind::module(
        L)[luabind::class_<hgeSprite>("spr").def("SetFlip", &SetFlip).def("GetColor", &GetColor),
           luabind::def("SetSpriteColor", &SetSpriteColor), luabind::def("GetSpriteColorStr", &GetSpriteColorStr)];
    return true;
}
