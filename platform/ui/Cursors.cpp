/*
 * Hands out cursor shapes as raw pointers into two maps that own them, one keyed by stock number
 * and one by resource name. Stock shapes are made on first request, registered ones when the
 * program supplies them. SetCursorFor answers a control's cursor message by picking a cursor
 * number, which ends up in gCurrent through SetCursor. The pointer's confinement is separate state
 * that the clip functions share.
 */
#include "platform/ui/Cursors.h"

#include <map>
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"

namespace {
struct TStockEntry {
    int Id;
    const char* Name;
    TPoint HotSpot;
};
// A stock shape keeps the default size of 32 by 32 and no pixels, so {16, 16} is its middle.
constexpr TStockEntry StockCursors[] = {
    {IDC_ARROW, "arrow", {0, 0}},        {IDC_IBEAM, "ibeam", {16, 16}},   {IDC_WAIT, "wait", {16, 16}},
    {IDC_CROSS, "cross", {16, 16}},      {IDC_UPARROW, "uparrow", {16, 0}}, {IDC_SIZE, "size", {16, 16}},
    {IDC_ICON, "icon", {16, 16}},        {IDC_SIZENWSE, "sizenwse", {16, 16}}, {IDC_SIZENESW, "sizenesw", {16, 16}},
    {IDC_SIZEWE, "sizewe", {16, 16}},    {IDC_SIZENS, "sizens", {16, 16}}, {IDC_SIZEALL, "sizeall", {16, 16}},
    {IDC_NO, "no", {16, 16}},            {IDC_HAND, "hand", {6, 0}},      {IDC_APPSTARTING, "appstarting", {0, 0}},
    {IDC_HELP, "help", {0, 0}},
};

// Being a function static, the map exists from its first use, even if that comes during another
// file's static initialization.
std::map<int, std::unique_ptr<TCursorShape>>& Stock() {
    static std::map<int, std::unique_ptr<TCursorShape>> shapes;
    return shapes;
}
std::map<String, std::unique_ptr<TCursorShape>>& Registered() {
    static std::map<String, std::unique_ptr<TCursorShape>> shapes;
    return shapes;
}

HCURSOR gCurrent = nullptr;
bool gClipped = false;
// Meaningful only while gClipped is true; freeing the pointer leaves the old rectangle here.
TRect gClip;

HCURSOR StockById(int Id) {
    auto it = Stock().find(Id);
    // A number asked for again gives the same pointer, so stock handles can be compared.
    if (it != Stock().end()) return it->second.get();
    for (const TStockEntry& e : StockCursors) {
        if (e.Id != Id) continue;
        auto shape = std::make_unique<TCursorShape>();
        shape->Name = e.Name;
        shape->Id = e.Id;
        shape->HotSpot = e.HotSpot;
        // Taken before the move, which leaves shape empty.
        HCURSOR h = shape.get();
        Stock().emplace(Id, std::move(shape));
        return h;
    }
    return nullptr;
}
}  // namespace

HCURSOR LoadCursor(void*, const char* Name) {
    const auto value = reinterpret_cast<std::uintptr_t>(Name);
    // A value below 0x10000 is a number, not an address: 32512 gives the arrow, and a null Name
    // becomes 0, which matches no entry and gives null.
    if (value < 0x10000) return StockById(static_cast<int>(value));
    auto it = Registered().find(Name);
    return it != Registered().end() ? it->second.get() : nullptr;
}

HCURSOR RegisterCursorResource(const String& Name, TPoint HotSpot, int Width, int Height,
                               const std::vector<std::uint32_t>& Pixels) {
    auto shape = std::make_unique<TCursorShape>();
    shape->Name = Name;
    shape->HotSpot = HotSpot;
    shape->Width = Width;
    shape->Height = Height;
    shape->Pixels = Pixels;
    HCURSOR h = shape.get();
    // The map owns the shape, so the handle returned lasts until the same Name is registered
    // again.
    Registered()[Name] = std::move(shape);
    return h;
}

HCURSOR StockCursor(TCursor Cursor) {
    switch (Cursor) {
    case crNone: return nullptr;
    case crDefault: case crArrow: return StockById(IDC_ARROW);
    case crCross: return StockById(IDC_CROSS);
    case crIBeam: return StockById(IDC_IBEAM);
    case crSizeNESW: return StockById(IDC_SIZENESW);
    case crSizeNS: case crVSplit: return StockById(IDC_SIZENS);
    case crSizeNWSE: return StockById(IDC_SIZENWSE);
    case crSizeWE: case crHSplit: return StockById(IDC_SIZEWE);
    case crUpArrow: return StockById(IDC_UPARROW);
    case crHourGlass: case crSQLWait: return StockById(IDC_WAIT);
    case crNo: case crNoDrop: return StockById(IDC_NO);
    case crAppStart: return StockById(IDC_APPSTARTING);
    case crHelp: return StockById(IDC_HELP);
    case crHandPoint: return StockById(IDC_HAND);
    case crSizeAll: return StockById(IDC_SIZEALL);
    case crDrag: case crMultiDrag: return StockById(IDC_ARROW);
    default: return nullptr;
    }
}

HCURSOR SetCursor(HCURSOR Cursor) {
    HCURSOR old = gCurrent;
    gCurrent = Cursor;
    return old;
}

HCURSOR GetCursor() { return gCurrent; }

BOOL ClipCursor(const TRect* Rect) {
    gClipped = Rect != nullptr;
    if (Rect != nullptr) {
        // Stored before the pointer is set to its own position, so that this move already meets
        // the new limits.
        gClip = *Rect;
        TPoint p;
        GetCursorPos(&p);
        SetCursorPos(p.X, p.Y);  // brings the pointer inside at once
    }
    return TRUE;
}

BOOL GetClipCursor(TRect* Rect) {
    // A free pointer is reported as the rectangle from 0 to 32768 both ways.
    if (Rect == nullptr) return FALSE;
    *Rect = gClipped ? gClip : TRect{0, 0, 1 << 15, 1 << 15};
    return TRUE;
}

// The pointer confinement the input functions apply.
bool CursorClipRect(TRect* Rect) {
    // Rect stays untouched when the pointer is free, and may be null to ask only for the state.
    if (gClipped && Rect != nullptr) *Rect = gClip;
    return gClipped;
}

bool SetCursorFor(TWinControl* Control, TMessage& Message) {
    // A screen cursor other than crDefault overrides every control.
    if (Screen->Cursor() != crDefault) {
        SetCursor(Screen->Cursors(Screen->Cursor()));
        Message.Result = 1;
        return true;
    }
    // The low word of LParam is the hit-test code and WParam the window under the pointer, so a
    // message passed up from a child window skips this control's own cursors.
    const bool own = LOWORD(static_cast<std::uintptr_t>(Message.LParam)) == HTCLIENT &&
                     reinterpret_cast<HWND>(Message.WParam) == Control->Handle();
    if (own) {
        TPoint p;
        GetCursorPos(&p);
        TControl* c = Control->ControlAtPos(Control->ScreenToClient(p), false);
        if (c == nullptr) c = Control;
        if (c->Cursor() != crDefault) {
            SetCursor(Screen->Cursors(c->Cursor()));
            Message.Result = 1;
            return true;
        }
    }
    // A child left at crDefault gives false here; only a control without a parent falls back to
    // the arrow.
    if (Control->Parent() != nullptr) return false;  // the parent decides
    // A form whose controls chose nothing shows the arrow.
    SetCursor(StockCursor(crArrow));
    Message.Result = 1;
    return true;
}
