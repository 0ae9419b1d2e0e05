#pragma once
// A font that draws inline colour markup: "^0" back to the font colour, "^1".."^8" red,
// green, yellow, blue, cyan, magenta, white, black with the current alpha, and
// "^[color:RGB:r, g, b]" in decimal or hexadecimal (each part clamped to 0..255). A '^'
// before any other character is dropped; before a '[' that is no colour form it is drawn;
// at the end it ends the text. Widths and alignment measure the text without markup.

#include "Kit/hgeFont.h"

#include <string>

class CFormat_hgeFont : public hgeFont
{
public:
    using hgeFont::hgeFont;
    ~CFormat_hgeFont() override = default;

    void Render(float x, float y, int align, const char* string) override;
    float GetStringWidth(const char* string, bool bMultiline = true) const override;
    // The text without markup, owned by the caller (delete[]).
    virtual char* StripFormatting(const char* string) const;

    // One step of the markup reader, shared by drawing and stripping so they always agree.
    struct MarkupStep
    {
        enum Kind
        {
            End,
            Character,
            Colour
        } kind = End;
        char character = 0;
        DWORD colour = 0;
        int consumed = 0;
    };
    static MarkupStep ReadMarkup(const char* text, DWORD current, DWORD fontColour);
};
