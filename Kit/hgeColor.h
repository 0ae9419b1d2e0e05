#pragma once
// The kit's colour helpers; hgeColor is the RGB one, as particle systems use it.

#include "Kit/hgeColorHSV.h"
#include "Kit/hgeColorRGB.h"

typedef hgeColorRGB hgeColor;
