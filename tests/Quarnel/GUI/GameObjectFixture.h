#pragma once
// The GUI fixture with animations on textures whose texels the test paints.

#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ResourceManager.h"

#include "GUIFixture.h"

#include <functional>
#include <string>

class GameObjectTest : public GUITest
{
protected:
    // One frame over a w x h texture with its hot spot at the centre; texel (x, y) gets
    // paint(x, y). Each name makes its own texture.
    Quarnel::CAnimation* MakeAnimation(const std::string& name, int w, int h,
                                       const std::function<DWORD(int, int)>& paint)
    {
        AddTexture(name, w, h);
        Quarnel::CAnimation* animation =
            Quarnel::CAnimation::CreateByTextureName(*Quarnel::CResourceManager::Instance(), name);
        HTEXTURE texture = animation->hgeSprite::GetTexture();
        std::vector<DWORD>& texels = m_guiKit.texels[texture];
        texels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                texels[size_t(y) * size_t(w) + size_t(x)] = paint(x, y);
        return animation;
    }
    Quarnel::CAnimation* Opaque(const std::string& name, int w, int h)
    {
        return MakeAnimation(name, w, h, [](int, int) { return DWORD(0xFFFFFFFF); });
    }
};
