// The fake kit's definitions, compiled once into the game's test program.
#include "../Quarnel/Core/FakeKit.cpp"
