/*
 * Gives Lua access to the kit's sprites and animations and to the animations that hold a texture
 * handle. Small free functions adapt calls that do not suit a script directly, such as getters
 * that write through pointers and colours passed as text. The factories return counted pointers,
 * so an animation lives as long as a script or a game object holds it. Registration runs from base
 * class to derived, which lets a CAnimation use everything bound for the two classes before it.
 */
#include "Quarnel/Render/AnimationScript.h"

#include "Kit/hgeAnimation.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/StringUtils.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ColorString.h"
#include "Quarnel/Render/ResourceManager.h"

#include <luabind/luabind.hpp>

#include <string>

namespace {

// A bound function pointer carries no default arguments, so a script passes all three flags.
void SetFlip(hgeSprite& sprite, bool flipX, bool flipY, bool flipHotSpot)
{
    sprite.SetFlip(flipX, flipY, flipHotSpot);
}

// Reads corner 0 alone; for a sprite whose corners differ in colour, the other three are not
// reported.
DWORD GetColor(const hgeSprite& sprite)
{
    return sprite.GetColor(0);
}

// Sets all four corners. The "0x" prefix matters: "0x80FF0000" is a half-transparent red, while
// "80FF0000" is read as the decimal number 80, which is 0x00000050 and has alpha 0.
void SetSpriteColor(hgeSprite& sprite, const std::string& colour)
{
    sprite.SetColor(Quarnel::ColorFromString(colour));
}

// Writes corner 0 in the form SetSpriteColor reads, so a script can keep the string and set it
// back later.
std::string GetSpriteColorStr(const hgeSprite& sprite)
{
    return Quarnel::ToHexString(sprite.GetColor(0));
}

// GetHotSpot fills both coordinates through pointers, so each of these two getters fetches the
// pair and returns one number to Lua.
float GetHotX(const hgeSprite& sprite)
{
    float x, y;
    sprite.GetHotSpot(&x, &y);
    return x;
}

float GetHotY(const hgeSprite& sprite)
{
    float x, y;
    sprite.GetHotSpot(&x, &y);
    return y;
}

void SetHotSpot(hgeSprite& sprite, float x, float y)
{
    sprite.SetHotSpot(x, y);
}

void SetBlendMode(hgeSprite& sprite, int blend)
{
    sprite.SetBlendMode(blend);
}

float GetWidth(const hgeSprite& sprite)
{
    return sprite.GetWidth();
}

float GetHeight(const hgeSprite& sprite)
{
    return sprite.GetHeight();
}

// With a new rectangle at x 0 and width 32 while frame 3 is current, the SetFrame call moves the
// shown part to x 96, given a texture wide enough for the frames to lie in one row.
void SetTextureRect(hgeAnimation& animation, float x, float y, float w, float h)
{
    animation.SetTextureRect(x, y, w, h);
    // The new rectangle is the first frame's: show the current frame on it.
    animation.SetFrame(animation.GetFrame());
}

// Held through a CPointer, not adopted: a game object given the animation shares it with
// the script, and neither outlives the other's use of it.
Quarnel::CPointer<Quarnel::CAnimation> CreateAnimationByTextureName(const std::string& name)
{
    // The factory returns a new animation with count 0, and converting it to the returned CPointer
    // takes the first reference. The resource manager must exist by now, as its instance is
    // dereferenced.
    return Quarnel::CAnimation::CreateByTextureName(*Quarnel::CResourceManager::Instance(), name);
}

// Takes only the texture from the source. Cloning a four-frame strip of 256 x 64 gives a single
// frame of 256 x 64 with its hot spot at (128, 32), so a script that wants the frames back must
// set the rectangle and frame count itself.
Quarnel::CPointer<Quarnel::CAnimation> CloneAnimation(const Quarnel::CAnimation& source)
{
    return Quarnel::CAnimation::CloneOnTexture(source);
}

} // namespace

bool RegisterAnimationScriptClasses()
{
    using luabind::class_;
    using luabind::def;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The colour functions are also registered as free functions because "spr" binds no colour
    // setter of its own; through them a script can colour a plain sprite as well as an animation.
    luabind::module(
        L)[class_<hgeSprite>("spr").def("SetFlip", &SetFlip).def("GetColor", &GetColor),
           class_<hgeAnimation, hgeSprite>("Animation")
               .def("Play", &hgeAnimation::Play)
               .def("Stop", &hgeAnimation::Stop)
               .def("Resume", &hgeAnimation::Resume)
               .def("IsPlaying", &hgeAnimation::IsPlaying)
               .def("GetFrame", &hgeAnimation::GetFrame)
               .def("SetFrame", &hgeAnimation::SetFrame)
               .def("GetFrames", &hgeAnimation::GetFrames)
               .def("SetFrames", &hgeAnimation::SetFrames)
               .def("Rewind", &hgeAnimation::Rewind)
               .def("SetMode", &hgeAnimation::SetMode)
               .def("GetMode", &hgeAnimation::GetMode)
               .def("SetHotSpot", &SetHotSpot)
               .def("SetBlendMode", &SetBlendMode)
               .def("GetWidth", &GetWidth)
               .def("GetHeight", &GetHeight)
               .def("GetSpeed", &hgeAnimation::GetSpeed)
               .def("SetSpeed", &hgeAnimation::SetSpeed)
               .def("GetHotX", &GetHotX)
               .def("GetHotY", &GetHotY)
               .def("SetColor", &SetSpriteColor)
               .def("GetColorStr", &GetSpriteColorStr)
               .def("GetColor", &GetColor)
               .def("ChangeTextureRect", &hgeAnimation::ChangeTextureRect)
               .def("SetTextureRect", &SetTextureRect),
           class_<Quarnel::CAnimation, hgeAnimation>("CAnimation"),
           def("CreateAnimationByTextureName", &CreateAnimationByTextureName), def("CloneAnimation", &CloneAnimation),
           def("SetSpriteColor", &SetSpriteColor), def("GetSpriteColorStr", &GetSpriteColorStr)];
    return true;
}
