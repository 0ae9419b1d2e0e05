#pragma once
// The 24-bit bottom-up BMP file of a picture: snapshots and the wallpaper copy.

#include "Kit/HGE.h"

#include <string>

// Pixels 0xAARRGGBB, top row first, width * height of them; alpha is dropped.
std::string EncodeBmp24(const DWORD* pixels, int width, int height);
