/*
 * Builds one luabind scope that binds the kit's rectangle and vector and the engine to Lua;
 * nothing reaches a Lua state until the caller puts the returned scope into a module. The vector's
 * operators are bound on const operands and give new values, while Rotate changes its vector in
 * place and hands the same one back.
 */
#include "Quarnel/Core/ValueClassesScript.h"

#include "Kit/hgeRect.h"
#include "Kit/hgeVector.h"
#include "Quarnel/Core/Engine.h"

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>
#include <luabind/return_reference_to_policy.hpp>

#include <cmath>

namespace {

// Scripts get the signed angle from this vector to the other, or the vector's own
// direction without one.
float VectorAngle(const hgeVector& self, const hgeVector* other)
{
    if (!other)
        return std::atan2(self.y, self.x);
    // The cross product over the dot product gives the signed turn in radians without normalising:
    // (1,0) to (0,2) is atan2(2, 0), about 1.571, and the other way round about -1.571.
    return std::atan2(self.x * other->y - self.y * other->x, self.x * other->x + self.y * other->y);
}

float VectorDirection(const hgeVector& self)
{
    return VectorAngle(self, nullptr);
}

hgeVector& VectorRotate(hgeVector& self, float angle)
{
    self.Rotate(angle);
    // With return_reference_to(_1) in the table, Lua gets its own first argument back, so calls
    // can be chained on one vector.
    return self;
}

void EngineSetCursor(PelfroFramework::CEngine& engine, const std::string& name)
{
    engine.SetCursor(name);
}

std::string EngineGetCursor(const PelfroFramework::CEngine& engine)
{
    return engine.GetCursor();
}

} // namespace

luabind::scope ValueClassesScriptApi()
{
    using namespace luabind;
    return class_<hgeRect>("Rect")
               .def(constructor<>())
               .def(constructor<float, float, float, float>())
               .def_readwrite("x1", &hgeRect::x1)
               .def_readwrite("y1", &hgeRect::y1)
               .def_readwrite("x2", &hgeRect::x2)
               .def_readwrite("y2", &hgeRect::y2),
           class_<hgeVector>("Vector")
               .def(constructor<>())
               .def(constructor<float, float>())
               .def_readwrite("x", &hgeVector::x)
               .def_readwrite("y", &hgeVector::y)
               .def("Length", &hgeVector::Length)
               .def("Rotate", &VectorRotate, return_reference_to(_1))
               .def("Angle", &VectorAngle)
               .def("Angle", &VectorDirection)
               .def(-const_self)
               .def(const_self + const_self)
               .def(const_self - const_self)
               .def(const_self / float())
               .def(const_self * float())
               .def(const_self == const_self),
           class_<PelfroFramework::CEngine>("Engine")
               .def("SetCursor", &EngineSetCursor)
               .def("GetCursor", &EngineGetCursor),
           def("GetEngine", &PelfroFramework::GetEngine);
}
