#pragma once
// Where sprite and animation entities get textures by file name and animations by resource
// name. The default source asks the engine's kit resource manager when the engine has one,
// else loads textures through the kit itself (each name once per kit) and knows no
// animations. The texture and font cache of the engine replaces it through
// SetSceneResources when it exists. Main thread only.

#include "Kit/HGE.h"

#include <string>

class hgeAnimation;

namespace Quarnel {

class ISceneResources
{
public:
    virtual ~ISceneResources() = default;
    // 0 when the texture cannot be loaded.
    virtual HTEXTURE GetTexture(const std::string& name) = 0;
    // Owned by the source; null when there is no such animation.
    virtual hgeAnimation* GetAnimation(const std::string& name) = 0;
};

ISceneResources& GetSceneResources();
// Not owned; null restores the default source.
void SetSceneResources(ISceneResources* resources);

} // namespace Quarnel
