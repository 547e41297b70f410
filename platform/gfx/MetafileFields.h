#pragma once
// The two directions of a metafile record's field list. Each record kind's parameters
// are listed once, as a function template over a field walker and a command; the writer
// walks the list taking each field from a command, the reader walks it putting each field
// into one and checking what a damaged record could get wrong. Only the metafile format
// uses these.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/CodecImage.h"
#include "platform/gfx/FontObject.h"
#include "platform/gfx/MetafileFormat.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Geometry.h"

class TParams : public TByteWriter {
public:
    explicit TParams(TBytes& Out) : TByteWriter(Out) {}
    void Point(TPoint P) { I32(P.X); I32(P.Y); }
    // A rectangle with its right and bottom edges inside, as the records keep them (an
    // edge at the largest coordinate as the reader leaves it).
    void InclusiveRect(const TRect& R) {
        I32(R.Left);
        I32(R.Top);
        I32(R.Right == INT_MAX || R.Right == INT_MIN ? R.Right : R.Right - 1);
        I32(R.Bottom == INT_MAX || R.Bottom == INT_MIN ? R.Bottom : R.Bottom - 1);
    }
    void PlainRect(const TRect& R) { I32(R.Left); I32(R.Top); I32(R.Right); I32(R.Bottom); }
};

class TParamReader : public TByteReader {
public:
    using TByteReader::TByteReader;
    TPoint Point() { int x = I32(); return {x, I32()}; }
    // The edges past an inclusive right and bottom; an edge already at the largest
    // coordinate stays there, as there is none past it.
    TRect InclusiveRect() {
        TRect r = PlainRect();
        if (r.Right < INT_MAX) r.Right += 1;
        if (r.Bottom < INT_MAX) r.Bottom += 1;
        return r;
    }
    TRect PlainRect() {
        TRect r;
        r.Left = I32();
        r.Top = I32();
        r.Right = I32();
        r.Bottom = I32();
        return r;
    }
};

// Where a record keeps a packed bitmap: its info block and its pixels, each at an offset
// from the record's start (offsets count the 8-byte type and size too).
struct TDibPlace {
    std::uint32_t InfoAt = 0, InfoBytes = 0, BitsAt = 0, BitsBytes = 0;
};

// A rectangle as the bitmap records keep it: a corner and a size, not always side by side.
struct TCornerSize {
    std::int32_t X = 0, Y = 0, Cx = 0, Cy = 0;
    explicit TCornerSize(const TRect& R) : X(R.Left), Y(R.Top), Cx(R.Width()), Cy(R.Height()) {}
};

// The size of a packed bitmap's info header and colour table (the rest is its pixels).
inline std::size_t DibInfoBytes(const TBytes& Dib) {
    TByteReader R(Dib.data(), Dib.size());
    ReadDibHeader(R);
    return R.Pos();
}

// Puts a command's fields into a record's parameters.
class TFieldWriter {
public:
    explicit TFieldWriter(TBytes& Out) : W(Out) {}

    void U8(std::uint8_t V) { W.U8(V); }
    void U16(std::uint16_t V) { W.U16(V); }
    void U32(std::uint32_t V) { W.U32(V); }
    void I32(std::int32_t V) { W.I32(V); }
    void Point(TPoint P) { W.Point(P); }
    void SmallPoint(TPoint P) {
        W.U16(static_cast<std::uint16_t>(P.X));
        W.U16(static_cast<std::uint16_t>(P.Y));
    }
    void PointAt(const std::vector<TPoint>& Points, std::size_t I) { W.Point(Points.at(I)); }
    void PlainRect(const TRect& R) { W.PlainRect(R); }
    void InclusiveRect(const TRect& R) { W.InclusiveRect(R); }

