// The grid's scroll bars: the common controls' flat bars (looked up by name and used only
// when found), proportional thumbs, thumb tracking with the position hint, and the scroll
// settings.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "grid/VerAvur.h"
#include "grid/VerAvurHint.h"
#include "platform/rtl/Convert.h"
#include "platform/sys/Modules.h"
#include "platform/win/Input.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

namespace {

// A function of the common controls library, or null when the library or the function
// is not there.
FARPROC FlatFunction(const char* Name) {
    // GetModuleHandle finds the library just when the process has it loaded and adds no reference,
    // so there is nothing to release.
    HMODULE Library = GetModuleHandle("comctl32.dll");
    return Library != nullptr ? GetProcAddress(Library, Name) : nullptr;
}

using TFlatInitProc = BOOL (*)(HWND);
using TFlatSetInfoProc = int (*)(HWND, int, const SCROLLINFO*, BOOL);
using TFlatSetPropProc = BOOL (*)(HWND, UINT, std::intptr_t, BOOL);
using TFlatShowProc = BOOL (*)(HWND, int, BOOL);

// Property indexes for FlatSB_SetScrollProp, one passed per call.
constexpr int FlatStyleVert = 256, FlatStyleHorz = 512, FlatColorVert = 64, FlatColorHorz = 128;
constexpr int FlatWidthVert = 8, FlatHeightHorz = 4;

bool AllowsHorz(TScrollStyle S) { return S == ssHorizontal || S == ssBoth; }
bool AllowsVert(TScrollStyle S) { return S == ssVertical || S == ssBoth; }

}  // namespace

// ---- flat bars ----

void TRedIzevozUvuv::FlatInit() {
    // The flat bars are attached to a window, so nothing can be set up before the handle exists.
    if (GetModuleHandle("comctl32.dll") == nullptr || !HandleAllocated()) return;
    auto Init = reinterpret_cast<TFlatInitProc>(FlatFunction("InitializeFlatSB"));
    if (Init != nullptr) Init(Handle());
    // The other flat calls test this flag, so they stay without effect when the function was not
    // found.
    FFlatActive = Init != nullptr;
}

void TRedIzevozUvuv::FlatDone() {
    // Cleared first, and even without a window or library, so that later flat calls do nothing.
    FFlatActive = false;
    auto Done = reinterpret_cast<TFlatInitProc>(FlatFunction("UninitializeFlatSB"));
    if (Done != nullptr && HandleAllocated()) Done(Handle());
}

void TRedIzevozUvuv::FlatSetScrollInfo(int Bar, const SCROLLINFO& Info, bool Redraw) {
    if (!FFlatActive || !HandleAllocated()) return;
    auto Set = reinterpret_cast<TFlatSetInfoProc>(FlatFunction("FlatSB_SetScrollInfo"));
    if (Set != nullptr) Set(Handle(), Bar, &Info, Redraw);
}

void TRedIzevozUvuv::FlatSetScrollProp(int Index, int Value, bool Redraw) {
    if (!FFlatActive || !HandleAllocated()) return;
    auto Set = reinterpret_cast<TFlatSetPropProc>(FlatFunction("FlatSB_SetScrollProp"));
    if (Set != nullptr) Set(Handle(), UINT(Index), Value, Redraw);
}

void TRedIzevozUvuv::FlatShowScrollBar(int Bar, bool Show) {
    if (!FFlatActive || !HandleAllocated()) return;
    // A bar the grid's ScrollBars setting does not include is neither shown nor hidden here.
    if (Bar == SB_HORZ && !AllowsHorz(ScrollBars())) return;
    if (Bar == SB_VERT && !AllowsVert(ScrollBars())) return;
    auto ShowBar = reinterpret_cast<TFlatShowProc>(FlatFunction("FlatSB_ShowScrollBar"));
    if (ShowBar != nullptr) ShowBar(Handle(), Bar, Show);
}

