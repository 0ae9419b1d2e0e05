// The engine tests' fake kit, compiled into the audio tests as well.
#include "../Core/FakeKit.cpp"