    // Fields the writer fills with what it knows and the reader passes over.
    void Fixed32(std::uint32_t V) { W.U32(V); }
    void FixedPlainRect(const TRect& R) { W.PlainRect(R); }
    void FixedInclusiveRect(const TRect& R) { W.InclusiveRect(R); }
    void Reserved(std::size_t Bytes) { W.Zeros(Bytes); }
    // Zeros at the record's end that the reader does not need.
    void ZeroTail(std::size_t Bytes) { W.Zeros(Bytes); }

    // A list's length, kept before its items.
    template <class List>
    std::uint32_t Count(const List& Items) {
        const auto n = static_cast<std::uint32_t>(Items.size());
        W.U32(n);
        return n;
    }
    // The first Count items of a list, each through its own field list.
    template <class T, class Fields>
    void Items(const std::vector<T>& List, std::uint64_t Count, std::size_t, Fields ItemFields) {
        for (std::uint64_t i = 0; i < Count; ++i) ItemFields(*this, List[i]);
    }

    // What the reader works out from fields read; the writer has it already.
    template <class T, class V>
    void Store(const T&, const V&) {}
    void Place(const TRect&, const TCornerSize&) {}
    void Require(bool) {}
    void Within(std::uint64_t) {}

    void FaceName(const char* Face) {
        WideString face = AnsiToWide(String(Face, strnlen(Face, LF_FACESIZE)));
        for (int i = 0; i < LF_FACESIZE; ++i)
            W.U16(i < static_cast<int>(face.size()) && i < LF_FACESIZE - 1 ? face[i] : 0);
    }
    // The text and the advances of a text record, right after its fixed part.
    void Chars(const WideString& Text, std::uint32_t Count, std::uint32_t) {
        for (char16_t c : Text) W.U16(c);
        W.Zeros((Count * 2 + 3) / 4 * 4 - Count * 2);
    }
    void Advances(const std::vector<std::int32_t>& Dx, std::uint32_t Count, std::uint32_t At) {
        if (At == 0) return;
        for (std::uint32_t i = 0; i < Count; ++i) W.I32(i < Dx.size() ? Dx[i] : 0);
    }
    // A packed bitmap right after the record's fixed part of FixedBytes.
    TDibPlace DibPlace(const TBytes& Dib, std::uint32_t FixedBytes) {
        const auto info = static_cast<std::uint32_t>(DibInfoBytes(Dib));
        const TDibPlace place{FixedBytes, info, FixedBytes + info, static_cast<std::uint32_t>(Dib.size()) - info};
        W.U32(place.InfoAt);
        W.U32(place.InfoBytes);
        W.U32(place.BitsAt);
        W.U32(place.BitsBytes);
        return place;
    }
    void DibBytes(const TBytes& Dib, const TDibPlace&) {
        W.Bytes(Dib.data(), Dib.size());
        W.Zeros((4 - Dib.size() % 4) % 4);
    }

private:
    TParams W;
};

// Takes a command's fields out of a record's parameters; a field that does not fit the
// record raises "Invalid graphic format".
class TFieldReader {
public:
    explicit TFieldReader(const TEmfRecord& Record)
        : FRecord(Record), R(Record.Params.data(), Record.Params.size()) {}

    template <class T>
    void U8(T& V) { V = R.U8(); }
    template <class T>
    void U16(T& V) { V = R.U16(); }
    template <class T>
    void U32(T& V) { V = R.U32(); }
    template <class T>
    void I32(T& V) { V = R.I32(); }
    void Point(TPoint& P) { P = R.Point(); }
    void SmallPoint(TPoint& P) {
        const int x = R.I16();
        P = {x, R.I16()};
    }
    void PointAt(std::vector<TPoint>& Points, std::size_t) { Points.push_back(R.Point()); }
    void PlainRect(TRect& Rect) { Rect = R.PlainRect(); }
    void InclusiveRect(TRect& Rect) { Rect = R.InclusiveRect(); }

    void Fixed32(std::uint32_t) { R.U32(); }
    void FixedPlainRect(const TRect&) { R.PlainRect(); }
    void FixedInclusiveRect(const TRect&) { R.PlainRect(); }
    void Reserved(std::size_t Bytes) { R.Skip(Bytes); }
    void ZeroTail(std::size_t) {}

