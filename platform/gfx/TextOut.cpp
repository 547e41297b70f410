#include "platform/gfx/TextOut.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/gfx/Colors.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/MetafileRecorder.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/rtl/Convert.h"

namespace {

// A length along x or y between logical units and device pixels, sign kept. Under
// MM_TEXT both are the identity.
int ToDeviceX(HDC DC, int Length) { return Length < 0 ? -DC->ScaleX(Length) : DC->ScaleX(Length); }
int ToLogical(int Length, int WindowExt, int ViewportExt) {
    int v = std::abs(MulDiv(Length, std::abs(WindowExt), std::abs(ViewportExt)));
    return Length < 0 ? -v : v;
}
int ToLogicalX(HDC DC, int Length) {
    const TDCState& s = DC->State();
    return s.MapMode == MM_TEXT ? Length : ToLogical(Length, s.WindowExt.cx, s.ViewportExt.cx);
}
int ToLogicalY(HDC DC, int Length) {
    const TDCState& s = DC->State();
    return s.MapMode == MM_TEXT ? Length : ToLogical(Length, s.WindowExt.cy, s.ViewportExt.cy);
}

// A logical rectangle on the surface, its corners in order whichever way the mapping
// turns the axes.
TRect SurfaceRect(HDC DC, const TRect& R) {
    TPoint a = DC->ToSurface(R.TopLeft()), b = DC->ToSurface(R.BottomRight());
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}
TPoint SurfaceToLogical(HDC DC, TPoint P) { return DC->DPtoLP({P.X - DC->Origin().X, P.Y - DC->Origin().Y}); }

// What the text engine needs of a device context: the selected font at its size in
// device pixels, and the target built from the context's surface, clip and colours.
// A font's height is in logical units, so under a scaled mapping it is realised at
// the height the mapping gives it on the device.
class TDeviceText {
public:
    // Text measured only (Draws false) needs the font alone: the pixels and the clip are
    // left as they are, so a fill still pending on them stays pending.
    explicit TDeviceText(HDC DC, bool Draws = true) {
        HFONT selected = DC->State().Font != nullptr ? DC->State().Font : StockSystemFont();
        Font = selected;
        if (DC->State().MapMode != MM_TEXT) {
            LOGFONT lf = selected->LogFont;
            if (lf.lfHeight != 0) lf.lfHeight = lf.lfHeight < 0 ? -std::max(1, DC->ScaleY(lf.lfHeight))
                                                                : std::max(1, DC->ScaleY(lf.lfHeight));
            lf.lfWidth = DC->ScaleX(lf.lfWidth);
            FScaled.emplace(lf);
            Font = &*FScaled;
        }
        const TDCState& s = DC->State();
        if (Draws) {
            Target.Surface = DC->Surface();
            for (const TRegion::Band& b : DC->ClipInSurface().Bands())
                for (const TSpan& sp : b.Spans) FClip.List().push_back({sp.X0, b.Top, sp.X1, b.Bottom});
            Target.Clip = &FClip.List();
        }
        Target.TextColor = ColorRefToPixel(s.TextColor) & 0xFFFFFF;
        Target.BkColor = ColorRefToPixel(s.BkColor) & 0xFFFFFF;
        Target.Opaque = s.BkMode == OPAQUE;
        Target.CharExtra = ToDeviceX(DC, s.CharExtra);
        // Text drawn while a path is recorded becomes the outlines of its glyphs.
        if (s.Path.Recording) Target.Outline = &FOutline;
    }
    TDeviceText(const TDeviceText&) = delete;
    TDeviceText& operator=(const TDeviceText&) = delete;

    HFONT Font = nullptr;
    TTextTarget Target;

