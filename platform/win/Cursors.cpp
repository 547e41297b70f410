/*
 * Supplies the stock cursor shapes, remembers the cursor in use and confines the pointer to a
 * rectangle. Stock shapes are made on first request and found again by number or by handle.
 * ClipCursor stores the confinement that SetCursorPos in Input.cpp then applies through
 * ClampToCursorClip, so both files share that one rectangle.
 */
#include "platform/win/Cursors.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/win/Backend.h"
#include "platform/win/Input.h"
#include "platform/win/WindowTable.h"

namespace {
struct TStockEntry {
    int Id;
    TPoint HotSpot;
};
constexpr TStockEntry StockCursors[] = {
    {IDC_ARROW, {0, 0}},     {IDC_IBEAM, {16, 16}},    {IDC_WAIT, {16, 16}},     {IDC_CROSS, {16, 16}},
    {IDC_UPARROW, {16, 0}},  {IDC_SIZE, {16, 16}},     {IDC_ICON, {16, 16}},     {IDC_SIZENWSE, {16, 16}},
    {IDC_SIZENESW, {16, 16}}, {IDC_SIZEWE, {16, 16}},  {IDC_SIZENS, {16, 16}},   {IDC_SIZEALL, {16, 16}},
    {IDC_NO, {16, 16}},      {IDC_HAND, {6, 0}},       {IDC_APPSTARTING, {0, 0}}, {IDC_HELP, {0, 0}},
};

// The system's shapes, made once and kept for the program's life. Their images stay
// empty: a display backend shows its own native shape for each number.
std::map<int, std::unique_ptr<TIconObject>>& Stock() {
    static std::map<int, std::unique_ptr<TIconObject>> shapes;
    return shapes;
}

HCURSOR gCurrent = nullptr;
bool gClipped = false;
TRect gClip;

// The same number gives the same handle each time, which lets StockCursorId find the number again
// by comparing pointers.
HCURSOR StockById(int Id) {
    auto it = Stock().find(Id);
    if (it != Stock().end()) return it->second.get();
    for (const TStockEntry& e : StockCursors) {
        if (e.Id != Id) continue;
        auto shape = std::make_unique<TIconObject>();
        shape->Image = TPixelSurface(32, 32, 0);
        shape->IsIcon = false;
        shape->HotSpotX = e.HotSpot.X;
        shape->HotSpotY = e.HotSpot.Y;
        // Taken before the move below leaves shape null; the object itself does not move, so the
        // handle stays valid.
        HCURSOR h = shape.get();
        Stock().emplace(Id, std::move(shape));
        return h;
    }
    return nullptr;
}
}  // namespace

HCURSOR StockCursorById(int Id) { return StockById(Id); }

void InstallStockCursors() { SetStockCursorSource(StockById); }

int StockCursorId(HCURSOR Cursor) {
    for (auto& [id, shape] : Stock())
        if (shape.get() == Cursor) return id;
    return 0;
}

HCURSOR SetCursor(HCURSOR Cursor) {
    HCURSOR old = gCurrent;
    // Setting the same cursor again is not reported as a change.
    if (Cursor != old) wintable::NoteInputStateChange();
    gCurrent = Cursor;
    return old;
}

HCURSOR GetCursor() { return gCurrent; }

BOOL ClipCursor(const TRect* Rect) {
    // An empty rectangle frees the pointer just as null does, so gClip is never in force without a
    // point inside it.
    gClipped = Rect != nullptr && !IsRectEmpty(*Rect);
    if (gClipped) gClip = *Rect;
    if (TDisplayBackend* b = DisplayBackend()) b->ConfinePointer(gClipped ? &gClip : nullptr);
    if (gClipped) {
        TPoint p;
        GetCursorPos(&p);
        SetCursorPos(p.X, p.Y);  // brings the pointer inside at once
    }
    return TRUE;
}

BOOL GetClipCursor(TRect* Rect) {
    if (Rect == nullptr) return FALSE;
    *Rect = gClipped ? gClip : TRect{0, 0, 1 << 15, 1 << 15};
    return TRUE;
}

// The pointer confinement the input functions apply.
bool CursorClipRect(TRect* Rect) {
    // Rect is left untouched when the pointer is free.
    if (gClipped && Rect != nullptr) *Rect = gClip;
    return gClipped;
}

TPoint ClampToCursorClip(TPoint Point) {
    if (!gClipped) return Point;
    // Right and Bottom lie outside the rectangle: with Left 10 and Right 20, an X of 25 becomes
    // 19. std::clamp needs its low bound not above its high one, which holds because ClipCursor
    // refuses empty rectangles.
    return {std::clamp(Point.X, gClip.Left, gClip.Right - 1), std::clamp(Point.Y, gClip.Top, gClip.Bottom - 1)};
}