    template <class List>
    std::uint32_t Count(const List&) { return R.U32(); }
    template <class T, class Fields>
    void Items(std::vector<T>& List, std::uint64_t Count, std::size_t ItemBytes, Fields ItemFields) {
        if (Count > R.Remaining() / ItemBytes) R.Fail();
        for (std::uint64_t i = 0; i < Count; ++i) {
            T item{};
            ItemFields(*this, item);
            List.push_back(item);
        }
    }

    template <class T, class V>
    void Store(T& Field, const V& Value) { Field = static_cast<T>(Value); }
    // The rectangle at a corner with a size; a damaged size can put its far edges past
    // the largest coordinate, and the record with it is refused.
    void Place(TRect& Rect, const TCornerSize& At) {
        const std::int64_t right = std::int64_t{At.X} + At.Cx;
        const std::int64_t bottom = std::int64_t{At.Y} + At.Cy;
        Require(right >= INT_MIN && right <= INT_MAX && bottom >= INT_MIN && bottom <= INT_MAX);
        Rect = {At.X, At.Y, static_cast<int>(right), static_cast<int>(bottom)};
    }
    void Require(bool Holds) {
        if (!Holds) R.Fail();
    }
    void Within(std::uint64_t Bytes) { Require(Bytes <= R.Remaining()); }

    void FaceName(char* Face) {
        WideString face;
        for (int i = 0; i < LF_FACESIZE; ++i) {
            char16_t c = R.U16();
            if (c == 0) {
                R.Skip(2u * (LF_FACESIZE - 1 - i));
                break;
            }
            face.push_back(c);
        }
        String ansi = WideToAnsi(face).substr(0, LF_FACESIZE - 1);
        std::memcpy(Face, ansi.data(), ansi.size());
        Face[ansi.size()] = 0;
    }
    void Chars(WideString& Text, std::uint32_t Count, std::uint32_t At) {
        if (Count > FRecord.Params.size()) R.Fail();
        TBytes text = Block(At, Count * 2);
        for (std::uint32_t i = 0; i < Count; ++i)
            Text.push_back(static_cast<char16_t>(text[i * 2] | (text[i * 2 + 1] << 8)));
    }
    void Advances(std::vector<std::int32_t>& Dx, std::uint32_t Count, std::uint32_t At) {
        if (At == 0) return;
        TBytes dx = Block(At, Count * 4);
        for (std::uint32_t i = 0; i < Count; ++i) {
            std::uint32_t v = dx[i * 4] | (dx[i * 4 + 1] << 8) | (dx[i * 4 + 2] << 16) | (std::uint32_t(dx[i * 4 + 3]) << 24);
            Dx.push_back(static_cast<std::int32_t>(v));
        }
    }
    TDibPlace DibPlace(const TBytes&, std::uint32_t) {
        TDibPlace place;
        place.InfoAt = R.U32();
        place.InfoBytes = R.U32();
        place.BitsAt = R.U32();
        place.BitsBytes = R.U32();
        return place;
    }
    void DibBytes(TBytes& Dib, const TDibPlace& Place) {
        Dib = Block(Place.InfoAt, Place.InfoBytes);
        TBytes bits = Block(Place.BitsAt, Place.BitsBytes);
        Dib.insert(Dib.end(), bits.begin(), bits.end());
    }

private:
    // Count bytes at record offset Offset.
    TBytes Block(std::uint32_t Offset, std::uint32_t Count) const {
        if (Count == 0) return {};
        const TBytes& params = FRecord.Params;
        if (Offset < 8 || Offset - 8 > params.size() || Count > params.size() - (Offset - 8)) RaiseInvalidGraphic();
        auto begin = params.begin() + (Offset - 8);
        return TBytes(begin, begin + Count);
    }

    const TEmfRecord& FRecord;
    TParamReader R;
};
