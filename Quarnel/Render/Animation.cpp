#include "Quarnel/Render/Animation.h"

#include "Kit/HelperKit.h"

namespace Quarnel {

CAnimation::CAnimation(const CTextureHandle& texture, int frames, float fps, float x, float y, float w, float h)
    : hgeAnimation(texture.Get(), frames, fps, x, y, w, h), m_texture(texture)
{
}

CAnimation* CAnimation::WholeImage(const CTextureHandle& texture)
{
    HTEXTURE tex = texture.Get();
    HGE* kit = HelperKit::Acquire();
    // The image size, not a padded surface's; texture 0 gives size 0.
    float w = tex ? float(kit->Texture_GetWidth(tex, true)) : 0.0f;
    float h = tex ? float(kit->Texture_GetHeight(tex, true)) : 0.0f;
    kit->Release();
    CAnimation* animation = new CAnimation(texture, 1, 0.0f, 0.0f, 0.0f, w, h); // owned by the caller
    // A 64 by 32 image gets its hot spot at (32, 16), so the sprite is placed and turned about its
    // middle; a missing texture gives (0, 0).
    animation->SetHotSpot(w / 2, h / 2);
    return animation;
}

CAnimation* CAnimation::CreateByTextureName(CResourceManager& manager, const std::string& name)
{
    return WholeImage(manager.GetTexture(name, false));
}

CAnimation* CAnimation::CloneOnTexture(const CAnimation& source)
{
    return WholeImage(source.m_texture);
}

CPointer<CAnimation> CAnimation::ShareOrCopy(CAnimation& animation)
{
    // Taking a CPointer on an animation another holder owns alone would delete it twice.
    if (animation.GetRefCount() > 0)
        return CPointer<CAnimation>(&animation);
    return CPointer<CAnimation>(new CAnimation(animation));
}

} // namespace Quarnel