void TRedIzevozUvuv::UpdateType() {
    // The library's values are 2 for flat, 1 for Encarta and 0 for regular bars.
    const int Style = FScrollType == ssFlat ? 2 : (FScrollType == ssEncarta ? 1 : 0);
    FlatSetScrollProp(FlatStyleVert, Style, true);
    FlatSetScrollProp(FlatStyleHorz, Style, true);
}

void TRedIzevozUvuv::UpdateColor() {
    // clNone means no colour of its own: nothing is sent to the bars.
    if (FScrollColor == clNone) return;
    FlatSetScrollProp(FlatColorVert, int(FScrollColor), true);
    FlatSetScrollProp(FlatColorHorz, int(FScrollColor), true);
}

void TRedIzevozUvuv::UpdateWidth() {
    FlatSetScrollProp(FlatWidthVert, FScrollWidth, true);
    FlatSetScrollProp(FlatHeightHorz, FScrollWidth, true);
}

void TRedIzevozUvuv::FlatUpdate() {
    UpdateType();
    UpdateColor();
    UpdateWidth();
    // A bar is needed when the fixed and visible rows do not cover them all: 20 visible and 1
    // fixed of 100 rows show it, 14 and 1 of 15 do not.
    const bool V = VisibleRowCount() + FixedRows() < RowCount();
    FlatShowScrollBar(SB_VERT, V);
    if (V) UpdateVScrollBar();
    const bool H = VisibleColCount() + FixedCols() < ColCount();
    FlatShowScrollBar(SB_HORZ, H);
    if (H) UpdateHScrollBar();
}

// Copies range, page and position from the platform's bar to the flat one, so it has to run after
// whatever changed the platform's bar.
void TRedIzevozUvuv::UpdateVScrollBar() {
    if (!FFlatActive || !AllowsVert(ScrollBars()) || !HandleAllocated()) return;
    SCROLLINFO Info;
    Info.fMask = SIF_ALL;
    GetScrollInfo(Handle(), SB_VERT, &Info);
    FlatSetScrollInfo(SB_VERT, Info, true);
}

void TRedIzevozUvuv::UpdateHScrollBar() {
    if (!FFlatActive || !AllowsHorz(ScrollBars()) || !HandleAllocated()) return;
    SCROLLINFO Info;
    Info.fMask = SIF_ALL;
    GetScrollInfo(Handle(), SB_HORZ, &Info);
    FlatSetScrollInfo(SB_HORZ, Info, true);
}

void TRedIzevozUvuv::SetScrollType(TScrollType Value) {
    if (Value != FScrollType) {
        FScrollType = Value;
        if (Value == ssFlat || Value == ssEncarta) {
            // FlatInit must come first, since the property calls in FlatUpdate do nothing until it
            // has set FFlatActive.
            FlatInit();
            FlatUpdate();
        } else {
            FlatDone();
        }
    }
    // Sent even when the value is unchanged; after FlatDone it has no effect.
    UpdateType();
}

void TRedIzevozUvuv::SetScrollColor(TColor Value) {
    FScrollColor = Value;
    UpdateColor();
}

void TRedIzevozUvuv::SetScrollWidth(int Value) {
    FScrollWidth = Value;
    UpdateWidth();
}

void TRedIzevozUvuv::SetScrollBars(TScrollStyle Value) { TBaseGrid::SetScrollBars(Value); }

void TRedIzevozUvuv::SetScrollProportional(bool Value) {
    FScrollProportional = Value;
    // The rest applies when proportional thumbs are turned off while flat bars are active under
    // the normal type.
    if (Value || !FFlatActive || FScrollType != ssNormal) return;
    FlatDone();
    if (!HandleAllocated()) return;
    for (int Bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO Info;
        Info.fMask = SIF_PAGE;
        // A page of 0 gives the platform's thumb of fixed size back.
        Info.nPage = 0;
        SetScrollInfo(Handle(), Bar, &Info, TRUE);
    }
}

// ---- proportional thumbs ----

