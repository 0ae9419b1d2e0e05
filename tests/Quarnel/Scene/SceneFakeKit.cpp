// The engine tests' fake kit, compiled into the scene tests as well.
#include "../Core/FakeKit.cpp"
