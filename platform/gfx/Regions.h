#pragma once
// Regions: sets of pixels kept as horizontal bands of disjoint spans. TRegion is the
// value type the rasteriser and the clipping work with; HRGN is the GDI object around it.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/gfx/Colors.h"
#include "platform/gfx/GdiObject.h"
#include "platform/rtl/Geometry.h"

struct TPointF {
    double X = 0;
    double Y = 0;
};

// Pixels X0 .. X1-1 of one row.
struct TSpan {
    int X0 = 0;
    int X1 = 0;
    bool operator==(const TSpan&) const = default;
};

// The spans of one band, in order. Nearly every band has one or two: those are kept in
// place, so regions (clips, shapes) are made and combined without an allocation per band.
class TSpanList {
public:
    TSpanList() = default;
    TSpanList(std::initializer_list<TSpan> Spans) {
        for (const TSpan& s : Spans) push_back(s);
    }
    TSpanList(const TSpanList& Other) { *this = Other; }
    TSpanList(TSpanList&& Other) noexcept { *this = std::move(Other); }
    TSpanList& operator=(const TSpanList& Other) {
        if (this != &Other) {
            clear();
            reserve(Other.FSize);
            std::copy(Other.begin(), Other.end(), data());
            FSize = Other.FSize;
        }
        return *this;
    }
    TSpanList& operator=(TSpanList&& Other) noexcept {
        if (this != &Other) {
            FHeap = std::move(Other.FHeap);
            FCapacity = Other.FCapacity;
            FSize = Other.FSize;
            if (!FHeap) std::copy(Other.FInline, Other.FInline + FSize, FInline);
            Other.FCapacity = kInline;
            Other.FSize = 0;
        }
        return *this;
    }

    std::size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    TSpan* data() { return FHeap ? FHeap.get() : FInline; }
    const TSpan* data() const { return FHeap ? FHeap.get() : FInline; }
    TSpan* begin() { return data(); }
    TSpan* end() { return data() + FSize; }
    const TSpan* begin() const { return data(); }
    const TSpan* end() const { return data() + FSize; }
    TSpan& operator[](std::size_t i) { return data()[i]; }
    const TSpan& operator[](std::size_t i) const { return data()[i]; }
    const TSpan& front() const { return data()[0]; }
    const TSpan& back() const { return data()[FSize - 1]; }
    TSpan& back() { return data()[FSize - 1]; }
    void clear() { FSize = 0; }
    void push_back(const TSpan& s) {
        if (FSize == FCapacity) reserve(FCapacity * 2);
        data()[FSize++] = s;
    }
    void reserve(std::uint32_t n) {
        if (n <= FCapacity) return;
        auto grown = std::make_unique<TSpan[]>(n);
        std::copy(begin(), end(), grown.get());
        FHeap = std::move(grown);
        FCapacity = n;
    }
    bool operator==(const TSpanList& Other) const {
        return FSize == Other.FSize && std::equal(begin(), end(), Other.begin());
    }

private:
    static constexpr std::uint32_t kInline = 2;
    TSpan FInline[kInline];
    std::unique_ptr<TSpan[]> FHeap;
    std::uint32_t FSize = 0, FCapacity = kInline;
};

enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { ALTERNATE = 1, WINDING = 2 };

class TRegion {
public:
    // Rows Top .. Bottom-1 that share the same spans, sorted and disjoint.
    struct Band {
        int Top = 0;
        int Bottom = 0;
        TSpanList Spans;
        bool operator==(const Band&) const = default;
    };

    TRegion() = default;
    explicit TRegion(const TRect& R);

    bool Empty() const { return FBands.empty(); }
    TRect Box() const;
    int Type() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
    const std::vector<Band>& Bands() const { return FBands; }
    // The region as rectangles, band after band, left to right.
    std::vector<TRect> Rects() const;

    bool Contains(int X, int Y) const;
    bool Intersects(const TRect& R) const;
    void Offset(int dx, int dy);
    bool operator==(const TRegion& Other) const { return FBands == Other.FBands; }

