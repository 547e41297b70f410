#pragma once
// Points, sizes and rectangles, and the platform's rectangle functions. A rectangle
// includes its left and top edges and excludes its right and bottom ones.
#include <algorithm>

#include "platform/rtl/Types.h"

struct TPoint {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    // Built with parentheses or braces alike (not every compiler builds an aggregate
    // from parentheses).
    constexpr TRect() = default;
    constexpr TRect(int ALeft, int ATop, int ARight, int ABottom)
        : Left(ALeft), Top(ATop), Right(ARight), Bottom(ABottom) {}
    constexpr TRect(TPoint ATopLeft, TPoint ABottomRight)
        : Left(ATopLeft.X), Top(ATopLeft.Y), Right(ABottomRight.X), Bottom(ABottomRight.Y) {}

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    constexpr bool operator==(const TRect&) const = default;
};

using POINT = TPoint;
using SIZE = TSize;
using RECT = TRect;
using PRect = TRect*;

constexpr TPoint Point(int X, int Y) { return {X, Y}; }
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
constexpr TRect Bounds(int Left, int Top, int Width, int Height) { return {Left, Top, Left + Width, Top + Height}; }

// The rectangle of the same corners with its edges in order: left of right, top above bottom.
constexpr TRect NormalisedRect(const TRect& R) {
    return {std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right), std::max(R.Top, R.Bottom)};
}

constexpr bool IsRectEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }
constexpr bool PtInRect(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
constexpr bool EqualRect(const TRect& A, const TRect& B) { return A == B; }

inline BOOL SetRect(TRect* R, int Left, int Top, int Right, int Bottom) {
    *R = {Left, Top, Right, Bottom};
    return 1;
}
inline BOOL SetRectEmpty(TRect* R) { return SetRect(R, 0, 0, 0, 0); }
inline BOOL CopyRect(TRect* Dst, const TRect* Src) {
    *Dst = *Src;
    return 1;
}
inline BOOL OffsetRect(TRect* R, int dx, int dy) {
    R->Left += dx; R->Right += dx; R->Top += dy; R->Bottom += dy;
    return 1;
}
inline BOOL InflateRect(TRect* R, int dx, int dy) {
    R->Left -= dx; R->Right += dx; R->Top -= dy; R->Bottom += dy;
    return 1;
}
// Dst becomes the common part of A and B; an empty result is (0,0,0,0) and returns 0.
inline BOOL IntersectRect(TRect* Dst, const TRect* A, const TRect* B) {
    TRect r{std::max(A->Left, B->Left), std::max(A->Top, B->Top), std::min(A->Right, B->Right),
            std::min(A->Bottom, B->Bottom)};
    if (IsRectEmpty(r)) {
        *Dst = {};
        return 0;
    }
    *Dst = r;
    return 1;
}
// Dst becomes the smallest rectangle holding A and B; empty inputs are ignored.
inline BOOL UnionRect(TRect* Dst, const TRect* A, const TRect* B) {
    if (IsRectEmpty(*A)) { *Dst = *B; }
    else if (IsRectEmpty(*B)) { *Dst = *A; }
    else {
        *Dst = {std::min(A->Left, B->Left), std::min(A->Top, B->Top), std::max(A->Right, B->Right),
                std::max(A->Bottom, B->Bottom)};
    }
    if (IsRectEmpty(*Dst)) {
        *Dst = {};
        return 0;
    }
    return 1;
}
// The class library's forms, returning bool and writing through a reference.
inline bool IntersectRect(TRect& Dst, const TRect& A, const TRect& B) { return IntersectRect(&Dst, &A, &B) != 0; }
inline bool UnionRect(TRect& Dst, const TRect& A, const TRect& B) { return UnionRect(&Dst, &A, &B) != 0; }