namespace {

// The platform bar's range and thumb for lines of the given sizes, so that the thumb's
// share of the track is the share of the scrollable lines shown.
void ProportionalThumb(HWND Wnd, int Bar, const std::vector<int>& Sizes, int Fixed, int First, int LW, int Extent,
                       bool Vertical) {
    SCROLLINFO Info;
    Info.fMask = SIF_ALL;
    GetScrollInfo(Wnd, Bar, &Info);
    // F adds up the fixed lines, T the scrollable ones and B those scrolled out before First, each
    // with its grid lines.
    int F = LW, T = LW, B = LW;
    for (int i = 0; i < static_cast<int>(Sizes.size()); ++i) {
        if (i < Fixed) F += Sizes[size_t(i)] + LW;
        else T += Sizes[size_t(i)] + LW;
        if (i >= Fixed && i < First) B += Sizes[size_t(i)] + LW;
    }
    const float r = float(Extent - F) / float(T);
    // All scrollable lines fit or nearly so: the bar is left as it is, and the division by 1 - r
    // below never gets a divisor at or near zero.
    if (r >= 0.9999f) return;
    // The page is Max - 126, so the highest thumb position is 127 whatever the sizes. With no grid
    // lines, one fixed line of 20, ten others of 20 and an extent of 120, r is 100 / 200 = 0.5,
    // Max 255 and the page 129, about half the range.
    const int Max = int((r + 127.0f) / (1.0f - r));
    Info.nMax = Max;
    // Max falls below 126 when the fixed lines alone exceed the extent; the limit keeps a negative
    // number out of the unsigned field.
    Info.nPage = UINT(std::max(Max - 126, 0));
    // In the same example, three lines scrolled out make B 60, and 60 / (200 - 120) * 128 gives
    // position 96. The test on T keeps the divisor above zero.
    if (Extent < T) Info.nPos = int(double(B) / double(T - Extent) * 128.0);
    else if (Vertical) Info.nPos = 127;
    // The structure was read with all fields; just range, page and position are written back.
    Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    SetScrollInfo(Wnd, Bar, &Info, TRUE);
}

}  // namespace

void TRedIzevozUvuv::UpdateHScroller() {
    if (IsLoading() || ComponentState().contains(csDesigning) || !FScrollProportional || !HandleAllocated()) return;
    std::vector<int> Sizes;
    for (int c = 0; c < ColCount(); ++c) Sizes.push_back(ColWidths(c));
    ProportionalThumb(Handle(), SB_HORZ, Sizes, FixedCols(), LeftCol(), GridLineWidth(), Width(), false);
    // The flat bar copies the platform's numbers, so it is refreshed after the thumb is set.
    UpdateHScrollBar();
}

void TRedIzevozUvuv::UpdateVScroller() {
    if (IsLoading() || ComponentState().contains(csDesigning) || !FScrollProportional || !HandleAllocated()) return;
    std::vector<int> Sizes;
    for (int r = 0; r < RowCount(); ++r) Sizes.push_back(RowHeights(r));
    ProportionalThumb(Handle(), SB_VERT, Sizes, FixedRows(), TopRow(), GridLineWidth(), Height(), true);
    UpdateVScrollBar();
}

// ---- scroll messages ----

void TRedIzevozUvuv::WMHScroll(TMessage& Message) { ScrollMessageSteps(Message, false); }
void TRedIzevozUvuv::WMVScroll(TMessage& Message) { ScrollMessageSteps(Message, true); }