    static TRegion Combine(const TRegion& A, const TRegion& B, int Mode);
    // Builds a region from one list of spans per row, starting at row Top.
    static TRegion FromRows(int Top, const std::vector<std::vector<TSpan>>& Rows);
    static TRegion FromRects(const std::vector<TRect>& Rects);
    // Builds a region of the rows Top .. Bottom-1 with at most one span each: Row(y)
    // gives it (none when X1 <= X0).
    template <typename F>
    static TRegion FromRowSpans(int Top, int Bottom, F&& Row) {
        TRegion out;
        if (Bottom - Top > 4096) {
            // A tall shape: its bands are counted first, so their array is made once.
            size_t bands = 0;
            TSpan last{};
            for (int y = Top; y < Bottom; ++y) {
                const TSpan s = Row(y);
                if (s.X1 > s.X0 && (bands == 0 || !(s == last))) ++bands;
                last = s.X1 > s.X0 ? s : TSpan{};
            }
            out.FBands.reserve(bands);
        }
        for (int y = Top; y < Bottom; ++y) {
            const TSpan s = Row(y);
            if (s.X1 <= s.X0) continue;
            if (!out.FBands.empty()) {
                Band& last = out.FBands.back();
                if (last.Bottom == y && last.Spans.size() == 1 && last.Spans[0] == s) {
                    ++last.Bottom;
                    continue;
                }
            }
            out.FBands.push_back({y, y + 1, {s}});
        }
        return out;
    }

    // The part of the region inside Box; costs what that part costs.
    TRegion Within(const TRect& Box) const;

    // The band holding row Y, or null.
    const Band* BandAt(int Y) const;
    // Calls F(x0, x1) for each part of the span [X0, X1) of row Y inside the region.
    template <typename F>
    void ClipSpan(int Y, int X0, int X1, F&& f) const {
        const Band* b = BandAt(Y);
        if (!b) return;
        for (const TSpan& s : b->Spans) {
            if (s.X0 >= X1) break;
            int a = s.X0 > X0 ? s.X0 : X0, e = s.X1 < X1 ? s.X1 : X1;
            if (a < e) f(a, e);
        }
    }

private:
    void Append(int Top, int Bottom, TSpanList Spans);
    std::vector<Band> FBands;
    // The box as last found, until the bands change: a clip region of many bands is
    // asked for it by every shape drawn through it.
    mutable TRect FBox;
    mutable bool FBoxKnown = false;
};

// Pixel shapes shared by the drawing functions and the region constructors. Given a
// Limit, a shape is made only inside it (the pixels there are the whole shape's), so a
// shape far larger than the surface it is drawn on costs what its visible part costs.
// A rectangle with corners rounded by an ellipse of CornerW x CornerH; with the corner
// ellipse as large as the rectangle it is the ellipse inside (Left, Top, Right, Bottom).
TRegion RoundRectShape(int Left, int Top, int Right, int Bottom, int CornerW, int CornerH,
                       const TRect* Limit = nullptr);
inline TRegion EllipseShape(int Left, int Top, int Right, int Bottom, const TRect* Limit = nullptr) {
    return RoundRectShape(Left, Top, Right, Bottom, Right - Left, Bottom - Top, Limit);
}
// The pixels whose centres (x + 0.5, y + 0.5) lie inside the polygons, by the fill rule.
TRegion PolygonShape(const std::vector<std::vector<TPointF>>& Polygons, int FillMode, const TRect* Limit = nullptr);
// The outer line of pixels of a shape (each pixel with a neighbour outside it).
TRegion ShapeBorder(const TRegion& Shape);
// The shape without its outer Width lines of pixels.
TRegion ErodeShape(const TRegion& Shape, int Width);

struct TRegionObject : TGdiObject {
    TRegionObject() : TGdiObject(gokRegion) {}
    TRegion Region;
};

struct RGNDATAHEADER {
    DWORD dwSize = 32;
    DWORD iType = 1;  // RDH_RECTANGLES
    DWORD nCount = 0;
    DWORD nRgnSize = 0;
    TRect rcBound;
};
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];  // nCount rectangles follow the header
};
constexpr DWORD RDH_RECTANGLES = 1;

HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateRectRgnIndirect(const TRect* R);
HRGN CreateRoundRectRgn(int Left, int Top, int Right, int Bottom, int CornerW, int CornerH);
HRGN CreateEllipticRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateEllipticRgnIndirect(const TRect* R);
HRGN CreatePolygonRgn(const TPoint* Points, int Count, int FillMode);
HRGN CreatePolyPolygonRgn(const TPoint* Points, const int* Counts, int Polygons, int FillMode);
HRGN ExtCreateRegion(const void* Xform, DWORD Count, const RGNDATA* Data);
BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom);
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode);
int OffsetRgn(HRGN Rgn, int dx, int dy);
BOOL EqualRgn(HRGN A, HRGN B);
BOOL PtInRegion(HRGN Rgn, int X, int Y);
BOOL RectInRegion(HRGN Rgn, const TRect* R);
int GetRgnBox(HRGN Rgn, TRect* R);
// The region as RGNDATA bytes: a 32-byte header and 16 bytes per rectangle. With Data
// null returns the size needed; with Count too small returns 0 and writes nothing;
// otherwise fills Data and returns Count.
DWORD GetRegionData(HRGN Rgn, DWORD Count, RGNDATA* Data);
