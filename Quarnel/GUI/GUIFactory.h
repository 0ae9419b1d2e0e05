#pragma once
// The script factories' common step: a new control of type T added to the entity manager
// (which owns it from then on, and calls its creation hook); a script error when there is
// no manager.

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Scene/EntityManager.h"

#include <stdexcept>
#include <string>

namespace Quarnel {

template <typename T> T* CreateManagedControl(const char* factoryName)
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    CEntityManager* manager = engine ? engine->GetEntityManager() : nullptr;
    if (!manager)
        throw std::runtime_error(std::string(factoryName) + ": no entity manager");
    T* control = new T(); // owned by the entity manager
    manager->AddEntity(control);
    return control;
}

} // namespace Quarnel
