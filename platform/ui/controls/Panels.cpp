/*
 * Draws and lays out the framed containers and the bevel. For the panel and group box,
 * AdjustClientRect and Paint must agree: one reserves the edge that the other draws, so a property
 * that changes the edge needs both a realign and a repaint. The radio group builds on the group
 * box and mirrors its string list in a row of buttons: a list change rebuilds and arranges them,
 * and a click comes back through ButtonClicked to SetItemIndex.
 */
#include "platform/ui/controls/Panels.h"

#include <algorithm>

#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/controls/CheckBoxes.h"

// Right and Bottom are pulled in by one while drawing, so that they name the last pixels inside,
// and put back at the end. A Rect of 0, 0 to 10, 10 with Width 1 draws on rows and columns 0 and 9
// and returns as 1, 1 to 9, 9. Width 0 leaves it unchanged.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    Canvas->Pen()->SetWidth(1);
    --Rect.Bottom;
    --Rect.Right;
    for (int i = 0; i < Width; ++i) {
        Canvas->Pen()->SetColor(TopColor);
        const TPoint top[] = {{Rect.Left, Rect.Bottom}, {Rect.Left, Rect.Top}, {Rect.Right, Rect.Top}};
        Canvas->Polyline(top, 3);
        Canvas->Pen()->SetColor(BottomColor);
        // Ends at Left - 1 because a polyline leaves out its last point; ending at Left would miss
        // the corner pixel.
        const TPoint bottom[] = {{Rect.Right, Rect.Top}, {Rect.Right, Rect.Bottom}, {Rect.Left - 1, Rect.Bottom}};
        Canvas->Polyline(bottom, 3);
        InflateRect(&Rect, -1, -1);
    }
    ++Rect.Bottom;
    ++Rect.Right;
}

namespace {
// The height of a line of the font, measured without a window.
int LineHeight(TFont* Font) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, Font->Handle());
    TSize s;
    GetTextExtentPoint32(dc, "0", 1, &s);
    DeleteDC(dc);
    return s.cy;
}
}  // namespace

// ---- panel ------------------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable});
    SetBounds(Left(), Top(), 185, 41);
    SetColor(clBtnFace);
}

// The bevels and the border take room from the children, hence the realign. SetAlignment only
// moves the caption and does without it.
void TCustomPanel::Changed() {
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}
void TCustomPanel::SetBevelInner(TBevelCut Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    Changed();
}
void TCustomPanel::SetBevelOuter(TBevelCut Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    Changed();
}
void TCustomPanel::SetBevelWidth(int Value) {
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    Changed();
}
void TCustomPanel::SetBorderWidth(int Value) {
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    Changed();
}

// Must add up to what Paint draws. With both bevels on, BevelWidth 2 and BorderWidth 3, the inset
// is 3 + 2 + 2 = 7 on each side.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    InflateRect(&Rect, -inset, -inset);
}

void TCustomPanel::WndProc(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) Invalidate();
}

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // Whatever is not bvLowered gets the raised colours, bvSpace included.
    auto colours = [](TBevelCut cut, TColor& top, TColor& bottom) {
        top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    };
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        colours(FBevelOuter, top, bottom);
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    // Frame3D shrinks r with each call, so the order outer bevel, border, inner bevel works
    // inwards. The border is a frame in the panel's own colour, and the fill below covers what is
    // left.
    Frame3D(c, r, Color(), Color(), FBorderWidth);
    if (FBevelInner != bvNone) {
        colours(FBevelInner, top, bottom);
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
    const String& text = Caption();
    if (text.empty()) return;
    c->Brush()->SetStyle(bsClear);
    c->SetFont(Font());
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so the caption stays on one line.
    unsigned flags = DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE;
    flags |= FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    DrawText(c->Handle(), text.c_str(), static_cast<int>(text.size()), &r, flags);
}

// ---- bevel --------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyleSet{csReplicatable});
    SetBounds(Left(), Top(), 50, 50);
}

void TBevel::SetShape(TBevelShape Value) {
    if (FShape == Value) return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = Canvas();
    // Both styles draw the same lines with the two colours swapped.
    TColor one = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor two = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    auto line = [&](TColor colour, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(colour);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    const int w = Width(), h = Height();
    TRect r = ClientRect();
    switch (FShape) {
    case bsBox: Frame3D(c, r, one, two, 1); break;
    case bsFrame: {
        // Two frames one pixel apart make the groove: at width 50 the first uses columns 1 and 49,
        // the second 0 and 48. The second is drawn last and wins where they cross.
        TRect inner(1, 1, w, h);
        Frame3D(c, inner, two, two, 1);
        TRect outer(0, 0, w - 1, h - 1);
        Frame3D(c, outer, one, one, 1);
        break;
    }
    case bsTopLine: line(one, 0, 0, w, 0); line(two, 0, 1, w, 1); break;
    // The pair fills the last two rows, 48 and 49 at a height of 50.
    case bsBottomLine: line(one, 0, h - 2, w, h - 2); line(two, 0, h - 1, w, h - 1); break;
    case bsLeftLine: line(one, 0, 0, 0, h); line(two, 1, 0, 1, h); break;
    case bsRightLine: line(one, w - 2, 0, w - 2, h); line(two, w - 1, 0, w - 1, h); break;
    case bsSpacer: break;
    }
}

// ---- group box ------------------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(TControlStyleSet{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                  csReplicatable});
    SetBounds(Left(), Top(), 185, 105);
}

// Leaves room for the caption line and the two-pixel etched frame. With a line height of 13, an
// area of 0, 0 to 185, 105 becomes 2, 15 to 183, 103.
void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    Rect.Top += LineHeight(Font());
    InflateRect(&Rect, -2, -2);
}

