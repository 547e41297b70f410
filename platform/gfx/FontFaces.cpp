// The font engine on FreeType: face files, realised sizes and the glyph cache.
#include "platform/gfx/FontFaces.h"
#include "platform/rtl/CodePages.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SIZES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Turns a font description into a realised font and renders, caches and outlines its glyphs.
// RealiseFont reduces a LOGFONT to a key of family, style, smoothing and em size, and the engine
// keeps one instance per key. An instance reads its metrics from the main face and renders glyphs
// on demand, going to a fallback face for characters the main one lacks. Open faces are shared by
// the instances, so an instance must make its own size current, and set or clear the face's
// transform, before it loads a glyph.
const char* const kFontDirs[] = {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"};
const char* const kFallbackDir = "/usr/share/fonts/truetype/dejavu/";

struct TFaceNameEntry {
    const char* Name;
    TFaceFamily Family;
    // Decides smoothing, not the file: "Arial" and "MS Sans Serif" both draw from the sans family,
    // but at the default quality the second is hard-edged.
    bool TrueType;
    bool Symbol = false;
};

const TFaceNameEntry kFaceNames[] = {
    {"Arial", ffSans, true},
    {"Tahoma", ffSans, true},
    {"Verdana", ffSans, true},
    {"Microsoft Sans Serif", ffSans, true},
    {"Segoe UI", ffSans, true},
    {"Liberation Sans", ffSans, true},
    {"DejaVu Sans", ffSans, true},
    {"MS Sans Serif", ffSans, false},
    {"System", ffSans, false},
    {"Small Fonts", ffSans, false},
    {"Times New Roman", ffSerif, true},
    {"Liberation Serif", ffSerif, true},
    {"MS Serif", ffSerif, false},
    {"Courier New", ffMono, true},
    {"Lucida Console", ffMono, true},
    {"Liberation Mono", ffMono, true},
    {"Courier", ffMono, false},
    {"Terminal", ffMono, false},
    {"Fixedsys", ffMono, false},
    // Its Greek letters, signs and bullets are drawn from the sans faces by their codes.
    {"Symbol", ffSans, true, true},
};

// Packs the family (0 to 2) into the low two bits and the flags into bits 2 to 5, so a bold mono
// face gives 2 | 4 = 6; the two em sizes are then mixed in. A field added to the key takes part in
// equality by itself, but has to be added here to spread the hash.
std::size_t HashKey(const TFontInstanceKey& k) {
    std::size_t h = static_cast<std::size_t>(k.Family) | (k.Bold << 2) | (k.Italic << 3) | (k.AntiAliased << 4) |
                    (k.Symbol << 5);
    h = h * 1000003u ^ static_cast<std::size_t>(k.EmHeight64);
    h = h * 1000003u ^ static_cast<std::size_t>(k.EmWidth64);
    return h;
}

struct TKeyHash {
    std::size_t operator()(const TFontInstanceKey& k) const { return HashKey(k); }
};

// The process's FreeType library, its open faces and the realised fonts. Destroyed at
// exit in the order FreeType needs: sizes, then faces, then the library.
class TFontEngine {
public:
    // A throw here leaves the static in Engine() unconstructed, so the next call tries again.
    TFontEngine() {
        if (FT_Init_FreeType(&FLibrary) != 0) throw EInvalidGraphic("The font engine could not start");
    }
    ~TFontEngine() {
        // Cleared by hand because members are destroyed after this body has run, when the faces
        // that the sizes belong to would already be gone.
        FInstances.clear();
        for (auto& [path, face] : FFaces) FT_Done_Face(face);
        FT_Done_FreeType(FLibrary);
    }

    // Opens a file once and hands the same FT_Face to every caller; the engine keeps ownership. A
    // failed open is not recorded, so a later call tries the file again.
    FT_Face Face(const String& Path) {
        auto it = FFaces.find(Path);
        if (it != FFaces.end()) return it->second;
        FT_Face face = nullptr;
        if (FT_New_Face(FLibrary, Path.c_str(), 0, &face) != 0)
            throw EInvalidGraphic("Cannot open the font file " + Path);
        FFaces.emplace(Path, face);
        return face;
    }

    // The instance is built before it is inserted, so a constructor that throws leaves no entry
    // behind. Held by pointer, it keeps its address when the map grows, which the descriptions
    // kept by RealiseFont rely on.
    const TFontInstance& Instance(const TFontInstanceKey& Key) {
        auto it = FInstances.find(Key);
        if (it == FInstances.end()) it = FInstances.emplace(Key, std::make_unique<TFontInstance>(Key)).first;
        return *it->second;
    }

private:
    FT_Library FLibrary = nullptr;
    std::unordered_map<String, FT_Face> FFaces;
    std::unordered_map<TFontInstanceKey, std::unique_ptr<TFontInstance>, TKeyHash> FInstances;
};

TFontEngine& Engine() {
    static TFontEngine engine;
    return engine;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int Nearest(double v) { return static_cast<int>(std::lround(v)); }
// Metrics that bound the glyphs round outwards, as the screen fonts' cells do (less the
// rounding of the em size to 1/64 pixel).
int CeilPixels(double v) { return static_cast<int>(std::ceil(v - 0.02)); }

}  // namespace

// A face opened at one size of its own, so many sizes of a face can be used at once.
struct TFaceSize {
    FT_Face Face = nullptr;
    FT_Size Size = nullptr;
    TFaceSize(FT_Face f, const TFontInstanceKey& k) : Face(f) {
        if (FT_New_Size(Face, &Size) != 0) throw EInvalidGraphic("The font engine could not size a face");
        // FT_Set_Char_Size changes the face's active size, so the new one must be active first or
        // another instance's size would be altered. At 72 dpi a point is a pixel, which lets the
        // key's 1/64 pixel values go in as they are.
        FT_Activate_Size(Size);
        FT_Set_Char_Size(Face, k.EmWidth64, k.EmHeight64, 72, 72);
    }
    // The face must still be open here.
    ~TFaceSize() { FT_Done_Size(Size); }
};

TFaceMapping MapFaceName(const String& FaceName, Byte PitchAndFamily) {
    // Surrounding spaces are dropped; a name that is empty or all spaces becomes empty and goes on
    // to the pitch and family bits.
    size_t b = FaceName.find_first_not_of(' '), e = FaceName.find_last_not_of(' ');
    String name = b == String::npos ? String() : FaceName.substr(b, e - b + 1);
    for (const auto& entry : kFaceNames)
        if (SameText(name, entry.Name)) return {entry.Family, entry.TrueType, entry.Symbol};
    // The low two bits hold the pitch and the high four the family. Pitch is tested first, so 0x11
    // (fixed, roman) gives mono while 0x12 (variable, roman) gives serif. Unknown names count as
    // TrueType and are smoothed at the default quality.
    if ((PitchAndFamily & 0x03) == FIXED_PITCH || (PitchAndFamily & 0xF0) == FF_MODERN) return {ffMono, true};
    if ((PitchAndFamily & 0xF0) == FF_ROMAN) return {ffSerif, true};
    return {ffSans, true};
}

// Each face's file is looked up once, when first asked for; a face not installed is
// looked for again the next time.
String FaceFilePath(TFaceFamily Family, bool Bold, bool Italic) {
    // Indexed by the family's enum value, as kFamilies is below: the order of TFaceFamily and both
    // array sizes must change together.
    static String found[3][2][2];
    String& known = found[Family][Bold][Italic];
    if (!known.empty()) return known;
    static const char* const kFamilies[] = {"LiberationSans", "LiberationSerif", "LiberationMono"};
    const char* style = Bold ? (Italic ? "-BoldItalic.ttf" : "-Bold.ttf") : (Italic ? "-Italic.ttf" : "-Regular.ttf");
    // The first directory that has the file wins. Serif, bold and italic looks for
    // LiberationSerif-BoldItalic.ttf in each.
    for (const char* dir : kFontDirs) {
        String path = String(dir) + kFamilies[Family] + style;
        if (FileExists(path)) return known = path;
    }
    throw EInvalidGraphic(String("The font ") + kFamilies[Family] + style + " is not installed");
}

String FallbackFaceFilePath(bool Bold, bool Italic) {
    static String found[2][2];
    String& known = found[Bold][Italic];
    if (!known.empty()) return known;
    // The core package has no oblique faces; use them when another package brought them.
    String base = String(kFallbackDir) + (Bold ? "DejaVuSans-Bold" : "DejaVuSans");
    if (Italic) {
        // The bold base name already carries its hyphen: DejaVuSans-Bold becomes
        // DejaVuSans-BoldOblique.ttf, and DejaVuSans becomes DejaVuSans-Oblique.ttf.
        String oblique = base + (Bold ? "Oblique.ttf" : "-Oblique.ttf");
        if (FileExists(oblique)) return known = oblique;
    }
    String path = base + ".ttf";
    if (!FileExists(path)) throw EInvalidGraphic("The font " + path + " is not installed");
    // For an italic request without an oblique file, the upright path is remembered in the italic
    // slot, so an oblique face installed later is not picked up by the running program.
    return known = path;
}

// 0x98, the one byte Windows-1251 leaves unassigned, has no character: it draws the
// replacement glyph.
char32_t Cp1251ToUnicode(Byte Ch) {
    char16_t w = AnsiCharToWide(static_cast<char>(Ch));
    // FaceFor skips the lookup for 0 and yields glyph index 0, the main face's replacement glyph.
    return w == 0x0098 ? 0 : w;
}

// Opens the faces at the key's size, then scales the main face's tables from font units to pixels.
// The fallback face has no say in the metrics, so its glyphs may reach outside the cell.
TFontInstance::TFontInstance(const TFontInstanceKey& k) : Key(k) {
    FT_Face main = Engine().Face(FaceFilePath(k.Family, k.Bold, k.Italic));
    FT_Face fallback = Engine().Face(FallbackFaceFilePath(k.Bold, k.Italic));
    FMain = std::make_unique<TFaceSize>(main, k);
    FFallback = std::make_unique<TFaceSize>(fallback, k);
    if (Struck()) {
        // Both regular faces are needed, since a struck character missing from the main one is
        // looked up in the fallback.
        FPlainMain = std::make_unique<TFaceSize>(Engine().Face(FaceFilePath(k.Family, false, k.Italic)), k);
        FPlainFallback = std::make_unique<TFaceSize>(Engine().Face(FallbackFaceFilePath(false, k.Italic)), k);
    }

    const double upem = main->units_per_EM;
    // Pixels per font unit, kept apart for height and width because lfWidth can stretch the face
    // sideways.
    const double sy = k.EmHeight64 / 64.0 / upem, sx = k.EmWidth64 / 64.0 / upem;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(main, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(main, FT_SFNT_HHEA));
    double winAscent = os2 != nullptr ? os2->usWinAscent : main->ascender;
    // FreeType's descender is negative below the baseline, while usWinDescent is a positive
    // distance.
    double winDescent = os2 != nullptr ? os2->usWinDescent : -main->descender;
    // The cell rounds outwards; a font asked for by its cell height gets exactly that.
    Ascent = CeilPixels(winAscent * sy);
    // With 2048 units per em, a 13 pixel em, ascent 1854 and descent 434, the ascent is 11.77,
    // giving 12, and the cell 14.52, giving 15. Descent is the remainder, 3, so that the two add
    // up to Height; rounding each outwards could exceed it, as 11.1 and 2.1 would give 12 + 3
    // against a cell of 14.
    Height = CeilPixels((winAscent + winDescent) * sy);
    Descent = Height - Ascent;
    EmHeight = Nearest(k.EmHeight64 / 64.0);
    InternalLeading = std::max(0, Height - EmHeight);
    if (hhea != nullptr) {
        // The part of the hhea line spacing that the Windows cell does not already cover; hhea's
        // Descender is negative, so subtracting it adds. A cell taller than that spacing leaves no
        // external leading.
        double lineGap = hhea->Ascender - hhea->Descender + hhea->Line_Gap - winAscent - winDescent;
        ExternalLeading = std::max(0, Nearest(lineGap * sy));
        MaxCharWidth = Nearest(hhea->advance_Width_Max * sx);
    } else {
        MaxCharWidth = Nearest(main->max_advance_width * sx);
    }
    AveCharWidth = std::max(1, Nearest((os2 != nullptr ? os2->xAvgCharWidth : upem / 2) * sx));
    if (Struck()) {
        // Measured on the regular face the glyphs come from, plus the strike.
        const auto* plain = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FPlainMain->Face, FT_SFNT_OS2));
        if (plain != nullptr) AveCharWidth = std::max(1, Nearest(plain->xAvgCharWidth * sx));
        ++AveCharWidth;
        ++MaxCharWidth;
    }

    UnderlineThickness = std::max(1, Nearest(main->underline_thickness * sy));
    // FreeType gives the middle of the underline, negative below the baseline, so half the
    // thickness is taken off to reach its top edge. A middle 1.7 pixels down with a 1 pixel line
    // gives 1.2, rounded to 1; the minimum of 1 keeps the line off the baseline.
    UnderlineOffset = std::max(1, Nearest(-main->underline_position * sy - UnderlineThickness / 2.0));
    if (os2 != nullptr) {
        StrikeOutThickness = std::max(1, Nearest(os2->yStrikeoutSize * sy));
        StrikeOutOffset = Nearest(os2->yStrikeoutPosition * sy);
    } else {
        StrikeOutThickness = UnderlineThickness;
        StrikeOutOffset = Nearest(EmHeight * 0.3);
    }
}

