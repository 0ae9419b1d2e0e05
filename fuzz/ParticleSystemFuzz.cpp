// The particle-system file (the editor's 128-byte record) over arbitrary bytes: read through
// the kit's resource loader, then fired, moved, updated and drawn for a second.
#include "FuzzKit.h"
#include "Kit/hgeParticleSystem.h"
#include "Kit/hgeSprite.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzKit kit;
    static const std::string folder = FuzzFolder("psifuzz");
    kit.NextInput();
    const std::string path = folder + "/in.psi";
    if (!WriteFile(path, data, size))
        return 0;

    hgeSprite sprite(0, 0, 0, 32, 32);
    hgeParticleSystem system(path.c_str(), &sprite);
    system.FireAt(512, 384);
    for (int step = 0; step < 30; ++step) {
        if (step == 10)
            system.MoveTo(600, 300, step % 2 == 0);
        if (step == 20)
            system.Transpose(5, -5);
        system.Update(1.0f / 30.0f);
        system.Render();
    }
    hgeRect box;
    system.GetBoundingBox(&box);
    system.Stop(true);
    system.Update(0.5f);
    return 0;
}
