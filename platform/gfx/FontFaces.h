#pragma once
// Where glyphs come from: the mapping of the program's face names onto the installed
// faces, and a realised font (a face at one pixel size and quality) with its glyph
// cache. Text is measured and drawn on the user-interface thread only; the caches are
// not locked.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/FontObject.h"
#include "platform/gfx/Regions.h"  // TPointF

enum TFaceFamily : int { ffSans, ffSerif, ffMono };

struct TFaceMapping {
    TFaceFamily Family = ffSans;
    bool TrueType = true;  // false for the names that were bitmap fonts on the original platform
    bool Symbol = false;   // the bytes of the text are Symbol codes, not Windows-1251
};

// The installed family a face name is drawn with; names the table does not know go by
// the pitch and family bits (fixed pitch or FF_MODERN: mono, FF_ROMAN: serif, else sans).
TFaceMapping MapFaceName(const String& FaceName, Byte PitchAndFamily);

// The file of a family's face in the given style, and of the face that supplies the
// glyphs a face lacks. Raises EInvalidGraphic when the fonts are not installed.
String FaceFilePath(TFaceFamily Family, bool Bold, bool Italic);
String FallbackFaceFilePath(bool Bold, bool Italic);

// The Unicode character of a Windows-1251 byte; 0 for the one byte that has none (0x98).
char32_t Cp1251ToUnicode(Byte Ch);
// The Unicode character of a byte of the "Symbol" face (0xB7 the bullet U+2022); 0 for
// the bytes the face leaves empty.
char32_t SymbolToUnicode(Byte Ch);

// A glyph's outline: closed contours in pixels, relative to the pen position on the
// baseline, y growing downwards; curves are flattened into short lines.
using TGlyphOutline = std::vector<std::vector<TPointF>>;

// One rendered glyph: its advance and its coverage bitmap relative to the pen position.
struct TGlyph {
    int Advance = 0;   // whole pixels along the (unrotated) baseline
    int Left = 0;      // bitmap's left edge, right of the pen
    int Top = 0;       // bitmap's top row, above the baseline
    int Width = 0;
    int Height = 0;
    std::vector<Byte> Coverage;  // Width * Height values 0..255, rows top down
};

struct TFontInstanceKey {
    TFaceFamily Family = ffSans;
    bool Bold = false;
    bool Italic = false;
    bool AntiAliased = true;
    bool Symbol = false;
    int EmHeight64 = 0;  // em size, 1/64 pixel
    int EmWidth64 = 0;
    bool operator==(const TFontInstanceKey&) const = default;
};

struct TFaceSize;

// A face realised at one pixel size: its metrics and its glyphs.
class TFontInstance {
public:
    TFontInstance(const TFontInstanceKey& Key);
    ~TFontInstance();
    TFontInstance(const TFontInstance&) = delete;
    TFontInstance& operator=(const TFontInstance&) = delete;

    const TFontInstanceKey Key;
    int Ascent = 0, Descent = 0, Height = 0, EmHeight = 0;
    int InternalLeading = 0, ExternalLeading = 0, AveCharWidth = 0, MaxCharWidth = 0;
    int UnderlineOffset = 0, UnderlineThickness = 1;  // top of the line, below the baseline
    int StrikeOutOffset = 0, StrikeOutThickness = 1;  // top of the line, above the baseline

    // The glyph of a byte of text (a Windows-1251 character, or a Symbol code for the
    // "Symbol" face; the replacement glyph for a byte with no character) and of a
    // Unicode character; the face's own, else the fallback face's, else the face's
    // replacement glyph.
    const TGlyph& CharGlyph(Byte Ch) const {
        const TGlyph* g = FByteGlyphs[Ch];
        return g != nullptr ? *g : LoadByteGlyph(Ch);
    }
    const TGlyph& UnicodeGlyph(char32_t Ch) const;
    int CharAdvance(Byte Ch) const { return CharGlyph(Ch).Advance; }
    // The Unicode character a byte of text stands for in this face.
    char32_t ByteToUnicode(Byte Ch) const { return Key.Symbol ? SymbolToUnicode(Ch) : Cp1251ToUnicode(Ch); }

    // The same character rendered with its baseline turned by Escapement (tenths of a
    // degree, counter-clockwise); Advance is the unrotated one.
    const TGlyph& RotatedCharGlyph(Byte Ch, int Escapement) const;
    const TGlyph& RotatedUnicodeGlyph(char32_t Ch, int Escapement) const;

    // The outline of a Unicode character, unrotated (text put in a path).
    TGlyphOutline Outline(char32_t Ch) const;

private:
    const TGlyph& LoadByteGlyph(Byte Ch) const;
    TGlyph Render(char32_t Ch, int Escapement) const;
    // The face that has the character (the fallback face when the main one lacks it)
    // and its glyph index there, with that face's size made current.
    // Plain asks for the regular faces a struck bold draws with.
    TFaceSize* FaceFor(char32_t Ch, unsigned* Index, bool Plain = false) const;
    // A bold face drawn hard-edged: hinted at text sizes its stems snap to the single
    // pixel of the regular face, so its glyphs are the regular ones struck twice, one
    // pixel apart, and a pixel wider, as the bitmap fonts' bold was drawn.
    bool Struck() const { return Key.Bold && !Key.AntiAliased; }

    std::unique_ptr<TFaceSize> FMain, FFallback;
    std::unique_ptr<TFaceSize> FPlainMain, FPlainFallback;  // the regular faces of a struck bold
    mutable const TGlyph* FByteGlyphs[256] = {};
    mutable std::unordered_map<std::uint64_t, std::unique_ptr<TGlyph>> FGlyphs;
};

// Whether a face's glyphs are drawn anti-aliased at a quality (LOGFONT's lfQuality):
// hinted and hard-edged for NONANTIALIASED_QUALITY, and for the faces that were bitmap
// fonts ("MS Sans Serif", "System"...) at the default, draft and proof qualities, as those
// fonts looked; smoothed otherwise.
bool SmoothedGlyphs(const TFaceMapping& Face, Byte Quality);
// The shared realisation of a font description (created once per distinct key).
const TFontInstance& RealiseFont(const LOGFONT& lf);

// The glyph and advance of one character of a text: a byte of narrow text goes through
// the face's byte codes, a UTF-16 unit of wide text is a Unicode character.
inline const TGlyph& TextGlyph(const TFontInstance& Fi, char Ch) { return Fi.CharGlyph(static_cast<Byte>(Ch)); }
inline const TGlyph& TextGlyph(const TFontInstance& Fi, char16_t Ch) { return Fi.UnicodeGlyph(Ch); }
inline char32_t TextCharCode(const TFontInstance& Fi, char Ch) { return Fi.ByteToUnicode(static_cast<Byte>(Ch)); }
inline char32_t TextCharCode(const TFontInstance&, char16_t Ch) { return Ch; }