// Defined here because destroying the unique_ptr members needs the complete TFaceSize, which the
// header only declares.
TFontInstance::~TFontInstance() = default;

// Switches to the fallback only when it really has the character; otherwise index 0 of the first
// face stands, the replacement glyph. Plain has no effect on an instance without regular faces.
TFaceSize* TFontInstance::FaceFor(char32_t Ch, unsigned* Index, bool Plain) const {
    Plain = Plain && FPlainMain != nullptr;
    TFaceSize* fs = Plain ? FPlainMain.get() : FMain.get();
    TFaceSize* fallback = Plain ? FPlainFallback.get() : FFallback.get();
    FT_UInt index = Ch != 0 ? FT_Get_Char_Index(fs->Face, Ch) : 0;
    if (index == 0 && Ch != 0) {
        FT_UInt other = FT_Get_Char_Index(fallback->Face, Ch);
        if (other != 0) {
            fs = fallback;
            index = other;
        }
    }
    // The face is shared with instances of other sizes, any of which may have been used last.
    FT_Activate_Size(fs->Size);
    *Index = index;
    return fs;
}

// Loads and renders one glyph and copies it out of FreeType's slot, which the next load on that
// face overwrites. A glyph that fails to load or render comes back empty with advance 0, and the
// callers cache it like any other.
TGlyph TFontInstance::Render(char32_t Ch, int Escapement) const {
    unsigned index = 0;
    TFaceSize* fs = FaceFor(Ch, &index, Struck());
    if (Escapement != 0) {
        double a = Escapement / 10.0 * std::numbers::pi / 180.0;
        // A counter-clockwise rotation in 16.16 fixed point with y upwards: 900 tenths gives xx =
        // 0, xy = -65536, yx = 65536, turning a rightward step into an upward one.
        FT_Matrix m;
        m.xx = static_cast<FT_Fixed>(std::lround(std::cos(a) * 65536.0));
        m.xy = static_cast<FT_Fixed>(std::lround(-std::sin(a) * 65536.0));
        m.yx = static_cast<FT_Fixed>(std::lround(std::sin(a) * 65536.0));
        m.yy = m.xx;
        FT_Set_Transform(fs->Face, &m, nullptr);
    } else {
        FT_Set_Transform(fs->Face, nullptr, nullptr);
    }
    // The load target selects the hinting, so it has to agree with the render mode used below.
    const FT_Int32 target = Key.AntiAliased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    TGlyph g;
    FT_GlyphSlot slot = fs->Face->glyph;
    bool loaded = FT_Load_Glyph(fs->Face, index, FT_LOAD_NO_BITMAP | target) == 0 &&
                  FT_Render_Glyph(slot, Key.AntiAliased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
    // The transform stays with the shared face, so it is cleared before the failure return too.
    FT_Set_Transform(fs->Face, nullptr, nullptr);
    if (!loaded) return g;
    // Rounds 1/64 pixels to whole ones: 455 (7.1 pixels) gives 7 and 480 (7.5) gives 8.
    g.Advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = static_cast<int>(bm.width);
    g.Height = static_cast<int>(bm.rows);
    g.Coverage.resize(static_cast<size_t>(g.Width) * g.Height);
    for (int y = 0; y < g.Height; ++y) {
        // Rows are stepped by the bitmap's pitch, not its width: mono rows pack eight pixels to a
        // byte, and rows may be padded.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        Byte* out = g.Coverage.data() + static_cast<size_t>(y) * g.Width;
        for (int x = 0; x < g.Width; ++x) {
            // Mono pixels start at the high bit: x = 10 reads byte 1 with mask 0x20. They widen to
            // 0 or 255, so both modes share one coverage format.
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                out[x] = row[x];
        }
    }
    if (Struck() && g.Width > 0) {
        // The second strike, one pixel to the right.
        std::vector<Byte> struck(static_cast<size_t>(g.Width + 1) * g.Height, 0);
        for (int y = 0; y < g.Height; ++y)
            for (int x = 0; x < g.Width; ++x) {
                const Byte v = g.Coverage[static_cast<size_t>(y) * g.Width + x];
                Byte* out = struck.data() + static_cast<size_t>(y) * (g.Width + 1) + x;
                // Taking the larger value merges the strikes where they overlap: a row 255 0 0 255
                // becomes 255 255 0 255 255. The output rows are one longer than the input rows,
                // hence the two strides.
                out[0] = std::max(out[0], v);
                out[1] = std::max(out[1], v);
            }
        g.Coverage = std::move(struck);
        ++g.Width;
    }
    // Outside the width test so that a space widens as well, in step with AveCharWidth; a glyph
    // with no advance keeps none.
    if (Struck() && g.Advance > 0) ++g.Advance;
    return g;
}

// Upright glyphs use the bare character as key; rotated ones carry a non-zero angle in the upper
// 32 bits, so the two cannot collide. Glyphs are held by pointer, so returned references survive
// later insertions and last as long as the instance.
const TGlyph& TFontInstance::UnicodeGlyph(char32_t Ch) const {
    std::uint64_t key = Ch;
    auto it = FGlyphs.find(key);
    if (it == FGlyphs.end()) it = FGlyphs.emplace(key, std::make_unique<TGlyph>(Render(Ch, 0))).first;
    return *it->second;
}

// Fills the byte table that CharGlyph reads first. The entry borrows the glyph from FGlyphs, and
// bytes that map to the same character share one glyph.
const TGlyph& TFontInstance::LoadByteGlyph(Byte Ch) const {
    const TGlyph& g = UnicodeGlyph(ByteToUnicode(Ch));
    FByteGlyphs[Ch] = &g;
    return g;
}

const TGlyph& TFontInstance::RotatedCharGlyph(Byte Ch, int Escapement) const {
    return RotatedUnicodeGlyph(ByteToUnicode(Ch), Escapement);
}

const TGlyph& TFontInstance::RotatedUnicodeGlyph(char32_t Ch, int Escapement) const {
    // Brings the angle into 0 to 3599 so that equal directions share an entry: -450 becomes 3150,
    // and 7200 becomes 0 and takes the upright glyph.
    Escapement %= 3600;
    if (Escapement < 0) Escapement += 3600;
    if (Escapement == 0) return UnicodeGlyph(Ch);
    std::uint64_t key = (static_cast<std::uint64_t>(Escapement) << 32) | Ch;
    auto it = FGlyphs.find(key);
    if (it == FGlyphs.end()) {
        auto g = std::make_unique<TGlyph>(Render(Ch, Escapement));
        // The rendered advance was rotated with the glyph, and its x part shrinks to 0 at 90
        // degrees. This call may insert into FGlyphs and invalidate iterators, so it is set again
        // from the emplace below.
        g->Advance = UnicodeGlyph(Ch).Advance;
        it = FGlyphs.emplace(key, std::move(g)).first;
    }
    return *it->second;
}

namespace {

// Collects an outline's contours, flattening its curves: conic and cubic arcs become
// eight straight pieces each, fine enough at the sizes text is drawn in.
struct TOutlineSink {
    TGlyphOutline Contours;
    // The current point in pixels, from which the next curve starts; each callback must leave it
    // at its end point.
    TPointF Last;
    // Converts 1/64 pixels with y upwards to pixels with y downwards: (96, 640) becomes (1.5,
    // -10).
    static TPointF P(const FT_Vector* v) { return {v->x / 64.0, -v->y / 64.0}; }
    static TOutlineSink& Of(void* user) { return *static_cast<TOutlineSink*>(user); }

    static int MoveTo(const FT_Vector* to, void* user) {
        TOutlineSink& s = Of(user);
        s.Last = P(to);
        s.Contours.push_back({s.Last});
        // Zero tells FreeType to go on; any other value would stop the decomposition.
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user) {
        TOutlineSink& s = Of(user);
        s.Last = P(to);
        if (!s.Contours.empty()) s.Contours.back().push_back(s.Last);
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        TOutlineSink& s = Of(user);
        TPointF a = s.Last, c = P(control), b = P(to);
        // Starts at 1 because the curve's start is already the contour's last point, and ends at t
        // = 1, exactly on the end point. Halfway, the weights are 0.25, 0.5 and 0.25.
        for (int i = 1; i <= 8 && !s.Contours.empty(); ++i) {
            double t = i / 8.0, u = 1 - t;
            s.Contours.back().push_back({u * u * a.X + 2 * u * t * c.X + t * t * b.X, u * u * a.Y + 2 * u * t * c.Y + t * t * b.Y});
        }
        s.Last = b;
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        TOutlineSink& s = Of(user);
        TPointF a = s.Last, p = P(c1), q = P(c2), b = P(to);
        for (int i = 1; i <= 8 && !s.Contours.empty(); ++i) {
            double t = i / 8.0, u = 1 - t;
            // The four weights add up to 1; halfway they are 0.125, 0.375, 0.375 and 0.125.
            double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            s.Contours.back().push_back({w0 * a.X + w1 * p.X + w2 * q.X + w3 * b.X, w0 * a.Y + w1 * p.Y + w2 * q.Y + w3 * b.Y});
        }
        s.Last = b;
        return 0;
    }
};

}  // namespace

// Uses the instance's own bold face even when its bitmaps are struck, and leaves hinting off so
// the shape is not snapped to pixels. The result is empty when the glyph cannot be loaded or is
// not an outline, and also for a blank such as a space.
TGlyphOutline TFontInstance::Outline(char32_t Ch) const {
    unsigned index = 0;
    TFaceSize* fs = FaceFor(Ch, &index);
    FT_Set_Transform(fs->Face, nullptr, nullptr);
    TOutlineSink sink;
    if (FT_Load_Glyph(fs->Face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        fs->Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    // Zeroed so that shift and delta stay 0 and the points arrive in plain 1/64 pixels, as P
    // expects.
    FT_Outline_Funcs funcs{};
    funcs.move_to = &TOutlineSink::MoveTo;
    funcs.line_to = &TOutlineSink::LineTo;
    funcs.conic_to = &TOutlineSink::ConicTo;
    funcs.cubic_to = &TOutlineSink::CubicTo;
    FT_Outline_Decompose(&fs->Face->glyph->outline, &funcs, &sink);
    // The contours are a member of the sink, so without the move they would be copied.
    return std::move(sink.Contours);
}

bool SmoothedGlyphs(const TFaceMapping& Face, Byte Quality) {
    if (Quality == NONANTIALIASED_QUALITY) return false;
    // The faces that were bitmap fonts drew hard-edged pixels at the qualities that leave
    // the choice to the font.
    const bool fontsChoice = Quality == DEFAULT_QUALITY || Quality == DRAFT_QUALITY || Quality == PROOF_QUALITY;
    // Asking for an antialiased or ClearType quality smooths even the former bitmap faces.
    return Face.TrueType || !fontsChoice;
}

namespace {

// Whether two descriptions realise the same instance: they agree in every field
// realising reads.
bool SameRealisation(const LOGFONT& A, const LOGFONT& B) {
    // Angle, underline, strike-out and charset are left out because RealiseFontAnew does not read
    // them. A field it starts to read must be added here, or a kept instance would be returned for
    // a different description. The name comparison stops at the terminator, so bytes after it do
    // not matter.
    return A.lfHeight == B.lfHeight && A.lfWidth == B.lfWidth && A.lfWeight == B.lfWeight &&
           A.lfItalic == B.lfItalic && A.lfQuality == B.lfQuality && A.lfPitchAndFamily == B.lfPitchAndFamily &&
           std::strncmp(A.lfFaceName, B.lfFaceName, LF_FACESIZE) == 0;
}

const TFontInstance& RealiseFontAnew(const LOGFONT& lf);

}  // namespace

const TFontInstance& RealiseFont(const LOGFONT& lf) {
    // A painter makes the same few fonts again and again (a grid's cells each set their
    // canvas's font): the descriptions realised last are kept with their instances,
    // which live as long as the program.
    struct TKept {
        LOGFONT Font;
        const TFontInstance* Instance;
    };
    constexpr unsigned kKept = 8;
    thread_local TKept kept[kKept];
    thread_local unsigned used = 0, next = 0;
    for (unsigned i = 0; i < used; ++i)
        if (SameRealisation(kept[i].Font, lf)) return *kept[i].Instance;
    const TFontInstance& instance = RealiseFontAnew(lf);
    // Reached only if realising did not throw. The slots are reused in turn, so a ninth
    // description replaces the first however recently that was used; its instance stays in the
    // engine and is found again by key.
    kept[next] = {lf, &instance};
    next = (next + 1) % kKept;
    used = std::min(used + 1, kKept);
    return instance;
}

namespace {

// Different descriptions may end in the same key and share an instance, as "Arial" and "Tahoma" do
// when the rest is equal.
const TFontInstance& RealiseFontAnew(const LOGFONT& lf) {
    TFaceMapping map = MapFaceName(lf.lfFaceName, lf.lfPitchAndFamily);
    TFontInstanceKey key;
    key.Family = map.Family;
    key.Bold = lf.lfWeight >= FW_SEMIBOLD;
    key.Italic = lf.lfItalic != 0;
    key.AntiAliased = SmoothedGlyphs(map, lf.lfQuality);
    key.Symbol = map.Symbol;

    // Sizes: a negative height is the em size, a positive one the cell (ascent plus
    // descent), 0 a cell of 16 pixels. Sizes beyond reason are clamped so that a bad
    // value cannot exhaust memory with giant glyphs.
    FT_Face face = Engine().Face(FaceFilePath(key.Family, key.Bold, key.Italic));
    const double upem = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Must measure the same cell as the TFontInstance constructor, or a positive height would not
    // come back as asked. With 2048 units per em and a cell of 2288, height 16 gives an em of
    // 14.32, stored as 917; that scales back to 16.007, which CeilPixels still takes as 16.
    double cellUnits = os2 != nullptr ? double(os2->usWinAscent) + os2->usWinDescent
                                      : double(face->ascender) - face->descender;
    double em;
    if (lf.lfHeight < 0)
        em = -static_cast<double>(lf.lfHeight);
    else
        em = (lf.lfHeight > 0 ? lf.lfHeight : 16) * upem / cellUnits;
    em = std::clamp(em, 1.0, 1000.0);
    key.EmHeight64 = static_cast<int>(std::lround(em * 64));
    key.EmWidth64 = key.EmHeight64;
    if (lf.lfWidth != 0 && os2 != nullptr && os2->xAvgCharWidth > 0) {
        // lfWidth asks for an average character width, so the em is stretched by its ratio to the
        // natural one: at an em of 16 with a natural average of 8, width 4 gives a horizontal em
        // of 8, stored as 512. The sign is ignored, and 0 keeps the face's proportions.
        double natural = os2->xAvgCharWidth * em / upem;
        double width = std::clamp(em * std::abs(static_cast<double>(lf.lfWidth)) / natural, 1.0, 1000.0);
        key.EmWidth64 = static_cast<int>(std::lround(width * 64));
    }
    return Engine().Instance(key);
}

}  // namespace
