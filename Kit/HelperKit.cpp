/*
 * Acquire returns the substitute when set, otherwise hgeCreate's counted kit object.
 */
#include "Kit/HelperKit.h"

namespace {
HGE* g_substitute = nullptr;
}

HGE* HelperKit::Acquire()
{
    return g_substitute ? g_substitute : hgeCreate(HGE_VERSION);
}

void HelperKit::Substitute(HGE* kit)
{
    g_substitute = kit;
}