// Both directions share these steps: hint, corrected position, live scrolling, then the base
// grid's own handling, and last what depends on the new position.
void TRedIzevozUvuv::ScrollMessageSteps(TMessage& Message, bool Vertical) {
    const int Code = Message.WParamLo();
    const int Count = Vertical ? RowCount() : ColCount();
    const int Visible = Vertical ? VisibleRowCount() : VisibleColCount();
    const int Fixed = Vertical ? FixedRows() : FixedCols();
    const bool Hints = FScrollHints == shBoth || FScrollHints == (Vertical ? shVertical : shHorizontal);
    if (Hints && FHintWindow != nullptr) {
        if (Code == SB_ENDSCROLL) {
            FHintWindow->ReleaseHandle();
            FScrollHintShown = false;
        } else if (Code == SB_THUMBTRACK) {
            // Thumb positions 0 to 127 are spread over the lines that can come first. With 101
            // rows, 20 visible and 1 fixed, position 127 gives row 81 and position 64 gives 41.
            const int N = MulDiv(Message.WParamHi(), Count - Visible - Fixed, 127) + Fixed;
            String Text = String(Vertical ? "Row : " : "Col : ") + IntToStr(N);
            // The handler runs before the rectangle is measured, which has to fit the final text.
            if (OnScrollHint) OnScrollHint(this, N, Text);
            TRect R = FHintWindow->CalcHintRect(100, Text, nullptr);
            FHintWindow->SetColor(FHintColor);
            TPoint P{};
            GetCursorPos(&P);
            // The hint stands 10 pixels to the right of the mouse pointer.
            R = TRect{R.Left + P.X + 10, R.Top + P.Y, R.Right + P.X + 10, R.Bottom + P.Y};
            FHintWindow->ActivateHint(R, Text);
            FScrollHintShown = true;
        }
    }
    if (!Vertical && Code == SB_THUMBPOSITION && FFlatActive && ColCount() > 0) {
        // The flat bar's thumb ends earlier the more columns are visible, so its position is
        // stretched to 0 to 127. With 10 of 40 columns visible the end is 128 - 32 = 96: position
        // 96 becomes 127 and 48 becomes 64.
        const int Pos = int(std::lround(Message.WParamHi() * 127.0 /
                                        (128 - std::lround(VisibleColCount() * 128.0 / ColCount()))));
        // The message itself is rewritten, so that the base grid's handler below works with the
        // stretched position.
        Message.WParam = MAKEWPARAM(Code, Word(Pos));
    }
    if (Code == SB_THUMBTRACK && FScrollSynch) {
        // The cells follow the thumb while it is dragged, by the same calculation as the hint.
        const int N = MulDiv(Message.WParamHi(), Count - Visible - Fixed, 127) + Fixed;
        if (Vertical) SetTopRow(N);
        else SetLeftCol(N);
    }
    // A fixed background picture: the cells under it before and after the scroll.
    auto Covered = [&]() {
        // A rectangle of -1 stands for no fixed picture; the repainting below tests Left for it.
        TRect Cells{-1, -1, -1, -1};
        if (FBackGround->Display() != bdFixed || FBackGround->Bitmap()->Empty()) return Cells;
        MouseToCell(FBackGround->Left(), FBackGround->Top(), Cells.Left, Cells.Top);
        MouseToCell(FBackGround->Left() + FBackGround->Bitmap()->Width(),
                    FBackGround->Top() + FBackGround->Bitmap()->Height(), Cells.Right, Cells.Bottom);
        return Cells;
    };
    const TRect Before = Covered();
    if (Vertical) TBaseGrid::WMVScroll(Message);
    else TBaseGrid::WMHScroll(Message);
    const TRect After = Covered();
    // The picture stays in place while the cells move, so the cells that leave it and those that
    // come under it both need drawing. This waits while the thumb is being dragged.
    if (Code != SB_THUMBTRACK && Before.Left >= 0 && !(Before == After)) {
        RepaintRect(Before);
        RepaintRect(After);
    }
    if (Vertical) {
        // The base grid has moved its bars by now, so the flat ones can copy them, the scrolled
        // direction first.
        UpdateVScrollBar();
        UpdateHScrollBar();
    } else {
        UpdateHScrollBar();
        UpdateVScrollBar();
    }
    if (HasCheckBox(RemapCol(Col()), Row())) GridHideEditor();
    if (!Vertical) UpdateFooter();
}

void TRedIzevozUvuv::ScreenToCell(TPoint P, int& ACol, int& ARow) {
    // P is a copy, so the caller's point is unchanged. Without a window it is taken as a client
    // position already.
    if (HandleAllocated()) ::ScreenToClient(Handle(), &P);
    MouseToCell(P.X, P.Y, ACol, ARow);
}
