#pragma once
// Mesa's software rasteriser starts a thread on every core. Between frames those threads then
// take the game's own core while it waits for them, and the game's script runs next from cold
// caches; one core kept back for the game's thread makes the frame shorter, though the
// rasteriser has one thread less. Other drivers ignore the setting.

namespace Platform {

// The rasteriser threads for a machine of `cores` cores; 0 keeps the driver's own choice
// (small machines, where one thread less costs more than the caches give back).
int RasteriserThreadsFor(int cores);

// Sets LP_NUM_THREADS for this process from the cores it may run on, unless the user set it.
// The driver reads it when the first GL context of the process is made, so this is called
// before every first start of SDL's video on the main thread, while no other thread reads
// the environment.
void KeepCoreFromSoftwareRasteriser();

} // namespace Platform
