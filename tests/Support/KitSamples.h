#pragma once
// The files made by the kit's own tools, in the shared folder beside the clone. A clone
// without that folder still runs every other test: the ones that read samples skip.

#include <gtest/gtest.h>

#include <string>

class KitSamples
{
public:
    static std::string Folder();
    static bool Present();
    // Path of a sample file in the folder.
    static std::string Path(const std::string& name) { return Folder() + "/" + name; }
};

// Skips the running test, from its body or its SetUp, when the sample folder is missing.
#define SKIP_WITHOUT_KIT_SAMPLES()                                                                                     \
    do {                                                                                                               \
        if (!KitSamples::Present())                                                                                    \
            GTEST_SKIP() << "kit samples missing: no folder " << KitSamples::Folder();                                 \
    } while (0)
