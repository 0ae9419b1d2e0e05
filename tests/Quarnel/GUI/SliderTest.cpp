// The slider: knob position, number frames, dragging in both modes, the action, drawing;
// and the check box's toggling.
#include "Quarnel/GUI/CheckBox.h"
#include "Quarnel/GUI/Slider.h"

#include "Kit/KeyCodes.h"
#include "Quarnel/Render/Animation.h"

#include "GUIFontFixture.h"

#include <fstream>
#include <type_traits>

namespace {

using Quarnel::CCheckBox;
using Quarnel::CSlider;

// Checks how a slider maps values to knob positions and back, how a drag updates and commits the
// value, and what is drawn; a check box is run through the same helpers. Make gives each control
// the same rect and an action that counts into m_fired. Step moves the mouse, updates the control
// once and ends the input frame, so a press or release set just before it is followed by a single
// update. Tests that count actions reset the counter for each case.
class SliderTest : public GUIFontTest
{
protected:
    // x 100..200, y 50..70, knob 10: the knob's centre travels from 105 to 195.
    template <typename T> T* Make()
    {
        auto* control = new T(); // owned by the entity manager
        Manager()->AddEntity(control);
        control->SetRect(0, 0, 100, 20);
        control->SetXY(150, 60);
        // The branch is discarded at compile time for other types, so T needs no SetKnobSize
        // unless it is the slider.
        if constexpr (std::is_same_v<T, CSlider>)
            control->SetKnobSize(10);
        control->SetAction(new CActionCounter(&m_fired)); // owned by the control
        return control;
    }
    void Step(Quarnel::CGUIControl* control, float x)
    {
        MouseAt(x, 60);
        control->Update(0.01f);
        EndInputFrame();
    }
    // The file only has to exist; the size the slider sees is the one recorded in the kit.
    std::string Texture(const std::string& name, int w, int h)
    {
        std::ofstream(name) << "image"; // the loader asks for an existing file
        m_guiKit.textureSizes[name] = {w, h};
        return name;
    }
    int m_fired = 0;
};

TEST_F(SliderTest, KnobPositionAndValueUnderTheMouse)
{
    CSlider* slider = Make<CSlider>();
    // The knob's centre is 105 + value x 90. Values outside 0 to 1 are not clamped here: 1.5 gives
    // 240 and -1 gives 15.
    struct SCase
    {
        float value, knobX;
    } const knobs[] = {{0, 105}, {0.5f, 150}, {1, 195}, {1.5f, 240}, {-1, 15}};
    for (const auto& c : knobs)
        EXPECT_FLOAT_EQ(slider->KnobX(c.value), c.knobX) << c.value;
    // The way back is clamped: (150 - 105) / 90 is 0.5, while 0 and 400 lie beyond the travel and
    // give 0 and 1.
    struct SMouse
    {
        float x, value;
    } const mice[] = {{0, 0}, {105, 0}, {150, 0.5f}, {195, 1}, {400, 1}};
    for (const auto& c : mice)
        EXPECT_FLOAT_EQ(slider->ValueAt(c.x), c.value) << c.x;
    // A rect as wide as the knob leaves no travel: the value is 0, never a division by 0.
    slider->SetRect(100, 50, 10, 20);
    EXPECT_EQ(slider->ValueAt(150), 0.0f);
    EXPECT_EQ(slider->ValueAt(50), 0.0f);
}

TEST_F(SliderTest, NumberFrameForAValue)
{
    CSlider* slider = Make<CSlider>();
    slider->SetNumbersTexture(Texture("numbers.png", 200, 20), 20, 20);
    ASSERT_EQ(slider->GetNumbersAnimation()->GetFrames(), 10);
    // The frame is value x 9 rounded up and kept within 0 to 9: 0.11 gives 0.99 and so frame 1,
    // 0.12 gives 1.08 and so frame 2. A value as large as 1e30 has to be limited before it becomes
    // an int.
    struct SCase
    {
        float value;
        int frame;
    } const cases[] = {{-0.5f, 0}, {0, 0},    {0.01f, 1}, {0.11f, 1}, {0.12f, 2}, {0.5f, 5},
                       {0.88f, 8}, {0.9f, 9}, {1, 9},     {1.5f, 9},  {1e30f, 9}};
    for (const SCase& c : cases)
        EXPECT_EQ(slider->NumberFrame(c.value), c.frame) << c.value;
}

TEST_F(SliderTest, DraggingFollowsTheMouseAndCommitsOnRelease)
{
    struct SCase
    {
        const char* name;
        bool continuous;
        float duringValue; // GetValue while dragging at x 150
        int firedWhileDragging;
    } const cases[] = {{"continuous", true, 0.5f, 2}, {"on release only", false, 0, 0}};
    for (const SCase& c : cases) {
        CSlider* slider = Make<CSlider>();
        slider->SetContinuous(c.continuous);
        m_fired = 0;
        Press(HGEK_LBUTTON);
        Step(slider, 120); // pressed on the slider
        EXPECT_TRUE(slider->IsDragging()) << c.name;
        Step(slider, 150);
        // The mouse has not moved, so the value is unchanged and no action fires. The count of 2
        // in continuous mode comes from the steps to 120 and 150.
        Step(slider, 150);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.duringValue) << c.name;
        // The shown value follows the mouse in both modes; without continuous mode GetValue stays
        // at the old value until the release.
        EXPECT_FLOAT_EQ(slider->GetShownValue(), 0.5f) << c.name;
        EXPECT_EQ(m_fired, c.firedWhileDragging) << c.name;
        Step(slider, 400); // off the slider, to the right
        Release(HGEK_LBUTTON);
        Step(slider, 400); // the release commits wherever the mouse is
        EXPECT_FALSE(slider->IsDragging()) << c.name;
        EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f) << c.name;
        EXPECT_EQ(m_fired, c.firedWhileDragging + (c.continuous ? 3 : 1)) << c.name;
        slider->Destroy();
    }
}

