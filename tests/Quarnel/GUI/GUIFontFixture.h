#pragma once
// The GUI fixture with a texture and font cache of its own for the controls, and a font
// file "test.fnt" in the current folder whose letters (codes 32 to 126) are all 10 pixels
// wide and 20 high with no spacing, so widths are ten times the number of characters.

#include "Quarnel/GUI/GUIControl.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/Render/ResourceManager.h"

#include "GUIFixture.h"

#include <fstream>
#include <memory>
#include <string>

// An action that counts its invocations.
class CActionCounter : public Quarnel::CGUIControl::Action
{
public:
    explicit CActionCounter(int* count) : m_count(count) {}
    void Invoke(Quarnel::CGUIControl*) override { ++*m_count; }

private:
    int* m_count;
};

class GUIFontTest : public GUITest
{
protected:
    static constexpr float kAdvance = 10.0f;
    static constexpr float kHeight = 20.0f;
    static constexpr const char* kFont = "test.fnt";

    void SetUp() override
    {
        GUITest::SetUp();
        std::string description = "[HGEFONT]\n";
        for (int c = 32; c < 127; ++c)
            description += "Char=" + std::to_string(c / 16) + "0123456789ABCDEF"[c % 16] + "," +
                           std::to_string((c - 32) * 10) + ",0,10,20,0,0\n";
        std::ofstream(kFont, std::ios::binary) << description;
        m_resources = std::make_unique<Quarnel::CResourceManager>();
        Quarnel::SetGUIResourceManager(m_resources.get());
    }
    void TearDown() override
    {
        // The entities, which hold font handles, go with the engine before the cache.
        GUITest::TearDown();
        Quarnel::SetGUIResourceManager(nullptr);
        m_resources.reset();
    }

    std::unique_ptr<Quarnel::CResourceManager> m_resources;
};
