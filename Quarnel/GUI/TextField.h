#pragma once
// The one-line text control: its text drawn centred in the rect with the font file named by
// the attribute "Font name". When editable it takes typed characters through a filter of
// character classes (Latin letters and digits always; separators, the European and the
// Cyrillic letters by flag) up to a maximum length, deletes with Backspace, fires its
// action on Enter and shows a blinking caret. Every change of the text posts "TextChanged"
// with the field. The text is drawn as plain text, never used as a format.
//
// The entity manager's ownership counts as one reference of the field, so a notification
// that holds it never deletes it. Main thread only.

#include "Quarnel/GUI/GUIControl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarnel {

class CTextField : public CGUIControl
{
public:
    static const std::string kTextChanged;

    CTextField();
    ~CTextField() override;

    void Update(float elapsed) override;
    void Render() override;
    // A click fires nothing.
    void OnLeftButton(bool down) override;

    // A different text is taken and "TextChanged" posted; length and classes are not checked.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    void SetTracking(float tracking);
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    // Negative: unlimited.
    int32_t GetMaxLength() const { return m_maxLength; }
    void SetMaxLength(int32_t length) { m_maxLength = length; }
    bool GetAcceptsSeparatorCharacters() const { return m_acceptsSeparators; }
    void SetAcceptsSeparatorCharacters(bool accepts) { m_acceptsSeparators = accepts; }
    bool GetAcceptsEuropeanCharacters() const { return m_acceptsEuropean; }
    void SetAcceptsEuropeanCharacters(bool accepts) { m_acceptsEuropean = accepts; }
    bool GetAcceptsCyrillicCharacters() const { return m_acceptsCyrillic; }
    void SetAcceptsCyrillicCharacters(bool accepts) { m_acceptsCyrillic = accepts; }
    bool IsCaretShown() const { return m_caretShown; }

    // Whether typing may add the byte, by its class and the flags (the length aside).
    bool Accepts(unsigned char c) const;

private:
    bool m_editable = false;
    float m_caretPeriod = 1.2f;
    bool m_caretShown = false;
    float m_caretTimer = 0.0f;
    bool m_acceptsSeparators = true;
    bool m_acceptsEuropean = false;
    bool m_acceptsCyrillic = false;
    std::string m_text;
    int32_t m_maxLength = -1;
    std::unique_ptr<float> m_tracking;
};

} // namespace Quarnel
