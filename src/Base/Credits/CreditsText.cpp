/*
 * Draws and scrolls the credits column. The scroll offset is the screen height of the content's
 * top edge: SetRect puts it at the bottom of the rectangle, Update lowers it as time passes, and
 * Render lays everything out downward from it. Render also measures the content height, which
 * Update needs to tell when the column has left the rectangle, so the end is not detected before
 * the first Render.
 */
#include "src/Base/Credits/CreditsText.h"

#include "Kit/hgeFont.h"
#include "Kit/hgeResourceManager.h"
#include "Kit/hgeSprite.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Saving/StringTable.h"

#include <cmath>

namespace {

struct SSection
{
    // A key for the string table, while the names beside it are drawn as they stand.
    const char* headingKey;
    // Does not own its elements; the arrays behind it live as long as the static table below.
    std::initializer_list<const char*> names;
};

// The demo's own staff list; the counts per section are what the layout is made for.
const SSection kSections[] = {
    {"CREDITS_PRODUCERS", {"Maren Oakes", "Tobias Wren", "Ilse Varga"}},
    {"CREDITS_GAME_DESIGN", {"Perrin Lacy"}},
    {"CREDITS_HEAD_PROGRAMMING", {"Dana Kestrel"}},
    {"CREDITS_PROGRAMMING", {"Ansel Moor", "Rhea Calloway", "Jonas Fenn", "Keiko Brandt"}},
    {"CREDITS_ART_DIRECTOR", {"Solene Marsh"}},
    {"CREDITS_LEAD_ARTIST", {"Idris Penhale"}},
    {"CREDITS_ARTISTS",
     {"Noor Ashby", "Felix Tamm", "Greta Oyelaran", "Milo Ferro", "Ines Halloway", "Casper Lund", "Yara Quill",
      "Otto Brennan", "Lena Sorrel"}},
    {"CREDITS_3D_AND_ANIMATIONS", {"Rufus Vale", "Ada Kinsley", "Bram Hollis", "Elin Dagher", "Sami Corwen"}},
    {"CREDITS_QUALITY_ASSURANCE", {"Wyn Ellery", "Pia Stroud"}},
    {"CREDITS_MUSIC_SOUND", {"Caius Winter"}},
};

const char* const kMakerLine = "Made with the Quarnel engine by its demo team";

// Replaces the top byte and keeps the rest: 0xFF141414 with alpha 128 gives 0x80141414. Alpha must
// stay within 0 to 255, as higher bits are shifted out.
uint32_t WithAlpha(uint32_t color, uint32_t alpha)
{
    return (alpha << 24) | (color & 0x00FFFFFFu);
}

} // namespace

const char* const CCreditsText::kFontFile = "data/Font/comics.fnt";

CCreditsText::CCreditsText()
{
    // Only a starting value: Render puts the current opacity into both colours again.
    const uint32_t alpha = uint32_t(255.0f * GetScrOpacity());
    m_groupColor = WithAlpha(0xFF141414u, alpha);
    m_nameColor = WithAlpha(0xFF323232u, alpha);
}

CCreditsText::~CCreditsText() = default;

void CCreditsText::SetRect(float x, float y, float w, float h)
{
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
    SetClippingRect(x, y, w, h);
    m_scrollOffset = y + h;
}

void CCreditsText::Update(float elapsed)
{
    m_scrollOffset -= m_speed * elapsed;
    // With the top at 100, a height of 300 and content 1500 high, the offset runs from 400 to
    // below -1400, which takes about 60 seconds at speed 30. The height is -1 until Render has
    // measured it, hence the first test.
    if (m_contentHeight > 0.0f && m_scrollOffset < m_y - m_contentHeight) {
        if (m_cyclic)
            m_scrollOffset = m_y + m_h;
        else
            Stop();
    }
}

void CCreditsText::Render()
{
    const float s = GetScrScale();
    const float o = m_scrollOffset;
    const float cx = m_x + m_w * 0.5f;
    const uint32_t alpha = uint32_t(std::trunc(255.0f * GetScrOpacity()));
    const uint32_t groupColor = WithAlpha(m_groupColor, alpha);
    const uint32_t nameColor = WithAlpha(m_nameColor, alpha);

    BeginClipping();
    Quarnel::CFontHandle handle = Quarnel::CResourceManager::Instance()->GetFont(kFontFile, true, false);
    hgeFont* font = handle.Get();
    float tracking = 0.0f;
    if (font) {
        // Scale, tracking and colour stay set on the font object, so the tracking is remembered
        // here and put back at the end.
        tracking = font->GetTracking();
        font->SetScale(s);
        font->SetTracking(-10.5f);
    }

    PelfroFramework::CEngine* engine = PelfroFramework::GetEngine();
    // Without an engine or resource manager the logos are skipped and the text is still drawn.
    hgeResourceManager* resources = engine ? engine->GetResourceManager() : nullptr;
    const struct
    {
        const char* name;
        // Distance below the top of the content at scale 1.
        float dy;
    } logos[] = {{"TandrilLogoMini", 80.0f}, {"GameLogoMini", 240.0f}};
    for (const auto& logo : logos) {
        hgeSprite* sprite = resources ? resources->GetSprite(logo.name) : nullptr;
        if (!sprite)
            continue;
        sprite->SetColor(WithAlpha(0xFFFFFFFFu, alpha));
        sprite->RenderEx(cx, o + logo.dy * s, 0.0f, s, s);
    }

    const StringTable& strings = StringTable::Instance();
    float y = o + 280.0f;
    for (const SSection& section : kSections) {
        if (font) {
            font->SetColor(groupColor);
            font->Render(cx, y, HGETEXT_CENTER, strings.GetString(section.headingKey).c_str());
        }
        // y advances even when the font is missing, so the height is still measured and Update can
        // finish. A section of three names takes 15 + 3 * 40 + 100 = 235 at scale 1.
        y += 15.0f * s;
        if (font)
            font->SetColor(nameColor);
        for (const char* name : section.names) {
            y += 40.0f * s;
            if (font)
                font->Render(cx, y, HGETEXT_CENTER, name);
        }
        y += 100.0f * s;
    }
    if (font) {
        font->SetColor(groupColor);
        const std::string closing = std::string(kMakerLine) + "\n\n" + strings.GetString("ALL_RIGHTS");
        font->Render(cx, y, HGETEXT_CENTER, closing.c_str());
    }
    // Adds room for three lines of closing text. At scale 1 the ten sections with 28 names give
    // 280 + 1150 + 1120 = 2550, and the height becomes 2670.
    m_contentHeight = (y - o) + 3.0f * 40.0f * s;

    if (font) {
        font->SetColor(0xFFFFFFFFu);
        font->SetScale(1.0f);
        font->SetTracking(tracking);
    }
    EndClipping();
}
