#pragma once
// A recording kit object for the helper classes with the kit's own random generator (so a
// seed repeats) and graphics on a recording device that loads textures from disk.

#include "Kit/GL/RecordingRenderDevice.h"
#include "Kit/HelperKit.h"
#include "Kit/RandomGenerator.h"
#include "RecordingHge.h"

#include <gtest/gtest.h>

#include <memory>

class SeededHge : public RecordingHge
{
public:
    RandomGenerator random;
    void Random_Seed(int seed) override { random.Random_Seed(seed); }
    int Random_Int(int min, int max) override { return random.Random_Int(min, max); }
    float Random_Float(float min, float max) override { return random.Random_Float(min, max); }
};

class HelperKitTest : public testing::Test
{
protected:
    HelperKitTest() : m_gfx(Services())
    {
        m_gfx.InitiateWithDevice(std::make_unique<RecordingRenderDevice>(), GraphicsSettings());
        m_kit.gfx = &m_gfx;
        m_kit.Random_Seed(1);
        HelperKit::Substitute(&m_kit);
    }
    ~HelperKitTest() override { HelperKit::Substitute(nullptr); }

    GraphicsServices Services()
    {
        GraphicsServices s;
        s.loadResource = [this](const char* name, DWORD* size) { return m_kit.Resource_Load(name, size); };
        s.freeResource = [this](void* data) { m_kit.Resource_Free(data); };
        s.log = [this](const std::string& line) { m_kit.logLines.push_back(line); };
        s.postError = [this](const std::string& line) { m_kit.logLines.push_back(line); };
        return s;
    }

    // Log lines that contain text.
    int LogCount(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : m_kit.logLines)
            n += l.find(text) != std::string::npos;
        return n;
    }

    SeededHge m_kit;
    Graphics m_gfx;
};
