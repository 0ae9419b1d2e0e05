// The fake kit's definitions and the audio tests' sound writer, compiled once into the
// game's test program.
#include "../Quarnel/Audio/AudioFixture.cpp"
#include "../Quarnel/Core/FakeKit.cpp"
