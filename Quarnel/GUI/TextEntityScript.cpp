/*
 * Exposes the text control to Lua and builds text entities for scripts. Calls on an existing
 * entity pass a liveness check first, either in the Live wrapper or through RequireLive in the
 * local functions that serve the two widths and the page splitting. Both factories end in one
 * helper that makes the entity, gives it a plain font and its text, and hands it to the entity
 * manager. They differ only in whether the second argument is the text itself or a key of the
 * string table.
 */
#include "Quarnel/GUI/TextEntityScript.h"

#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/TextEntity.h"
#include "Quarnel/Render/RenderClipper.h"
#include "Quarnel/Saving/StringTable.h"
#include "Quarnel/Scene/EntityManager.h"
#include "Quarnel/Scene/EntityScriptSupport.h"

#include <luabind/luabind.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CGUIControl;
using Quarnel::CRenderClipper;
using Quarnel::CTextEntity;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

// Serves Lua's GetWidth when the script passes a string. The tracking override is left out of this
// measurement, so the result can differ from the one GetTextWidth gives for the same text.
float GetStringWidth(const CTextEntity* self, const std::string& text)
{
    // Checked before the first use of self, because a Lua variable can outlast the entity it
    // refers to.
    RequireLive(self);
    return self->GetWidth(text);
}

// Serves GetWidth without an argument; once a text box is set, the result is the box width,
// however short the text is.
float GetTextWidth(const CTextEntity* self)
{
    RequireLive(self);
    return self->GetWidth();
}

// The pages as the global API's "vector_string" (0-based "get", "size"), a copy Lua owns.
std::vector<std::string> ExplodeText(const CTextEntity* self, const std::string& text, float w, float h)
{
    RequireLive(self);
    return self->ExplodeText(text, w, h);
}

CTextEntity* CreateText(const std::string& font, const std::string& text)
{
    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    CEntityManager* manager = engine ? engine->GetEntityManager() : nullptr;
    // Tested before the entity is made, so the throw leaves nothing allocated. A null engine ends
    // here too, since it yields a null manager.
    if (!manager)
        throw std::runtime_error("CreateTextEntity: no entity manager");
    auto* entity = new CTextEntity(); // owned by the entity manager
    // A font that cannot be loaded does not stop the creation: the script still receives an
    // entity, which draws nothing until it is given a usable font.
    entity->LoadFont(font, false);
    entity->SetText(text);
    // Added last, with font and text in place. From here on the manager is the owner, and Lua gets
    // a plain pointer that it does not delete.
    manager->AddEntity(entity);
    return entity;
}

CTextEntity* CreateTextEntityWOLocalization(const std::string& font, const std::string& text)
{
    return CreateText(font, text);
}

// The key is looked up once, here. The entity keeps the resulting text and not the key, so a later
// change of the table does not reach it.
CTextEntity* CreateTextEntity(const std::string& font, const std::string& key)
{
    return CreateText(font, StringTable::Instance().GetString(key));
}

} // namespace

bool RegisterTextEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The two GetWidth entries share a name and luabind tells them apart by their arguments. An
    // entity made through the constructor entry is not added to the manager, unlike one from the
    // factories.
    module(L)[class_<CTextEntity, bases<CGUIControl, CRenderClipper>>("CTextEntity")
                  .def(constructor<const std::string&>())
                  .def("SetFont", &Live<&CTextEntity::SetFont>::Call)
                  .def("SetText", &Live<&CTextEntity::SetText>::Call)
                  .def("GetText", &Live<&CTextEntity::GetText>::Call)
                  .def("EnableClipping", &Live<&CTextEntity::EnableClipping>::Call)
                  .def("SetTextAlignment", &Live<&CTextEntity::SetTextAlignment>::Call)
                  .def("GetHeight", &Live<&CTextEntity::GetHeight>::Call)
                  .def("GetWidth", &GetStringWidth)
                  .def("GetWidth", &GetTextWidth)
                  .def("SetTracking", &Live<&CTextEntity::SetTracking>::Call)
                  .def("SetBorderSize", &Live<&CTextEntity::SetBorderSize>::Call)
                  .def("SetColor", &Live<&CTextEntity::SetColor>::Call)
                  .def("SetScale", &Live<&CTextEntity::SetScale>::Call)
                  .def("SetVisible", &Live<&CEntity::SetVisible>::Call)
                  .def("SetSpacing", &Live<&CTextEntity::SetSpacing>::Call)
                  .def("GetSpacing", &Live<&CTextEntity::GetSpacing>::Call)
                  .def("ExplodeText", &ExplodeText)
                  .def("SetHighlightColor", &Live<&CTextEntity::SetHighlightColor>::Call),
              def("CreateTextEntityWOLocalization", &CreateTextEntityWOLocalization),
              def("CreateTextEntity", &CreateTextEntity)];
    return true;
}
