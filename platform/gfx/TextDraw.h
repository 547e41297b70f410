#pragma once
// Drawing runs of Windows-1251 text onto a pixel surface: the engine behind TextOut and
// ExtTextOut.
//
// How a device context uses it: it fills a TTextTarget from its own state - the
// surface it draws on, its clip region as a list of rectangles in surface pixels
// (null for the whole surface), the text and background colours as 0x00RRGGBB (system
// colours already resolved), whether the background mode is opaque, and the character
// extra - and calls TextRunOut with its selected font, the text alignment (TA_ flags)
// and the ExtTextOut options. With TA_UPDATECP the device context passes its current
// position as the reference point and stores the returned point as the new one.
// DrawTextOnTarget (TextLayout.h) draws DrawText's layouts through the same target.
// While the context records a path, the target collects the glyphs' outlines instead.
#include <cstdint>
#include <vector>

#include "platform/gfx/FontObject.h"
#include "platform/gfx/Regions.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextFlags.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Geometry.h"

// What a recording keeps of a run of text: its Windows-1251 bytes (wide text converted,
// a character outside the code page as '?').
inline std::string_view RecordedText(std::string_view Text) { return Text; }
inline String RecordedText(std::u16string_view Text) { return WideToAnsi(WideString(Text)); }

// Told what DrawTextOnTarget draws, in surface pixels, before it draws it: each run of
// text and each rectangle filled in the text colour (a recording device context listens).
class TTextRunListener {
public:
    virtual void TextRun(HFONT Font, int X, int Y, unsigned Align, unsigned Options, const TRect* Rect,
                         const char* Text, int Count, int CharExtra) = 0;
    virtual void TextFill(const TRect& Rect, std::uint32_t Color) = 0;

protected:
    ~TTextRunListener() = default;
};

// A list of rectangles kept from one use to the next on each thread, so that drawing
// text allocates nothing once it has run a while. Each user takes a list of its own, so
// uses may nest.
class TRectScratch {
public:
    TRectScratch() {
        auto& pool = Pool();
        if (!pool.empty()) {
            FList = std::move(pool.back());
            pool.pop_back();
        }
        FList.clear();
    }
    ~TRectScratch() { Pool().push_back(std::move(FList)); }
    TRectScratch(const TRectScratch&) = delete;
    TRectScratch& operator=(const TRectScratch&) = delete;
    std::vector<TRect>& List() { return FList; }

private:
    static std::vector<std::vector<TRect>>& Pool() {
        thread_local std::vector<std::vector<TRect>> pool;
        return pool;
    }
    std::vector<TRect> FList;
};

struct TTextTarget {
    TPixelSurface* Surface = nullptr;
    const std::vector<TRect>* Clip = nullptr;  // null: the whole surface; empty: nothing visible
    std::uint32_t TextColor = 0x000000;       // 0x00RRGGBB
    std::uint32_t BkColor = 0xFFFFFF;
    bool Opaque = false;                       // background mode: fill the text's cells first
    int CharExtra = 0;
    TTextRunListener* Listener = nullptr;
    // When set, text adds the outlines of its glyphs (and of its underline and strike-out
    // lines) here as closed figures in surface pixels, and paints nothing.
    std::vector<std::vector<TPointF>>* Outline = nullptr;
};

// Draws Count characters of Text with Font at the reference point (X, Y) placed by the
// TA_ flags of Align (rotated with the font's escapement). Options: ETO_OPAQUE fills
// Rect with the background colour, ETO_CLIPPED clips to Rect. Dx (when not null) gives
// each character's advance in place of the font's widths and the character extra.
// Underline and strike-out lines follow the font. Returns the reference point moved
// by the run's advance as TA_UPDATECP needs it: past the end for TA_LEFT, before the
// start for TA_RIGHT, unchanged for TA_CENTER.
TPoint TextRunOut(const TTextTarget& Target, HFONT Font, int X, int Y, unsigned Align, unsigned Options,
                  const TRect* Rect, const char* Text, int Count, const int* Dx = nullptr);
// The same for wide text (UTF-16), drawn by its Unicode characters.
TPoint TextRunOut(const TTextTarget& Target, HFONT Font, int X, int Y, unsigned Align, unsigned Options,
                  const TRect* Rect, const char16_t* Text, int Count, const int* Dx = nullptr);

// Fills the part of Rect inside the target's clip with a 0x00RRGGBB colour (used for
// opaque text backgrounds and accelerator underlines).
void FillTargetRect(const TTextTarget& Target, const TRect& Rect, std::uint32_t Color);