    // Hands the outlines collected while recording to the context's path.
    void AddOutlineToPath(HDC DC) {
        const TPoint o = DC->Origin();
        for (auto& figure : FOutline) {
            for (TPointF& p : figure) p = {p.X - o.X, p.Y - o.Y};
            AddPathFigure(DC, figure, true);
        }
        FOutline.clear();
    }

private:
    std::optional<TFontObject> FScaled;
    TRectScratch FClip;
    std::vector<std::vector<TPointF>> FOutline;
};

template <typename C>
bool ValidText(const C* Text, int Count) { return Text != nullptr || Count == 0; }

template <typename C>
size_t Length(const C* Text) {
    size_t n = 0;
    while (Text[n] != 0) ++n;
    return n;
}

template <typename C>
int DrawTextOnDC(HDC DC, const C* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params,
                 C* Writable) {
    if (DC == nullptr || Rect == nullptr || (Text == nullptr && Count > 0)) return 0;
    if (Count < 0) Count = Text != nullptr ? static_cast<int>(Length(Text)) : 0;
    const std::basic_string<C> text = Text != nullptr ? std::basic_string<C>(Text, static_cast<size_t>(Count))
                                                      : std::basic_string<C>();
    // Only measuring: the rectangle the text needs, nothing drawn.
    const bool calcOnly = !(Format & DT_TABSTOP) && (Format & DT_CALCRECT);
    TDeviceText dt(DC, !calcOnly);
    dt.Target.Listener = RecorderOf(DC);   // a recording hears of every run it draws

    // Margins are logical lengths like everything else on the context.
    DRAWTEXTPARAMS deviceParams;
    if (Params != nullptr) {
        deviceParams = *Params;
        deviceParams.iLeftMargin = ToDeviceX(DC, Params->iLeftMargin);
        deviceParams.iRightMargin = ToDeviceX(DC, Params->iRightMargin);
    }
    // Under the plain mapping the corners keep their order: a rectangle turned inside
    // out (a header section narrower than its margins) holds nothing to draw in, and
    // measuring starts from the left and top given. A mapping that turns an axis puts
    // the corners in order.
    const TPoint a = DC->ToSurface(Rect->TopLeft()), b = DC->ToSurface(Rect->BottomRight());
    // On a mirrored layout the rectangle is mirrored and so is the side the text keeps to.
    const bool mirrored = DC->MirrorsX();
    if (mirrored && !(Format & DT_CENTER)) Format ^= DT_RIGHT;
    const bool keepOrder = !mirrored && (DC->State().MapMode == MM_TEXT || (Format & DT_CALCRECT));
    TRect device = keepOrder ? TRect{a.X, a.Y, std::max(a.X, b.X), std::max(a.Y, b.Y)} : SurfaceRect(DC, *Rect);
    std::basic_string<C> shown;
    int height = DrawTextOnTarget(dt.Target, dt.Font, text, device, Format, Params ? &deviceParams : nullptr, &shown);
    dt.AddOutlineToPath(DC);
    if (Params != nullptr) Params->uiLengthDrawn = deviceParams.uiLengthDrawn;

    // Only measuring: the rectangle the text needs, back in logical units with the
    // corners in the caller's order.
    if (calcOnly && mirrored) {
        // Measured on the mirrored rectangle: the size goes back from the left given.
        const TPoint top = SurfaceToLogical(DC, device.TopLeft()), bottom = SurfaceToLogical(DC, device.BottomRight());
        *Rect = {Rect->Left, top.Y, Rect->Left + device.Width(), bottom.Y};
    } else if (calcOnly) {
        TPoint a = SurfaceToLogical(DC, device.TopLeft()), b = SurfaceToLogical(DC, device.BottomRight());
        *Rect = {a.X, a.Y, b.X, b.Y};
    }
    if (Writable != nullptr && (Format & DT_MODIFYSTRING) && (Format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))) {
        size_t n = std::min(shown.size(), static_cast<size_t>(Count) + 3);
        std::copy(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(n), Writable);
        Writable[n] = 0;
    }
    return ToLogicalY(DC, height);
}

template <typename C>
BOOL TextOutOnDC(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const C* Text, unsigned Count,
                 const int* Dx) {
    if (DC == nullptr || !ValidText(Text, static_cast<int>(Count))) return 0;
    if (auto* rec = RecorderOf(DC)) {
        const auto text = RecordedText(Text != nullptr ? std::basic_string_view<C>(Text, Count) : std::basic_string_view<C>());
        rec->ExtTextOut(X, Y, Options, Rect, text.data(), static_cast<unsigned>(text.size()), Dx);
    }
    // The opaque rectangle sets every pixel of it inside the clip: a fill pending there
    // is needless.
    if (Rect != nullptr && (Options & ETO_OPAQUE) && DC->HasSurface() && !DC->State().Path.Recording &&
        Count <= static_cast<unsigned>(std::numeric_limits<int>::max()))
        DC->CoverPendingFill(SurfaceRect(DC, *Rect), DC->ClipInSurface());
    TDeviceText dt(DC);
    TDCState& s = DC->State();
    const bool updateCP = s.TextAlign & TA_UPDATECP;
    const TPoint at = DC->ToSurface(updateCP ? s.CurrentPos : TPoint{X, Y});

    TRect rect;
    const TRect* rectOnSurface = nullptr;
    if (Rect != nullptr && (Options & (ETO_OPAQUE | ETO_CLIPPED))) {
        rect = SurfaceRect(DC, *Rect);
        rectOnSurface = &rect;
    }
    std::vector<int> dx;
    if (Dx != nullptr) {
        dx.resize(Count);
        for (unsigned i = 0; i < Count; ++i) dx[i] = ToDeviceX(DC, Dx[i]);
    }
    // On a mirrored layout the text keeps its reading order and takes the mirrored
    // place: what starts at the reference point ends there.
    unsigned align = s.TextAlign;
    if (DC->MirrorsX() && (align & TA_CENTER) != TA_CENTER) align ^= TA_RIGHT;
    TPoint next = TextRunOut(dt.Target, dt.Font, at.X, at.Y, align, Options, rectOnSurface, Text,
                             static_cast<int>(Count), Dx != nullptr ? dx.data() : nullptr);
    dt.AddOutlineToPath(DC);
    if (updateCP) s.CurrentPos = SurfaceToLogical(DC, next);
    return 1;
}

