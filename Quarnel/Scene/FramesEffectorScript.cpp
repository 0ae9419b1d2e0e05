#include "Quarnel/Scene/FramesEffectorScript.h"

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/FramesEffector.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CFramesEffector;
using Quarnel::ScriptSupport::RequireLive;

void AttachToGameObject(CFramesEffector* self, CEntity* object)
{
    RequireLive(self);
    if (object)
        RequireLive(object);
    self->AttachToGameObject(object);
}

// Through the virtual operations, so classes that override them are reached.
void SetMode(CFramesEffector* self, int mode)
{
    RequireLive(self);
    self->SetMode(mode);
}

bool Play(CFramesEffector* self)
{
    RequireLive(self);
    return self->Play();
}

void SetKey(CFramesEffector* self, float time, int frame)
{
    RequireLive(self);
    self->SetKey(time, frame);
}

CFramesEffector* CreateFramesEffector()
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    CEntityManager* manager = engine ? engine->GetEntityManager() : nullptr;
    if (!manager)
        return nullptr;
    auto* effector = new CFramesEffector(); // owned by the entity manager
    manager->AddEntity(effector);
    return effector;
}

} // namespace

bool RegisterFramesEffectorScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    module(L)[class_<CFramesEffector>("FramesEffector")
                  .def("AttachToGameObject", &AttachToGameObject)
                  .def("SetMode", &SetMode)
                  .def("Play", &Play)
                  .def("SetKey", &SetKey),
              def("CreateFramesEffector", &CreateFramesEffector)];
    return true;
}
