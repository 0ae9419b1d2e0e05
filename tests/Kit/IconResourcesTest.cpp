// The executable's icon resources: which names find the game's icon and what the surface
// holds.
#include "Kit/SDL/IconResources.h"

#include "tools/icon/IconShape.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t PixelAt(SDL_Surface* surface, int x, int y)
{
    return *reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4);
}

TEST(IconResourcesTest, OnlyTheGamesIdFindsItsIcon)
{
    SDL_Surface* icon = CreateIconSurface("#101");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    // Every word as drawn, through the build's header and into the surface's rows.
    const std::vector<uint32_t> drawn = IconShape::Draw();
    int different = 0;
    for (int y = 0; y < icon->h; ++y)
        for (int x = 0; x < icon->w; ++x)
            different += PixelAt(icon, x, y) != drawn[y * IconShape::kSize + x];
    EXPECT_EQ(different, 0);
    // A tile with rounded corners: the corner is clear, the middle opaque.
    EXPECT_EQ(PixelAt(icon, 0, 0) >> 24, 0u);
    EXPECT_EQ(PixelAt(icon, 32, 32) >> 24, 0xFFu);
    SDL_FreeSurface(icon);

    // 65637 is 101 in 16 bits: an id past the 16-bit range is not wrapped onto the icon.
    for (const char* name : {"#102", "#0", "101", "#", "#101x", "#-101", "#65637", "IDI_ICON", ""})
        EXPECT_EQ(CreateIconSurface(name), nullptr) << name;
    EXPECT_EQ(CreateIconSurface(nullptr), nullptr);
}

} // namespace
