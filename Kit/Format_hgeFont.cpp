/*
 * Draws and measures text with colour markup by reading it one step at a time. ReadMarkup looks at
 * the text under a pointer and answers with a character, a colour or the end, plus the number of
 * bytes used; Render and StripFormatting loop over it, moving on by that count and passing the
 * colour reached back in. Widths come from stripping the text first and measuring the plain copy.
 */
#include "Kit/Format_hgeFont.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Indexed by the digit itself. Entry 0 only keeps digits and indices in line, as ReadMarkup
// answers "^0" with the font colour before it looks here.
const DWORD kPalette[9] = {0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x000000};

DWORD Clamp255(int v)
{
    return DWORD(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// "[color:RGB:r, g, b]" in decimal, else hexadecimal, through the first ']'.
bool ReadColourForm(const char* text, int* consumed, DWORD* rgb)
{
    const char* close = std::strchr(text, ']');
    if (!close)
        return false;
    int r, g, b;
    // Hexadecimal is tried only when the decimal scan stops short of three numbers. "80, 80, ff"
    // fails at its third part and is then read wholly as hexadecimal, giving 128, 128, 255, while
    // "80, 80, 80" stays decimal.
    if (std::sscanf(text, "[color:RGB:%d, %d, %d]", &r, &g, &b) != 3) {
        unsigned ur, ug, ub;
        if (std::sscanf(text, "[color:RGB:%x, %x, %x]", &ur, &ug, &ub) != 3)
            return false;
        // Large hexadecimal parts would wrap negative as ints: keep them large.
        r = ur > 255 ? 255 : int(ur);
        g = ug > 255 ? 255 : int(ug);
        b = ub > 255 ? 255 : int(ub);
    }
    // Each part is clamped, so a number beyond 255 cannot spill into the next channel.
    *rgb = Clamp255(r) << 16 | Clamp255(g) << 8 | Clamp255(b);
    *consumed = int(close - text) + 1;
    return true;
}
} // namespace

// An End step has consumed 0, so a loop must test for it before advancing. Other steps consume at
// least one byte, which guarantees progress.
CFormat_hgeFont::MarkupStep CFormat_hgeFont::ReadMarkup(const char* text, DWORD current, DWORD fontColour)
{
    MarkupStep step;
    if (!text || !*text)
        return step;
    if (*text != '^') {
        step.kind = MarkupStep::Character;
        step.character = *text;
        step.consumed = 1;
        return step;
    }
    char next = text[1];
    if (!next)
        return step; // a '^' at the end ends the text
    if (next == '0') {
        step.kind = MarkupStep::Colour;
        // Takes the font colour whole, alpha included, unlike the palette and RGB forms, which
        // keep the current alpha.
        step.colour = fontColour;
        step.consumed = 2;
        return step;
    }
    if (next >= '1' && next <= '8') {
        step.kind = MarkupStep::Colour;
        step.colour = (current & 0xFF000000u) | kPalette[next - '0'];
        step.consumed = 2;
        return step;
    }
    if (next == '[') {
        DWORD rgb = 0;
        int consumed = 0;
        if (ReadColourForm(text + 1, &consumed, &rgb)) {
            step.kind = MarkupStep::Colour;
            step.colour = (current & 0xFF000000u) | rgb;
            // The count from ReadColourForm starts at the '[', so the '^' is added here.
            step.consumed = 1 + consumed;
            return step;
        }
        // No colour form: the '^' is an ordinary character.
        step.kind = MarkupStep::Character;
        step.character = '^';
        step.consumed = 1;
        return step;
    }
    // Any other character: the '^' is dropped and the character stands as it is.
    step.kind = MarkupStep::Character;
    step.character = next;
    step.consumed = 2;
    return step;
}

// A null string skips the loop and yields an empty copy, so the caller has an array to delete[] in
// that case too.
char* CFormat_hgeFont::StripFormatting(const char* string) const
{
    std::string out;
    DWORD colour = dwCol;
    for (const char* p = string; p;) {
        MarkupStep step = ReadMarkup(p, colour, dwCol);
        if (step.kind == MarkupStep::End)
            break;
        if (step.kind == MarkupStep::Colour)
            colour = step.colour;
        else
            out += step.character;
        p += step.consumed;
    }
    char* copy = new char[out.size() + 1];
    std::memcpy(copy, out.c_str(), out.size() + 1);
    return copy;
}

float CFormat_hgeFont::GetStringWidth(const char* string, bool bMultiline) const
{
    char* plain = StripFormatting(string);
    float width = PlainStringWidth(plain, bMultiline);
    delete[] plain;
    return width;
}

void CFormat_hgeFont::Render(float x, float y, int align, const char* string)
{
    if (!string)
        return;
    // Alignment measures the line without its markup.
    float fx = AlignedStart(x, align, GetStringWidth(string, false));
    DWORD colour = dwCol;
    for (const char* p = string;;) {
        MarkupStep step = ReadMarkup(p, colour, dwCol);
        if (step.kind == MarkupStep::End)
            break;
        p += step.consumed;
        if (step.kind == MarkupStep::Colour) {
            colour = step.colour;
            continue;
        }
        if (step.character == '\n') {
            y += float(int(fHeight * fScale * fSpacing));
            // p is already past the newline, so the new line is aligned by the text that follows
            // it.
            fx = AlignedStart(x, align, GetStringWidth(p, false));
            continue;
        }
        // Without the cast, bytes above 127 would become negative where char is signed.
        int letter = LetterFor((unsigned char)step.character);
        if (letter >= 0)
            letters[letter]->SetColor(colour);
        DrawLetter(letter, &fx, y);
    }
}