void TCustomGroupBox::WndProc(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED) Invalidate();
    // The caption's height sets where the children start, so a new font moves them; a new text
    // only needs the repaint.
    if (Message.Msg == CM_FONTCHANGED) {
        Realign();
        Invalidate();
    }
}

void TCustomGroupBox::Paint() {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    const int h = LineHeight(Font());
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    // The etched frame: a shadow line with a highlight line inside it.
    TRect r(0, h / 2 - 1, Width(), Height());
    DrawEdge(c->Handle(), &r, EDGE_ETCHED, BF_RECT);
    const String& text = Caption();
    if (text.empty()) return;
    // DT_CALCRECT sizes t to the text without drawing. Widened by a pixel on both sides, it is
    // filled with the background to break the frame line, which runs at half the caption's height;
    // then Left goes back to where the text starts.
    TRect t(8, 0, 0, h);
    DrawText(c->Handle(), text.c_str(), static_cast<int>(text.size()), &t, DT_SINGLELINE | DT_CALCRECT);
    t.Left -= 1;
    t.Right += 1;
    c->FillRect(t);
    t.Left += 1;
    SetBkMode(c->Handle(), TRANSPARENT);
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    DrawText(c->Handle(), text.c_str(), static_cast<int>(text.size()), &t, DT_SINGLELINE | DT_LEFT);
}

// ---- radio group ------------------------------------------------------------------------------------

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner) : TCustomGroupBox(AOwner), FItems(new TStringList) {
    SetControlStyle(ControlStyle() - TControlStyleSet{csAcceptsControls});
    FItems->OnChange = [this](TObject*) { UpdateButtons(); };
}

TCustomRadioGroup::~TCustomRadioGroup() {
    // Unhooked first so that deleting the list cannot call UpdateButtons on a group being
    // destroyed.
    FItems->OnChange = nullptr;
    delete FItems;
}

void TCustomRadioGroup::SetColumns(int Value) {
    // At least 1, since ArrangeButtons divides by it.
    Value = std::clamp(Value, 1, 16);
    if (FColumns == Value) return;
    FColumns = Value;
    ArrangeButtons();
}

// Clamped to the buttons there are: of 3, index 7 becomes 2, and without buttons the result is -1.
// FUpdating makes ButtonClicked ignore clicks raised by SetChecked, so a change from code does not
// call Click.
void TCustomRadioGroup::SetItemIndex(int Value) {
    Value = std::clamp(Value, -1, static_cast<int>(FButtons.size()) - 1);
    if (FItemIndex == Value) return;
    FUpdating = true;
    if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
    FItemIndex = Value;
    if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(true);
    FUpdating = false;
}

// Buttons belong to positions, not texts: they are added or dropped at the end and then all
// captioned anew. If B is checked in A, B, C and A is deleted, ItemIndex stays 1 and now means C.
// An index past the new end becomes -1.
void TCustomRadioGroup::UpdateButtons() {
    while (static_cast<int>(FButtons.size()) > FItems->Count()) {
        delete FButtons.back();
        FButtons.pop_back();
    }
    while (static_cast<int>(FButtons.size()) < FItems->Count()) {
        auto* b = new TRadioButton(this);
        b->SetParent(this);
        b->OnClick = [this, b](TObject*) { ButtonClicked(b); };
        FButtons.push_back(b);
    }
    for (size_t i = 0; i < FButtons.size(); ++i) {
        FButtons[i]->SetCaption(FItems->Strings(static_cast<int>(i)));
        FButtons[i]->SetChecked(static_cast<int>(i) == FItemIndex);
    }
    if (FItemIndex >= static_cast<int>(FButtons.size())) FItemIndex = -1;
    ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
    // Without buttons perColumn would be 0 and the division below would fail.
    if (FButtons.empty()) return;
    TRect r = ClientRect();
    AdjustClientRect(r);
    const int count = static_cast<int>(FButtons.size());
    // Rounded up, and columns fill from top to bottom: 5 items in 2 columns give 3 and 2, so item
    // 3 heads the second column.
    const int perColumn = (count + FColumns - 1) / FColumns;
    const int colWidth = (r.Width() - 8) / FColumns;
    const int rowHeight = std::max(1, r.Height() / perColumn);
    for (int i = 0; i < count; ++i) {
        const int col = i / perColumn, row = i % perColumn;
        FButtons[static_cast<size_t>(i)]->SetBounds(r.Left + 6 + col * colWidth,
                                                    r.Top + row * rowHeight + (rowHeight - 17) / 2, colWidth - 2, 17);
    }
}

// A button that was turned off, or is already the chosen one, is ignored. ItemIndex is set before
// Click, so a handler reads the new value.
void TCustomRadioGroup::ButtonClicked(TRadioButton* Button) {
    if (FUpdating) return;
    auto it = std::find(FButtons.begin(), FButtons.end(), Button);
    if (it == FButtons.end() || !Button->Checked()) return;
    const int index = static_cast<int>(it - FButtons.begin());
    if (index == FItemIndex) return;
    SetItemIndex(index);
    Click();
}

void TCustomRadioGroup::WndProc(TMessage& Message) {
    TCustomGroupBox::WndProc(Message);
    // Button places derive from the client size and the caption's line height, so either change
    // needs a new arrangement.
    if (Message.Msg == WM_SIZE || Message.Msg == CM_FONTCHANGED) ArrangeButtons();
    if (Message.Msg == CM_ENABLEDCHANGED)
        for (TRadioButton* b : FButtons) b->SetEnabled(Enabled());
}
