/*
 * Builds the luabind scope that binds CSpriteEntity under its base CEntity, which has to be
 * registered first.
 */
#include "Quarnel/Scene/SpriteEntityScript.h"

#include "Quarnel/Scene/EntityHandle.h"
#include "Quarnel/Scene/SpriteEntity.h"

#include <luabind/luabind.hpp>

luabind::scope SpriteEntityScriptClass()
{
    using PelfroFramework::CEntity;
    using PelfroFramework::CSpriteEntity;
    return luabind::class_<CSpriteEntity, CEntity>("SpriteEntity");
}