template <typename C>
BOOL ExtentOnDC(HDC DC, const C* Text, int Count, int MaxExtent, int* Fit, int* Dx, TSize* Size) {
    if (DC == nullptr || Size == nullptr || Count < 0 || !ValidText(Text, Count)) return 0;
    TDeviceText dt(DC, false);
    TSize device = TextExtentEx(dt.Font, Text, Count, ToDeviceX(DC, MaxExtent), Fit, Dx, dt.Target.CharExtra);
    if (Dx != nullptr)
        for (int i = 0; i < Count; ++i) Dx[i] = ToLogicalX(DC, Dx[i]);
    *Size = {ToLogicalX(DC, device.cx), ToLogicalY(DC, device.cy)};
    return 1;
}

}  // namespace

BOOL ExtTextOut(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const char* Text, unsigned Count,
                const int* Dx) {
    return TextOutOnDC(DC, X, Y, Options, Rect, Text, Count, Dx);
}
BOOL ExtTextOutW(HDC DC, int X, int Y, unsigned Options, const TRect* Rect, const char16_t* Text, unsigned Count,
                 const int* Dx) {
    return TextOutOnDC(DC, X, Y, Options, Rect, Text, Count, Dx);
}

BOOL TextOut(HDC DC, int X, int Y, const char* Text, int Count) {
    if (Count < 0) return 0;
    return ExtTextOut(DC, X, Y, 0, nullptr, Text, static_cast<unsigned>(Count), nullptr);
}

int DrawText(HDC DC, const char* Text, int Count, TRect* Rect, unsigned Format) {
    return DrawTextOnDC<char>(DC, Text, Count, Rect, Format, nullptr, nullptr);
}
int DrawText(HDC DC, char* Text, int Count, TRect* Rect, unsigned Format) {
    return DrawTextOnDC<char>(DC, Text, Count, Rect, Format, nullptr, Text);
}
int DrawTextEx(HDC DC, const char* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params) {
    return DrawTextOnDC<char>(DC, Text, Count, Rect, Format, Params, nullptr);
}
int DrawTextEx(HDC DC, char* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params) {
    return DrawTextOnDC<char>(DC, Text, Count, Rect, Format, Params, Text);
}
int DrawTextExW(HDC DC, const char16_t* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params) {
    return DrawTextOnDC<char16_t>(DC, Text, Count, Rect, Format, Params, nullptr);
}
int DrawTextExW(HDC DC, char16_t* Text, int Count, TRect* Rect, unsigned Format, DRAWTEXTPARAMS* Params) {
    return DrawTextOnDC<char16_t>(DC, Text, Count, Rect, Format, Params, Text);
}

BOOL GetTextExtentExPoint(HDC DC, const char* Text, int Count, int MaxExtent, int* Fit, int* Dx, TSize* Size) {
    return ExtentOnDC(DC, Text, Count, MaxExtent, Fit, Dx, Size);
}

BOOL GetTextExtentPoint32(HDC DC, const char* Text, int Count, TSize* Size) {
    return GetTextExtentExPoint(DC, Text, Count, 0, nullptr, nullptr, Size);
}
BOOL GetTextExtentPoint(HDC DC, const char* Text, int Count, TSize* Size) {
    return GetTextExtentPoint32(DC, Text, Count, Size);
}
BOOL GetTextExtentPoint32W(HDC DC, const char16_t* Text, int Count, TSize* Size) {
    return ExtentOnDC(DC, Text, Count, 0, nullptr, nullptr, Size);
}

BOOL GetTextMetrics(HDC DC, TEXTMETRIC* Metrics) {
    if (DC == nullptr || Metrics == nullptr) return 0;
    TDeviceText dt(DC, false);
    TEXTMETRIC tm = GetFontTextMetrics(dt.Font);
    if (DC->State().MapMode != MM_TEXT) {
        for (Integer* v : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading})
            *v = ToLogicalY(DC, *v);
        for (Integer* v : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang}) *v = ToLogicalX(DC, *v);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;  // rounding never splits the cell from its parts
    }
    *Metrics = tm;
    return 1;
}

BOOL GetCharWidth(HDC DC, unsigned First, unsigned Last, int* Widths) {
    if (DC == nullptr) return 0;
    TDeviceText dt(DC, false);
    if (!CharWidths(dt.Font, First, Last, Widths)) return 0;
    for (unsigned c = First; c <= Last; ++c) Widths[c - First] = ToLogicalX(DC, Widths[c - First]);
    return 1;
}
BOOL GetCharWidth32(HDC DC, unsigned First, unsigned Last, int* Widths) { return GetCharWidth(DC, First, Last, Widths); }

int GetTextFace(HDC DC, int Count, char* Name) {
    if (DC == nullptr) return 0;
    HFONT font = DC->State().Font != nullptr ? DC->State().Font : StockSystemFont();
    const char* face = font->LogFont.lfFaceName;
    const int length = static_cast<int>(std::strlen(face));
    if (Name == nullptr) return length + 1;
    if (Count <= 0) return 0;
    const int n = std::min(length, Count - 1);
    std::memcpy(Name, face, static_cast<size_t>(n));
    Name[n] = '\0';
    return n;
}
