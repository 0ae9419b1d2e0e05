#pragma once
// The texture loader behind the resource manager's cache. A name may leave out its
// extension (the loader probes the image extensions), a colour JPEG "stem.rgb.jpg" takes its
// alpha from the red channel of "stem.alpha.jpg", and a name that leads to no file is
// reported in the game log with its parts and a listing of its folder. No state of its own:
// any thread that may load kit textures (the resource manager calls it outside its lock).

#include "Kit/HGE.h"

#include <string>

namespace Quarnel {

// The kit texture of the name (0 when none could be made). maskName empty selects the
// default mask path beside the colour image.
HTEXTURE TextureLoad(HGE* hge, const std::string& name, const std::string& maskName);

// Tries folder/stem.<ext> for "png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"
// in this order; the last existing one wins. False when none exists.
bool FindTextureFile(const std::string& stem, const std::string& folder, std::string* path, std::string* ext);

// The mask's red channel, sampled nearest-texel over the colour texture's size, becomes
// the colour texture's alpha.
void MergeAlphaMask(HGE* hge, HTEXTURE color, HTEXTURE mask);

} // namespace Quarnel
