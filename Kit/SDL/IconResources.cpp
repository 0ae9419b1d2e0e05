/*
 * Turns a resource name into an SDL surface by parsing its numeric id and, for the one known id,
 * copying the built-in pixels into a new surface.
 */
#include "Kit/SDL/IconResources.h"

#include <IconImages.h>
#include <SDL.h>

#include <cstring>

namespace {

constexpr int kGameIconId = 101;

// "#" and a decimal id of a 16-bit resource, as the kit's callers write a numeric id.
int ParseResourceId(const char* name)
{
    // A lone "#" is refused here, since the loop below would otherwise accept it as id 0.
    if (!name || name[0] != '#' || name[1] == '\0')
        return -1;
    int id = 0;
    for (const char* c = name + 1; *c; ++c) {
        if (*c < '0' || *c > '9')
            return -1;
        // For "#101" the id grows 1, 10, 101.
        id = id * 10 + (*c - '0');
        // Checking after each digit keeps id at or below 65535 before the next multiplication, so
        // a long digit string cannot overflow the int.
        if (id > 0xFFFF)
            return -1;
    }
    return id;
}

} // namespace

SDL_Surface* CreateIconSurface(const char* resourceName)
{
    if (ParseResourceId(resourceName) != kGameIconId)
        return nullptr;
    const int size = IconImages::kGameIconSize;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    // Rows are copied one by one because the surface's pitch may be larger than size * 4 bytes,
    // while the source rows are packed.
    for (int y = 0; y < size; ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, IconImages::kGameIcon + y * size,
                    size * sizeof(uint32_t));
    return surface;
}
