#pragma once
// Runs of text kept as the pixels they drew. A table repaints the same captions and
// values over the same cell colour again and again; a run drawn before over one plain
// colour (or one colour per row) is copied row by row from its picture instead of
// blending each glyph again.
// Used by the text engine (TextDraw.cpp) only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx/FontFaces.h"
#include "platform/gfx/Surface.h"
#include "platform/rtl/Geometry.h"

// One run as drawn in one colour over a background of one pixel per row (a plain cell,
// or the bands of a header's gradient): Width x Height pixels, rows top down, covering
// the run's box (TTextRunShape) exactly.
struct TTextRunPicture {
    std::uint32_t Color = 0;           // 0x00RRGGBB
    std::vector<std::uint32_t> Under;  // the pixel under each row of the box, alpha and all
    TPixelSurface Pixels;
};

// A run's glyphs placed from its pen start on the baseline: the box every glyph pixel
// lies in (relative to the pen start), the run's advance, and the pictures drawn of it.
struct TTextRunShape {
    TRect Box;          // empty when no glyph has pixels
    int Advance = 0;    // sum of the glyphs' advances and the character extra
    int Drawn = 0;      // how many times the run was drawn, up to 2 (a picture is made on the second)
    std::vector<TTextRunPicture> Pictures;
};

// A run as it is looked up, without a copy of its text: the realised font, the
// character extra, whether the text is wide (UTF-16 units) or bytes, and its characters
// as the bytes that hold them.
struct TTextRunKeyView {
    const TFontInstance* Font = nullptr;
    int CharExtra = 0;
    bool Wide = false;
    std::string_view Bytes;
    bool operator==(const TTextRunKeyView&) const = default;
};

// The key a run is kept under: the same, owning its bytes.
struct TTextRunKey {
    const TFontInstance* Font = nullptr;
    int CharExtra = 0;
    bool Wide = false;
    std::string Bytes;
    TTextRunKeyView View() const { return {Font, CharExtra, Wide, Bytes}; }
};

// Hash and equality taking keys and views alike, so that a lookup builds no key.
struct TTextRunKeyHash {
    using is_transparent = void;
    std::size_t operator()(const TTextRunKeyView& K) const;
    std::size_t operator()(const TTextRunKey& K) const { return (*this)(K.View()); }
};

struct TTextRunKeyEqual {
    using is_transparent = void;
    static TTextRunKeyView ViewOf(const TTextRunKeyView& K) { return K; }
    static TTextRunKeyView ViewOf(const TTextRunKey& K) { return K.View(); }
    template <typename A, typename B>
    bool operator()(const A& X, const B& Y) const {
        return ViewOf(X) == ViewOf(Y);
    }
};

// The runs of this thread, bounded by count and by the pixels their pictures hold: past
// either bound all are let go and the cache starts again.
class TTextRunCache {
public:
    static constexpr std::size_t kMaxRuns = 2048;
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 19;  // 2 MB of pictures
    static constexpr int kMaxRunLength = 256;                        // longer runs are not kept
    static constexpr std::size_t kPicturesPerRun = 2;

    // The shape of a run, or null when it is not known yet.
    TTextRunShape* Find(const TTextRunKeyView& Key);
    // Keeps a new shape (without pictures); the cache may be emptied first to make room.
    TTextRunShape& Add(const TTextRunKeyView& Key, const TRect& Box, int Advance);
    // Keeps a picture of Shape for Color over rows of the pixels Under gives (one for each
    // row of its box), its box's size and filled with them, for the caller to draw the
    // run into; null when it would not fit.
    TPixelSurface* AddPicture(TTextRunShape& Shape, std::uint32_t Color, const std::uint32_t* Under);

    std::size_t Runs() const { return FRuns.size(); }
    std::size_t Pixels() const { return FPixels; }
    void Clear();

    // This thread's cache.
    static TTextRunCache& OfThread();

private:
    std::unordered_map<TTextRunKey, TTextRunShape, TTextRunKeyHash, TTextRunKeyEqual> FRuns;
    std::size_t FPixels = 0;
};

// Whether runs are drawn from the cache (on unless a test turns it off to compare with
// blending every glyph).
bool& TextRunsFromCache();
