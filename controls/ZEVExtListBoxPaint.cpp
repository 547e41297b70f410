// Painting of the library's list box: each item on its background (the selection
// colours, the disabled colour or the parent's picture), its text, the line under it
// and the focus mark; item heights that follow the text; the flat or themed border.
#include <algorithm>

#include "controls/ZEVExtListBox.h"
#include "controls/base/ZEVUxTheme.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/TextLayout.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WindowDC.h"

// The canvas only borrows the device context that came with the draw message: it is attached here,
// every step below draws through it, and it is detached before the return. The order is
// background, item text, grid line and focus mark, so each later part lies over the earlier ones.
void TZEVCustomListBox::CNDrawItem(DRAWITEMSTRUCT& Item) {
    TCanvas* c = Canvas();
    const TOwnerDrawState state = OwnerDrawState(Item.itemState);
    c->Lock();
    c->SetHandle(Item.hDC);
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());

    bool focusHidden = FHideFocus;
    // The selection look disappears only when FHideSelection is set and the list lacks the focus;
    // a disabled list drops it in either case.
    bool selectionShown = !(FHideSelection && !Focused());
    if (!Enabled()) {
        c->Brush()->SetColor(FDisabledColor);
        focusHidden = true;
        selectionShown = false;
    }
    // An empty list gives -1, so no text is fetched, while the background, the grid line and the
    // focus mark are still drawn.
    const int index = Count() == 0 ? -1 : static_cast<int>(Item.itemID);
    TRect r = Item.rcItem;
    const bool selected = index >= 0 && state.contains(odSelected) && selectionShown;
    auto takeSelectionLook = [&] {
        c->Brush()->SetColor(FSelectedColor);
        c->Font()->SetColor(static_cast<Cardinal>(FSelectedFontColor));
        c->Font()->SetStyle(FSelectedFontStyle);
    };
    if (Optimized()) {
        // No item covers the area below the last one, so the last item restores it too: with its
        // bottom at 60 and a client height of 100, the background is restored down to 100. This
        // happens even when it is selected, and the selection fill then covers only the item
        // itself.
        if (index >= 0 && index == Count() - 1)
            RestoreBack({r.Left, r.Top, r.Right, std::max(r.Bottom, ClientHeight())});
        else if (!selected)
            RestoreBack(r);
        if (selected) {
            takeSelectionLook();
            c->Brush()->SetStyle(bsSolid);
            c->FillRect(r);
        }
    } else {
        if (selected) takeSelectionLook();
        c->FillRect(r);
    }

    if (index >= 0) {
        // The widened rectangle leaves the longest text its full room after DrawItem takes the
        // margins off: with an extent of 300, a margin of 2 and a left edge of 0, the right edge
        // becomes 304 and the text gets 2 to 302. The grid line and focus mark below use the
        // widened rectangle as well.
        if (Width() < FLargestExtent) r.Right = FLargestExtent + 2 * FMargin;
        DrawItem(index, r, state);
    }
    if (FHorzGridLine) {
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(FHorzGridStyle);
        c->Pen()->SetColor(FHorzGridColor);
        c->MoveTo(r.Left, r.Bottom - 1);
        c->LineTo(r.Right, r.Bottom - 1);
    }
    if (state.contains(odFocused) && !focusHidden) {
        TRect f = r;
        // An empty rectangle would leave nothing to mark, so it is given the height of one item.
        if (IsRectEmpty(f)) f.Bottom = f.Top + ItemHeight();
        DrawFocusMark(f);
    }
    c->SetHandle(nullptr);
    c->Unlock();
}

void TZEVCustomListBox::DrawFocusMark(const TRect& R) {
    TCanvas* c = Canvas();
    if (!FBeveledFocus) {
        c->DrawFocusRect(R);
        return;
    }
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(FBevelFocusShadowColor);
    c->MoveTo(R.Left, R.Bottom - 1);
    c->LineTo(R.Left, R.Top);
    c->LineTo(R.Right, R.Top);
    c->Pen()->SetColor(FBevelFocusLightColor);
    // LineTo leaves out its end point, so the light line stops one pixel short and the bottom left
    // corner keeps the shadow colour.
    c->MoveTo(R.Right - 1, R.Top + 1);
    c->LineTo(R.Right - 1, R.Bottom - 1);
    c->LineTo(R.Left, R.Bottom - 1);
}

void TZEVCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    // Rect is a copy, so the caller's grid line and focus mark keep the full size. The bottom
    // pixel row is given up because the grid line is drawn there. An OnDrawItem handler gets this
    // reduced rectangle and replaces the text drawing entirely.
    Rect.Left += FMargin;
    Rect.Right -= FMargin;
    Rect.Bottom -= 1;
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    unsigned format = DrawTextBiDiModeFlags(DT_NOPREFIX | DT_VCENTER);
    format |= FMultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    if (FLargeTextOptions == lbltEndEllipsis) format |= DT_END_ELLIPSIS;
    if (FLargeTextOptions == lbltPathEllipsis) format |= DT_PATH_ELLIPSIS;
    ZEVDrawTextExt(Canvas(), GetStringValue(Index), FFont3D.get(), Rect, format,
                   Enabled() ? TZEVDrawTextStyles{dtEnabled} : TZEVDrawTextStyles{dtDisabled}, nullptr);
}

void TZEVCustomListBox::MeasureItem(int Index, int& Height) {
    TCustomListBox::MeasureItem(Index, Height);
    if (Index == -1 || !FItemAutoHeight) return;
    TRect r{0, 0, 0, 0};
    if (FMultiLine) {
        r.Right = ClientWidth();
        ZEVDrawTextCalc(GetStringValue(Index), FFont3D.get(), r, Font(), true, false, 0, DT_WORDBREAK | DT_EXPANDTABS);
    } else {
        ZEVDrawTextCalc("Wq", FFont3D.get(), r, Font(), false, false, 0, DT_EXPANDTABS);
    }
    // The height is only ever raised: an inherited 16 with text 26 high becomes 27, while an
    // inherited 40 stays.
    if (Height < r.Bottom) Height = r.Bottom + 1;
}

void TZEVCustomListBox::MeasureListBoxItems() {
    // Setting a height may bring a scroll bar, and the new width a measurement again.
    if (!HandleAllocated() || FMeasuring) return;
    FMeasuring = true;
    const int count = Count();
    std::vector<int> heights(count);
    for (int i = 0; i < count; ++i) {
        int h = ItemHeight();
        MeasureItem(i, h);
        heights[i] = h;
        Perform(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), MAKELPARAM(static_cast<Word>(h), 0));
    }
    int sum = 0;
    for (int i = std::max(TopIndex(), 0); i < count; ++i) sum += heights[i];
    if (FVerticalScrollBar) ShowScrollBar(Handle(), SB_VERT, sum >= Height() ? TRUE : FALSE);
    Invalidate();
    FMeasuring = false;
}

// ---- the border ----

void TZEVCustomListBox::DrawBorder() {
    if (BorderStyle() == bsNone || !HandleAllocated()) return;
    HDC dc = GetWindowDC(Handle());
    if (dc == nullptr) return;
    const TRect whole{0, 0, Width(), Height()};
    TCanvas canvas;
    canvas.Lock();
    canvas.SetHandle(dc);
    if (UseXP()) {
        const int saved = SaveDC(dc);
        // Only a frame one pixel wide stays open to drawing, so the theme background cannot paint
        // over the items.
        ExcludeClipRect(dc, 1, 1, Width() - 1, Height() - 1);
        int state = Focused() ? 5 : 1;
        if (FMouseAbove) state |= 2;
        if (!Enabled()) state |= 4;
        if (FTheme != nullptr && ZEVUxTheme().DrawThemeBackground != nullptr)
            ZEVUxTheme().DrawThemeBackground(FTheme, dc, 1, state, &whole, nullptr);
        RestoreDC(dc, saved);
    } else if (Focused() || FMouseAbove) {
        TRect r = whole;
        ZEVDrawStdFrame(&canvas, r, lsLoweredExt, 0);
    } else if (!Optimized()) {
        // A wide pen in the list's colour paints the edge over: the idle list looks flat.
        canvas.Brush()->SetStyle(bsClear);
        // The pen is centred on the edge, so of its three pixels one falls outside the window and
        // two cover the border.
        canvas.Pen()->SetWidth(3);
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetColor(Enabled() ? Color() : FDisabledColor);
        canvas.Rectangle(whole);
    } else if (TBitmap* back = BackBitmap()) {
        const Integer border = ZEVGetCtrlBorderWidth(Ctl3D(), BorderStyle(), UseXP());
        const int saved = SaveDC(dc);
        ExcludeClipRect(dc, border, border, Width() - border, Height() - border);
        // In client coordinates the window's corner lies at minus the border width, for example
        // (-2, -2) for a border of 2. The source has the same size as the target, so the picture
        // is copied unscaled and continues the one behind the items.
        const TPoint at = BackMapPoint({-border, -border});
        canvas.CopyRect(whole, back->Canvas(), {at.X, at.Y, at.X + whole.Width(), at.Y + whole.Height()});
        RestoreDC(dc, saved);
    }
    // The canvas must let go of the context before ReleaseDC hands it back.
    canvas.SetHandle(nullptr);
    canvas.Unlock();
    ReleaseDC(Handle(), dc);
}
