/*
 * Draws a text with a font from the GUI resource manager, either at the entity's position or
 * wrapped in a box, and cuts long texts into pages. Measuring and drawing both change the font
 * object itself, so each holds a CFontStateGuard that restores it. Mouse and colour calls only
 * choose m_currentColor, which Render reads. ExplodeText builds pages from whole sentences by
 * trying them in PaginateWords, which in turn measures each line with GetWidth(text).
 */
#include "Quarnel/GUI/TextEntity.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeFont.h"
#include "Quarnel/Core/ScriptUtilityFunctions.h"
#include "Quarnel/Core/StringUtils.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/Render/ColorString.h"

#include <cmath>

namespace Quarnel {

namespace {

// Joins the half-open range [first, end) with single spaces: {"a", "b", "c"} from 0 to 2 gives "a
// b". Lines joined into a page therefore carry no line breaks, and an empty range gives an empty
// text.
std::string Joined(const std::vector<std::string>& pieces, size_t first, size_t end)
{
    std::string text;
    for (size_t i = first; i < end; ++i) {
        if (i > first)
            text += ' ';
        text += pieces[i];
    }
    return text;
}

// Words cut at single spaces: empty pieces dropped, the piece after the last space kept.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', start)) {
        if (at > start)
            words.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // Runs even when nothing follows the last space, so the result has at least one piece: "a  b "
    // gives "a", "b" and "". Joining the empty piece restores the trailing space, which keeps the
    // next sentence apart in ExplodeText.
    words.push_back(text.substr(start));
    return words;
}

// Sets a font's scale (and tracking) for one measurement and puts them back.
class CFontStateGuard
{
public:
    // Only records the state; the caller makes the changes afterwards. The font must not be null
    // and must outlive the guard, which does not own it.
    explicit CFontStateGuard(hgeFont* font)
        : m_font(font), m_scale(font->GetScale()), m_tracking(font->GetTracking()), m_spacing(font->GetSpacing()),
          m_color(font->GetColor()), m_blend(font->GetBlendMode())
    {
    }
    ~CFontStateGuard()
    {
        m_font->SetScale(m_scale);
        m_font->SetTracking(m_tracking);
        m_font->SetSpacing(m_spacing);
        m_font->SetColor(m_color);
        m_font->SetBlendMode(m_blend);
    }
    float Scale() const { return m_scale; }
    uint32_t Color() const { return m_color; }

private:
    hgeFont* m_font;
    float m_scale, m_tracking, m_spacing;
    uint32_t m_color;
    int m_blend;
};

} // namespace

CTextEntity::CTextEntity(const std::string& name)
{
    SetName(name);
}

CTextEntity::~CTextEntity() = default;

void CTextEntity::Update(float)
{
    FireKeyEquivalent();
    UpdateMouse();
}

void CTextEntity::OnMouseOver(bool over)
{
    // A paused text keeps the colour it had, highlighted or not.
    if (IsPaused())
        return;
    m_currentColor = over ? m_highlightColor : m_normalColor;
}

void CTextEntity::LoadFont(const std::string& fileName, bool formatted)
{
    m_font = GetGUIResourceManager().GetFont(fileName, true, formatted);
    // A font that cannot be loaded leaves no font (nothing is drawn) and the colours as
    // they were.
    if (m_font.Get())
        m_normalColor = m_font.Get()->GetColor();
}

void CTextEntity::SetFont(const std::string& fileName)
{
    AssignFont(GetGUIResourceManager().GetFont(fileName, true, false));
}

void CTextEntity::AssignFont(const CFontHandle& font)
{
    // With a loaded font all three colours start over from it, so colours set earlier are lost:
    // call SetColor and SetHighlightColor after SetFont.
    m_font = font;
    if (m_font.Get())
        m_normalColor = m_highlightColor = m_currentColor = m_font.Get()->GetColor();
}

void CTextEntity::SetBorderSize(float w, float h)
{
    // -1 marks "no box". One -1 clears both sides, so (200, -1) is stored as (-1, -1) and no
    // half-set box remains.
    if (w == -1.0f || h == -1.0f)
        w = h = -1.0f;
    m_boxWidth = w;
    m_boxHeight = h;
}

