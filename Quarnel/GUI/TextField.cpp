/*
 * Runs a one-line text field frame by frame. Update handles the key equivalent and the mouse,
 * then, for an editable field, reads at most one character, turns it into an edit or an action and
 * advances the caret's blink. Edits go through SetText, which stores the text and posts the
 * notification. Render borrows the shared font, changes its scale, colour and tracking for one
 * draw and puts them back.
 */
#include "Quarnel/GUI/TextField.h"

#include "Kit/HelperKit.h"
#include "Kit/hgeFont.h"
#include "Quarnel/Core/GameLog.h"
#include "Quarnel/Core/KeyboardOwner.h"
#include "Quarnel/Core/Notification/NotificationCenter.h"
#include "Quarnel/GUI/GUIResources.h"
#include "Quarnel/Render/ColorString.h"
#include "Quarnel/Render/ResourceManager.h"

#include <cmath>
#include <cstring>
#include <variant>

namespace Quarnel {

const std::string CTextField::kTextChanged = "TextChanged";

namespace {

const char kSeparators[] = "()-[]_ .";
const unsigned char kEuropean[] = {0xE4, 0xE5, 0xF6, 0xC4, 0xC5, 0xD6};

// Explicit ranges keep the result independent of the C locale, which isalnum would follow.
bool IsLatinOrDigit(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

CTextField::CTextField()
{
    // Stands for the entity manager's ownership: a notification's reference on the field
    // must not be the last one.
    AddRef();
}

CTextField::~CTextField() = default;

bool CTextField::Accepts(unsigned char c) const
{
    if (IsLatinOrDigit(c))
        return true;
    if (m_acceptsEuropean)
        for (unsigned char e : kEuropean)
            if (c == e)
                return true;
    // This admits 0xC0 to 0xFF, a range that includes every byte of kEuropean, so with this flag
    // on the European flag makes no difference.
    if (m_acceptsCyrillic && c >= 0xC0)
        return true;
    // strchr also finds the terminating zero, so without the test for 0 a zero byte would count as
    // a separator.
    return m_acceptsSeparators && c != 0 && std::strchr(kSeparators, c) != nullptr;
}

void CTextField::SetText(const std::string& text)
{
    // An unchanged text posts nothing, so a listener that sets the same text again starts no
    // further round. The new text is stored before the post, so listeners read the new one.
    if (text == m_text)
        return;
    m_text = text;
    CNotificationCenter::Instance()->PostNotification(kTextChanged, this);
}

// A null m_tracking means the font's own tracking is used; any value set here, 0 included,
// overrides it.
void CTextField::SetTracking(float tracking)
{
    m_tracking.reset(new float(tracking));
}

void CTextField::OnLeftButton(bool) {}

void CTextField::Update(float elapsed)
{
    FireKeyEquivalent();
    UpdateMouse();
    if (!m_editable)
        return;
    HGE* hge = HelperKit::Acquire();
    // Characters typed into the shown console are the console's.
    const int c = CKeyboardOwner::IsTaken() ? 0 : hge->Input_GetChar();
    hge->Release();
    const std::string before = m_text;
    switch (c) {
    case 0:
    case 27:
        break;
    case 8:
        if (!m_text.empty())
            SetText(m_text.substr(0, m_text.size() - 1));
        break;
    case 13:
        FireAction();
        break;
    default:
        // A maximum of 0 lets nothing be typed, and a negative one lifts the limit. The range test
        // precedes the cast to a byte, which would otherwise fold 321 to 65 and accept it as 'A'.
        if ((m_maxLength < 0 || m_text.size() < static_cast<size_t>(m_maxLength)) && c > 0 && c < 256 &&
            Accepts(static_cast<unsigned char>(c)))
            SetText(m_text + static_cast<char>(c));
        break;
    }
    // An edit restarts the blink just after zero, so the caret is visible while typing. A refused
    // character changes no text and lets the blink run on.
    if (m_text != before)
        m_caretTimer = 0.01f;
    else
        m_caretTimer += elapsed;
    // Counts half periods; the caret shows in the even ones. With a period of 1.2, a timer of 0.3
    // gives 0 (shown), 0.7 gives 1 (hidden) and 1.3 gives 2 (shown).
    const float n = std::trunc(m_caretTimer / m_caretPeriod * 2.0f);
    m_caretShown = std::fmod(n, 2.0f) == 0.0f;
}

void CTextField::Render()
{
    const Attribute* attribute = GetAttribute("Font name");
    std::string fontName;
    if (attribute) {
        // std::get throws when the attribute holds another type than a string; the field is then
        // not drawn and the error is logged at each Render.
        try {
            fontName = std::get<std::string>(*attribute);
        } catch (const std::bad_variant_access& failure) {
            CGameLog::Error("{}", {failure.what()});
            return;
        }
    }
    // The handle stays in scope until the draw ends, because font is a raw pointer taken from it.
    CFontHandle handle = GetGUIResourceManager().GetFont(fontName, true, false);
    hgeFont* font = handle.Get();
    if (!font)
        return;
    // Saved after the last early return, so every path that changes the font also reaches the
    // restoring calls at the end.
    const DWORD savedColor = font->GetColor();
    const float savedTracking = font->GetTracking();
    const float savedScale = font->GetScale();
    if (m_tracking)
        font->SetTracking(*m_tracking);
    const float scale = savedScale * GetScrScale();
    font->SetScale(scale);
    font->SetColor(Quarnel::ScaleAlpha(savedColor, GetScrOpacity()));

    const SRect& r = m_rect;
    // Centres the line vertically: a rect at y 100 with height 40 and a font height of 20 at scale
    // 1 give 100 + 20 - 10 = 110.
    const float cy = r.y + r.h * 0.5f - font->GetHeight() * scale * 0.5f;
    if (m_editable) {
        // The width is measured without the caret and the text drawn from a computed left edge.
        // Centring the string with its caret would make the text jump sideways at each blink.
        const float half = std::trunc(GetScrScale() * font->GetStringWidth(m_text.c_str()) * 0.5f);
        font->printf(r.x + r.w * 0.5f - half, cy, HGETEXT_LEFT, m_caretShown ? "%s|" : "%s", m_text.c_str());
    } else {
        font->printf(r.x + r.w * 0.5f, cy, HGETEXT_CENTER, "%s", m_text.c_str());
    }
    font->SetScale(savedScale);
    font->SetTracking(savedTracking);
    font->SetColor(savedColor);
}

} // namespace Quarnel
