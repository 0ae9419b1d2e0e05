#pragma once
// The scene's text control: one text drawn with a font of the texture and font cache at the
// entity's screen position and transform, with an alignment, an optional text box into
// which the font wraps words, tracking and line-spacing overrides, an extra scale, a normal
// and a highlight colour switched by mouse-over, and an optional clip rectangle. It also
// cuts long texts into pages that fit a box (ExplodeText).
//
// The font is shared with every user of the same file: its scale, colour, blend, tracking
// and spacing are changed only for one draw or one measurement and restored afterwards.
// The text is always drawn as plain text, never used as a format. The control rect stays
// zero-sized unless SetRect is called. A text entity made by its constructor is not
// registered with the entity manager; buttons own theirs. Main thread only.

#include "Quarnel/GUI/GUIControl.h"
#include "Quarnel/Render/RenderClipper.h"
#include "Quarnel/Render/ResourceManager.h"

#include <cstdint>
#include <string>
#include <vector>

class hgeFont;

namespace Quarnel {

class CTextEntity : public CGUIControl, public CRenderClipper
{
public:
    explicit CTextEntity(const std::string& name = "");
    ~CTextEntity() override;

    // The key equivalent's test and the mouse routing, as every control.
    void Update(float elapsed) override;
    void Render() override;
    // The highlight colour while over, the normal one otherwise; ignored while paused.
    void OnMouseOver(bool over) override;

    // A colour-markup font when formatted; the normal colour becomes the font's. A font
    // that cannot be loaded leaves the entity without one, drawing nothing, its colours
    // unchanged (so also for SetFont and AssignFont).
    void LoadFont(const std::string& fileName, bool formatted);
    // A plain font; all three colours become the font's.
    void SetFont(const std::string& fileName);
    // The font of the handle, colours as SetFont (tests and callers that hold a font); an
    // empty handle leaves no font.
    void AssignFont(const CFontHandle& font);
    hgeFont* GetFont() const { return m_font.Get(); }

    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }
    // HGE alignment flags: horizontal 0 left, 1 right, 2 centre; vertical 0 top, 4 bottom,
    // 8 middle.
    void SetTextAlignment(int alignment) { m_alignment = alignment; }
    int GetTextAlignment() const { return m_alignment; }
    // Either value -1 switches the box off.
    void SetBorderSize(float w, float h);
    // Eight hexadecimal digits AARRGGBB: the normal and current colour.
    void SetColor(const std::string& hex);
    void SetHighlightColor(const std::string& hex);
    uint32_t GetColor() const { return m_normalColor; }
    uint32_t GetHighlightColor() const { return m_highlightColor; }
    uint32_t GetCurrentColor() const { return m_currentColor; }
    void SetTracking(float tracking);
    void SetSpacing(float spacing);
    // The spacing override when set, else the font's line spacing (0 without a font).
    float GetSpacing() const;
    void SetScale(float scale) { m_scale = scale; }
    float GetTextScale() const { return m_scale; }
    void SetBlend(int blend) { m_blend = blend; }
    // Clipping on, the rectangle relative to the parent's screen position now.
    void EnableClipping(float x, float y, float w, float h);

    // The font's character height times the screen scale (0 without a font).
    float GetHeight() const;
    // The box width, or the text's width measured with the scales and the tracking override.
    float GetWidth() const;
    // The string's width with the scales; the screen scale enters twice, tracking not at all.
    float GetWidth(const std::string& text) const;

    // Whole sentences packed into pages of the box w x h; a sentence longer than a page is
    // cut into pages of words. Every page is one string, to be drawn again in a text box.
    std::vector<std::string> ExplodeText(const std::string& text, float w, float h) const;
    // The text's words packed into lines narrower than w and the lines into pages of the
    // smallest line count that reaches h; never empty. A word wider than w takes a line of
    // its own, so the packing always ends.
    std::vector<std::string> PaginateWords(const std::string& text, float w, float h) const;

private:
    CFontHandle m_font;
    std::string m_text;
    int m_alignment = 2;
    float m_boxWidth = -1.0f;
    float m_boxHeight = -1.0f;
    uint32_t m_normalColor = 0xFFFFFFFF;
    uint32_t m_highlightColor = 0xFFFFFFFF;
    uint32_t m_currentColor = 0xFFFFFFFF;
    float m_tracking = 0.0f;
    float m_spacing = 0.0f;
    bool m_trackingSet = false;
    bool m_spacingSet = false;
    float m_scale = 1.0f;
    int m_blend = 2;
};

} // namespace Quarnel
