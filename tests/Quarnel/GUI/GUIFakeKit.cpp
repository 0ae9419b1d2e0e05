// The engine tests' fake kit and the audio tests' sound writer, compiled into the GUI tests.
#include "../Audio/AudioFixture.cpp"
#include "../Core/FakeKit.cpp"