TEST_F(SliderTest, DrawsFillUpToTheKnobAndTheKnobWithTheOpacity)
{
    CSlider* slider = Make<CSlider>();
    slider->SetBackgroundTexture(Texture("back.png", 100, 20));
    slider->SetFillTexture(Texture("fill.png", 100, 20));
    slider->SetKnobTexture(Texture("knob.png", 10, 20));
    slider->SetValue(0.5f);
    slider->SetOpacity(0.5f);
    m_guiKit.quads.clear();
    slider->Render();
    ASSERT_EQ(m_guiKit.quads.size(), 3u);
    EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[0].x, 100); // the background over the rect
    EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[2].x, 200);
    EXPECT_EQ(m_guiKit.quads[0].v[0].col, 0xFFFFFFFFu);
    // Opacity 0.5 turns alpha 255 into 127, or 0x7F. It applies to the fill and the knob, while
    // the background above stays fully opaque.
    EXPECT_EQ(m_guiKit.quads[1].v[0].col, 0x7FFFFFFFu); // the fill, clipped left of the knob
    // The knob is 10 wide, so its left edge is 150 - 5.
    EXPECT_FLOAT_EQ(m_guiKit.quads[2].v[0].x, 145);     // the knob centred on 150
    EXPECT_EQ(m_guiKit.quads[2].v[0].col, 0x7FFFFFFFu);
}

TEST_F(SliderTest, CheckBoxTogglesOnAReleaseOverItAndFiresWhenEnabled)
{
    struct SCase
    {
        const char* name;
        bool enabled;
        int32_t state;
        float releaseX;
        int32_t after;
        int fired;
    } const cases[] = {
        {"click turns on", true, 0, 150, 1, 1},
        {"a state of 7 is on and turns off", true, 7, 150, 0, 1},
        {"disabled: toggles, no action", false, 0, 150, 1, 0},
        {"released off the box", true, 0, 300, 0, 0},
    };
    for (const SCase& c : cases) {
        CCheckBox* box = Make<CCheckBox>();
        box->SetEnabled(c.enabled);
        box->SetState(c.state);
        m_fired = 0;
        Press(HGEK_LBUTTON);
        Step(box, 150);
        Release(HGEK_LBUTTON);
        // The box spans x 100 to 200, so a release at 150 toggles it and one at 300 leaves it
        // alone, even though the press was on the box.
        Step(box, c.releaseX);
        // Any nonzero state counts as on, so 7 turns to 0. Disabling holds back the action but not
        // the toggle.
        EXPECT_EQ(box->GetState(), c.after) << c.name;
        EXPECT_EQ(m_fired, c.fired) << c.name;
        box->Destroy();
    }
}

TEST_F(SliderTest, ScriptClasses)
{
    Texture("on.png", 4, 4);
    ASSERT_TRUE(Run("T.s = CreateSlider() T.s:SetKnobSize(12) T.k = T.s:GetKnobSize() T.s:SetValue(1.5)"
                    "T.v = T.s:GetValue() T.s:SetContinuous(false) T.c = T.s:IsContinuous() T.d = T.s:IsDragging()"
                    "T.s:SetNumbersTexture('on.png', 2, 2)"
                    "T.b = CreateCheckBox() T.b:SetOnTexture('on.png') T.b:SetOffTexture('on.png') T.b:SetState(3)"
                    "T.state = T.b:GetState()"));
    EXPECT_EQ(Get<int>("k"), 12);
    // SetValue keeps 1.5 as given; only a value taken from the mouse is clamped.
    EXPECT_EQ(Get<float>("v"), 1.5f);
    EXPECT_FALSE(Get<bool>("c"));
    EXPECT_FALSE(Get<bool>("d"));
    EXPECT_EQ(Get<int>("state"), 3);
    auto* slider = luabind::object_cast<CSlider*>(TValue("s"));
    ASSERT_NE(slider->GetNumbersAnimation(), nullptr);
    // A 4 x 4 texture has room for just four 2 x 2 cells, so the ten frames do not depend on the
    // texture's size.
    EXPECT_EQ(slider->GetNumbersAnimation()->GetFrames(), 10);
    EXPECT_EQ(LuaErrorCount(), 0u);
}

} // namespace