void CTextEntity::SetColor(const std::string& hex)
{
    // Takes effect at once, even under the mouse; the highlight returns with the next
    // OnMouseOver(true).
    m_normalColor = m_currentColor = static_cast<uint32_t>(HexToInt(hex.c_str()));
}

void CTextEntity::SetHighlightColor(const std::string& hex)
{
    m_highlightColor = static_cast<uint32_t>(HexToInt(hex.c_str()));
}

void CTextEntity::SetTracking(float tracking)
{
    m_tracking = tracking;
    // The flag, not a special value, tells that tracking was set, so 0 or a negative number can be
    // used too. Until then the font's own tracking applies.
    m_trackingSet = true;
}

void CTextEntity::SetSpacing(float spacing)
{
    m_spacing = spacing;
    m_spacingSet = true;
}

float CTextEntity::GetSpacing() const
{
    if (m_spacingSet)
        return m_spacing;
    hgeFont* font = m_font.Get();
    return font ? font->GetSpacing() : 0.0f;
}

void CTextEntity::EnableClipping(float x, float y, float w, float h)
{
    // The rectangle is relative to the parent, not to this text: with the parent at (100, 50), an
    // x, y of (10, 5) becomes (110, 55). The parent's position is read at this call only.
    const CEntity* parent = GetParent();
    const float originX = parent ? parent->GetScrX() : 0.0f;
    const float originY = parent ? parent->GetScrY() : 0.0f;
    SetClippingRect(originX + x, originY + y, w, h);
}

float CTextEntity::GetHeight() const
{
    hgeFont* font = m_font.Get();
    return font ? font->GetHeight() * GetScrScale() : 0.0f;
}

float CTextEntity::GetWidth() const
{
    if (m_boxWidth != -1.0f && m_boxHeight != -1.0f)
        return m_boxWidth;
    hgeFont* font = m_font.Get();
    if (!font)
        return 0.0f;
    CFontStateGuard guard(font);
    font->SetScale(guard.Scale() * GetScrScale() * m_scale);
    if (m_trackingSet)
        font->SetTracking(m_tracking);
    return font->GetStringWidth(m_text.c_str());
}

float CTextEntity::GetWidth(const std::string& text) const
{
    hgeFont* font = m_font.Get();
    if (!font)
        return 0.0f;
    CFontStateGuard guard(font);
    const float screenScale = GetScrScale();
    font->SetScale(guard.Scale() * screenScale * m_scale);
    return screenScale * font->GetStringWidth(text.c_str());
}

void CTextEntity::Render()
{
    hgeFont* font = m_font.Get();
    // Must come before the guard, which reads the font at once.
    if (m_text.empty() || !font)
        return;
    CFontStateGuard guard(font);
    // Built from the saved scale, since SetScale replaces the font's own: 0.5 in the font, 2 on
    // screen and 1.5 here give 1.5.
    const float fontScale = guard.Scale() * GetScrScale() * m_scale;
    font->SetScale(fontScale);
    if (m_trackingSet)
        font->SetTracking(m_tracking);
    if (m_spacingSet)
        font->SetSpacing(m_spacing);
    font->SetColor(Quarnel::ScaleAlpha(m_currentColor, GetScrOpacity()));
    font->SetBlendMode(m_blend);

    BeginClipping();
    bool transformed = false;
    HGE* hge = HelperKit::Acquire();
    if (m_boxWidth == -1.0f || m_boxHeight == -1.0f) {
        const float angle = GetScrAngle();
        float x = GetScrX();
        float y = GetScrY();
        if (angle != 0.0f) {
            hge->Gfx_SetTransform(0, 0, x, y, -angle, 1, 1);
            transformed = true;
            // The transform already moves the origin to the entity, so keeping x and y would apply
            // the position twice.
            x = y = 0.0f;
        }
        // Middle alignment raises the text by half of all its lines, other alignments by half a
        // line. With a scaled height of 20 and y at 100, three lines start at 70 or at 90.
        const float lines = (m_alignment & HGETEXT_VERTMASK) == HGETEXT_MIDDLE ? float(CountTextLines(m_text)) : 1.0f;
        y -= font->GetHeight() * fontScale * lines * 0.5f;
        // The text goes in as an argument, not as the format, so a percent sign in it is printed
        // as it stands.
        font->printf(x, y, m_alignment, "%s", m_text.c_str());
    } else {
        const float w = GetScrScaleX() * m_boxWidth;
        const float h = GetScrScaleY() * m_boxHeight;
        // A centred box has the entity at its middle: x 300 and width 200 start it at 200.
        // Otherwise the entity's x is the left edge. This branch applies no rotation.
        const float x = (m_alignment & HGETEXT_CENTER) ? GetScrX() - w * 0.5f : GetScrX();
        const float y = std::trunc(GetScrY() - font->GetHeight() * fontScale * 0.5f);
        font->printfb(x, y, w, h, m_alignment, "%s", m_text.c_str());
    }
    EndClipping();
    // The transform is global to the renderer, so leaving it set would turn whatever is drawn
    // next.
    if (transformed)
        hge->Gfx_SetTransform();
    hge->Release();
}

