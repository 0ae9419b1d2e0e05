#pragma once
// Where the kit's helper classes (hgeSprite, hgeFont) get the kit object: from hgeCreate,
// or from the object a test has put in its place. Each Acquire is matched by one Release
// on the object it returned. Main thread only.

#include "Kit/HGE.h"

class HelperKit
{
public:
    static HGE* Acquire();
    // Makes Acquire hand out kit (not owned) instead of the process's kit object; null undoes it.
    static void Substitute(HGE* kit);
};
