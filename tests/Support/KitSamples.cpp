/*
 * Takes the sample folder from a build-time macro and accepts only a directory.
 */
#include "Support/KitSamples.h"

#include <sys/stat.h>

std::string KitSamples::Folder()
{
    return QUARNEL_KIT_SAMPLES;
}

bool KitSamples::Present()
{
    struct stat info;
    return stat(Folder().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
