/*
 * Puts the sprite push button into Lua: one luabind class with two constructor forms, and a
 * factory function with the same two forms, the sprites given by resource name or as sprite
 * objects. Most members are bound through the Live wrapper; the small adapters stand where a
 * member is overloaded, inherited or takes an argument that is dropped, and they call RequireLive
 * before they touch the button. The sprite getters go through OwnedByEntity, so a script does not
 * receive a bare sprite pointer. Nothing here deletes a button.
 */
#include "Quarnel/GUI/ButtonEntityScript.h"

#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/GUI/ButtonEntity.h"
#include "Quarnel/GUI/TextEntity.h"
#include "Quarnel/Scene/EntityScriptSupport.h"
#include "Quarnel/Scene/EntityHandle.h"

#include <luabind/luabind.hpp>

namespace {

using PelfroFramework::CButtonListener;
using PelfroFramework::CEntity;
using Quarnel::CButtonEntity;
using Quarnel::CGUIControl;
using Quarnel::ScriptSupport::Live;
using Quarnel::ScriptSupport::RequireLive;

// The manager owns every button; scripts get plain references.
CButtonEntity* CreateButtonByNames(const std::string& up, const std::string& over, const std::string& down,
                                   const std::string& name, CButtonListener* listener)
{
    return new CButtonEntity(up, over, down, name, listener); // owned by the entity manager
}

CButtonEntity* CreateButtonBySprites(const hgeSprite* up, const hgeSprite* over, const hgeSprite* down,
                                     const std::string& name, CButtonListener* listener)
{
    return new CButtonEntity(up, over, down, name, listener); // owned by the entity manager
}

// Binds the overloaded setters one by one.
template <void (CButtonEntity::*Setter)(const std::string&)> void ByName(CButtonEntity* self, const std::string& name)
{
    // The check has to come first: the next line calls through a member pointer on whatever self
    // points to.
    RequireLive(self);
    (self->*Setter)(name);
}

// The button keeps a copy of the sprite, so the script's own sprite may be collected after the
// call.
template <void (CButtonEntity::*Setter)(const hgeSprite*)> void BySprite(CButtonEntity* self, const hgeSprite* sprite)
{
    RequireLive(self);
    (self->*Setter)(sprite);
}

const std::string& GetName(const CButtonEntity* self)
{
    RequireLive(self);
    // This reference points into the button, but luabind pushes a std::string to Lua as a copy, so
    // the script's string may outlive the button.
    return self->GetName();
}

// The object form keeps only the function name.
void SetEnterHandler(CButtonEntity* self, const std::string& name, const luabind::object&)
{
    RequireLive(self);
    self->SetEventHandlerOnEnter(name);
}

// The unnamed object only changes the argument count, by which luabind tells the two forms apart:
// SetEventHandlerOnLeave("OnOut") reaches the Live binding, SetEventHandlerOnLeave("OnOut", obj)
// comes here and obj is dropped.
void SetLeaveHandler(CButtonEntity* self, const std::string& name, const luabind::object&)
{
    RequireLive(self);
    self->SetEventHandlerOnLeave(name);
}

// The button's own copies, as handles: a new sprite replaces the copy, and the button may go.
template <hgeSprite* (CButtonEntity::*Getter)() const> luabind::object GetSprite(CButtonEntity* self, lua_State* L)
{
    // Getter is a template argument, so the lambda captures nothing: it asks the button it is
    // given for the sprite held at that moment.
    return Quarnel::ScriptSupport::OwnedByEntity<hgeSprite>(L, self,
                                                            [](CButtonEntity* button) { return (button->*Getter)(); });
}

} // namespace

// luabind looks up the base class while it registers a derived one, so the binding of CGUIControl
// has to run before this.
bool RegisterButtonEntityScriptApi()
{
    using namespace luabind;
    lua_State* L = ScriptHost::Instance().GetLuaState();
    // The sprite setters are overloaded, so their bare address is ambiguous; casting to one of
    // these two types picks the overload.
    typedef void (CButtonEntity::*ByNameSetter)(const std::string&);
    typedef void (CButtonEntity::*BySpriteSetter)(const hgeSprite*);
    // The third template argument is the holder. Without it luabind would own and delete a button
    // made by a script constructor, which the entity manager owns already. A name defined twice
    // adds an overload, chosen by argument type: a string goes to ByName, a sprite to BySprite.
    module(L)[class_<CButtonEntity, CGUIControl, Quarnel::ScriptSupport::EntityHandle<CButtonEntity>>("CButtonEntity")
                  .def(constructor<const std::string&, const std::string&, const std::string&, const std::string&,
                                   CButtonListener*>())
                  .def(constructor<const hgeSprite*, const hgeSprite*, const hgeSprite*, const std::string&,
                                   CButtonListener*>())
                  .def("GetCaption", &Live<&CButtonEntity::GetCaption>::Call)
                  .def("GetName", &GetName)
                  .def("SetMouseOverScale", &Live<&CButtonEntity::SetMouseOverScale>::Call)
                  .def("SetTitle", &Live<&CButtonEntity::SetTitle>::Call)
                  .def("GetTitle", &Live<&CButtonEntity::GetTitle>::Call)
                  .def("SetSpriteUp", &ByName<static_cast<ByNameSetter>(&CButtonEntity::SetSpriteUp)>)
                  .def("SetSpriteOver", &ByName<static_cast<ByNameSetter>(&CButtonEntity::SetSpriteOver)>)
                  .def("SetSpriteDown", &ByName<static_cast<ByNameSetter>(&CButtonEntity::SetSpriteDown)>)
                  .def("SetSpriteUp", &BySprite<static_cast<BySpriteSetter>(&CButtonEntity::SetSpriteUp)>)
                  .def("SetSpriteOver", &BySprite<static_cast<BySpriteSetter>(&CButtonEntity::SetSpriteOver)>)
                  .def("SetSpriteDown", &BySprite<static_cast<BySpriteSetter>(&CButtonEntity::SetSpriteDown)>)
                  .def("SetPressed", &Live<&CButtonEntity::SetPressed>::Call)
                  .def("GetSpriteUp", &GetSprite<&CButtonEntity::GetSpriteUp>)
                  .def("GetSpriteOver", &GetSprite<&CButtonEntity::GetSpriteOver>)
                  .def("GetSpriteDown", &GetSprite<&CButtonEntity::GetSpriteDown>)
                  .def("UseRectAndTextureTestpoint", &Live<&CButtonEntity::UseRectAndTextureTestpoint>::Call)
                  .def("UseRectTestpointOnly", &Live<&CButtonEntity::UseRectTestpointOnly>::Call)
                  .def("DisableIfHidden", &Live<&CButtonEntity::DisableIfHidden>::Call)
                  .def("IsMouseOver", &Live<&CButtonEntity::IsMouseOver>::Call)
                  .def("SetEventHandlerOnEnter", &Live<&CButtonEntity::SetEventHandlerOnEnter>::Call)
                  .def("SetEventHandlerOnEnter", &SetEnterHandler)
                  .def("SetEventHandlerOnLeave", &Live<&CButtonEntity::SetEventHandlerOnLeave>::Call)
                  .def("SetEventHandlerOnLeave", &SetLeaveHandler),
              def("CreateButton", &CreateButtonBySprites), def("CreateButton", &CreateButtonByNames)];
    return true;
}
