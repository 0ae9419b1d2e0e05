#pragma once
// One 8-bit Windows code page (1252 by default; 1250 and 1251 selectable), the
// character set of typed text and of the game's strings. Converts Unicode to the page's
// bytes and back; characters the page has no byte for are dropped, never replaced.
// A value type without shared state: any thread may use its own copy.

#include <string>

class CodePage
{
public:
    static constexpr int kDefault = 1252;

    CodePage() = default;

    static bool IsSupported(int number);
    // Selects a page; false and no change for a page the kit doesn't have.
    bool Select(int number);
    int Number() const { return m_number; }

    // The page's byte for a Unicode character, or -1 when the page has none.
    int FromUnicode(char32_t character) const;
    // The Unicode character of a byte, or 0 for the few bytes the page leaves undefined.
    char32_t ToUnicode(unsigned char byte) const;

    // UTF-8 text in the page's bytes. Unmappable characters and malformed sequences are
    // left out.
    std::string FromUtf8(const std::string& utf8) const;

private:
    int m_number = kDefault;
};
