#pragma once
// The kit's bitmap font: one sprite per character code on one texture, read from the kit's
// text description ("[HGEFONT]", "Bitmap=", "Char=" lines) in a file or in memory.
// Polymorphic: a subclass may change how text is drawn (Render) and measured
// (GetStringWidth); printf and printfb format into one buffer shared by all fonts and call
// them. The font owns its letters and releases its texture; it holds one reference on the
// kit object. Main thread only.

#include "Kit/HGE.h"
#include "Kit/hgeSprite.h"

#include <cstddef>

#define HGETEXT_LEFT 0
#define HGETEXT_RIGHT 1
#define HGETEXT_CENTER 2
#define HGETEXT_HORZMASK 0x03
#define HGETEXT_TOP 0
#define HGETEXT_BOTTOM 4
#define HGETEXT_MIDDLE 8
#define HGETEXT_VERTMASK 0x0C

class hgeFont
{
public:
    // Reads the description file through Resource_Load; a missing file leaves the font empty.
    explicit hgeFont(const char* filename, bool bMipmap = false);
    // With size not 0 the description is taken from memory and name serves for messages
    // and the folder of the "Bitmap" file; with size 0 description is a file name. A given
    // texture is used instead of any "Bitmap" line (and released with the font).
    hgeFont(const char* description, DWORD size, const char* name, HTEXTURE texture, bool bMipmap = false);
    virtual ~hgeFont();
    hgeFont(const hgeFont&) = delete;
    hgeFont& operator=(const hgeFont&) = delete;

    virtual void Render(float x, float y, int align, const char* string);
    virtual float GetStringWidth(const char* string, bool bMultiline = true) const;

    // Formats into the shared buffer (at most 2047 characters) and calls Render.
    void printf(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // Formats, wraps words into width w, aligns in the box and calls Render.
    void printfb(float x, float y, float w, float h, int align, const char* format, ...)
        __attribute__((format(printf, 7, 8)));

    void SetColor(DWORD col);
    void SetZ(float z);
    void SetBlendMode(int blend);
    void SetScale(float scale) { fScale = scale; }
    void SetProportion(float prop) { fProportion = prop; }
    void SetRotation(float rot) { fRot = rot; }
    void SetTracking(float tracking) { fTracking = tracking; }
    void SetSpacing(float spacing) { fSpacing = spacing; }

    DWORD GetColor() const { return dwCol; }
    float GetZ() const { return fZ; }
    int GetBlendMode() const { return nBlend; }
    float GetScale() const { return fScale; }
    float GetProportion() const { return fProportion; }
    float GetRotation() const { return fRot; }
    float GetTracking() const { return fTracking; }
    float GetSpacing() const { return fSpacing; }
    float GetHeight() const { return fHeight; }
    hgeSprite* GetSprite(char chr) const { return letters[(unsigned char)chr]; }
    float GetPreWidth(char chr) const { return pre[(unsigned char)chr]; }
    float GetPostWidth(char chr) const { return post[(unsigned char)chr]; }
    HTEXTURE GetTexture() const { return hTexture; }

    static constexpr int kBufferSize = 2048;

protected:
    // The letter drawn for a code: its own, else '?', else none (-1).
    int LetterFor(unsigned char code) const;
    // Draws one letter at the pen position and moves the pen on.
    void DrawLetter(int letter, float* fx, float y);
    // The plain width rule: letters, pre, post and tracking, times scale and proportion.
    float PlainStringWidth(const char* string, bool bMultiline) const;
    // Where a line starts for the alignment, given the width of the line.
    float AlignedStart(float x, int align, float lineWidth) const;

    static char buffer[kBufferSize];

    HGE* hge;
    HTEXTURE hTexture;
    hgeSprite* letters[256];
    float pre[256];
    float post[256];
    float fHeight;
    float fScale;
    float fProportion;
    float fRot;
    float fTracking;
    float fSpacing;
    DWORD dwCol;
    float fZ;
    int nBlend;

private:
    void Load(const char* description, DWORD size, const char* name, bool bMipmap);
    void Parse(const char* text, size_t size, const char* name, bool bMipmap);
};
