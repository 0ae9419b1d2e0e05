#pragma once
// The kit's animated sprite holding a texture handle from the resource manager, so its
// texture stays loaded for as long as the animation exists (the handle's reference is
// given back when the animation is destroyed). Main thread only, like hgeAnimation.
//
// An animation is owned either by one holder alone (count 0: a control's, an element's) or
// through CPointers (count above 0: the ones scripts hold and the game objects that share
// them); the last CPointer deletes it. A copy starts with count 0.

#include "Kit/hgeAnimation.h"
#include "Quarnel/Core/Pointer.h"
#include "Quarnel/Core/RefCounter.h"
#include "Quarnel/Core/Script/HandleClass.h"
#include "Quarnel/Render/ResourceManager.h"

namespace Quarnel {

class CAnimation : public hgeAnimation, public CRefCounter
{
public:
    // The animation on the handle's texture; an empty handle or texture 0 gives an
    // animation of size 0.
    CAnimation(const CTextureHandle& texture, int frames, float fps, float x, float y, float w, float h);
    CAnimation(const CAnimation&) = default;
    CAnimation& operator=(const CAnimation&) = default;
    virtual ~CAnimation() = default;

    // A copy of the texture handle (the kit's texture itself: hgeSprite::GetTexture).
    CTextureHandle GetTexture() const { return m_texture; }

    // One frame over the texture's whole image with the hot spot at its centre, on a
    // texture the resource manager loads by name (without keep).
    static CAnimation* CreateByTextureName(CResourceManager& manager, const std::string& name);
    // The same on the source's texture handle; frames, rectangle, colour and mode are not
    // copied.
    static CAnimation* CloneOnTexture(const CAnimation& source);
    // The animation itself when it is already held through CPointers, so the new holder
    // shares it; else a copy (sharing the texture handle) for the new holder alone.
    static CPointer<CAnimation> ShareOrCopy(CAnimation& animation);

private:
    static CAnimation* WholeImage(const CTextureHandle& texture);

    CTextureHandle m_texture;
};

} // namespace Quarnel

// Scripts hold animations an entity owns through handles (those they share are counted).
template <> struct Quarnel::ScriptSupport::IsHandleClass<Quarnel::CAnimation> : std::true_type
{
};