std::vector<std::string> CTextEntity::PaginateWords(const std::string& text, float w, float h) const
{
    const std::vector<std::string> words = Words(text);
    hgeFont* font = m_font.Get();
    const float lineHeight =
        font ? GetScrScale() * font->GetHeight() * font->GetScale() * font->GetSpacing() * m_scale : 0.0f;

    std::string line;
    std::vector<std::string> lines;
    std::vector<std::string> pages;
    size_t i = 0;
    do {
        while (i < words.size()) {
            if (!(GetWidth(line + " " + words[i]) < w)) {
                // A word wider than the box goes alone on its line: waiting for room that
                // never comes would never end.
                if (!line.empty())
                    break;
                line = words[i++];
                break;
            }
            if (!line.empty())
                line += ' ';
            line += words[i++];
        }
        // Tested before the line is added, so a line is accepted while its top lies inside the
        // box. For a height of 50 and lines of 20 the sums 0, 20 and 40 pass and 60 starts a new
        // page: three lines a page.
        if (h <= lineHeight * float(lines.size())) {
            pages.push_back(Joined(lines, 0, lines.size()));
            lines.clear();
        }
        lines.push_back(line);
        line.clear();
    } while (i < words.size());
    // The loop runs at least once and ends by adding a line, so the result is never empty;
    // ExplodeText relies on this for tried.back(). An empty text gives one empty page when h is
    // above 0.
    pages.push_back(Joined(lines, 0, lines.size()));
    return pages;
}

std::vector<std::string> CTextEntity::ExplodeText(const std::string& text, float w, float h) const
{
    static const std::vector<std::string> kSentenceEnds = {".", "!", "?", "..."};
    const std::vector<std::string> sentences = SplitAfterDelimiters(text, kSentenceEnds);
    std::string current;
    std::vector<std::string> pages;
    size_t i = 0;
    while (i < sentences.size()) {
        // The pieces are joined without a separator, so each has to bring its own punctuation and
        // spacing.
        const std::vector<std::string> tried = PaginateWords(current + sentences[i], w, h);
        if (tried.size() <= 1) {
            current += sentences[i++];
        } else if (current.empty()) {
            // A sentence longer than a page: all its full pages are pages; only the last,
            // partly filled one waits for the following sentences.
            pages.insert(pages.end(), tried.begin(), tried.end() - 1);
            current = tried.back();
            ++i;
        } else {
            // i stays, so the same sentence is tried again on an empty page. That pass takes one
            // of the other two branches, and both advance i, so the loop ends. If A and B fit
            // together but C does not, "A B" becomes a page and C opens the next.
            pages.push_back(current);
            current.clear();
        }
    }
    // Adds what is still waiting. Without any sentences the result has no pages at all.
    if (!current.empty()) {
        const std::vector<std::string> rest = PaginateWords(current, w, h);
        pages.insert(pages.end(), rest.begin(), rest.end());
    }
    return pages;
}

} // namespace Quarnel
