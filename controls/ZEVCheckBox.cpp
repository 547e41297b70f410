/*
 * Turns a click, the space key or the caption's accelerator into a change of state and picks the
 * glyph cell that shows it. These inputs meet in Toggle, which hands the new state to SetState,
 * where FState is stored, a repaint requested and OnChange fired. Drawing takes the state from the
 * virtual GetFieldState rather than from FState, so a descendant can show a different one.
 */
#include "controls/ZEVCheckBox.h"

#include <algorithm>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/ui/Hotkeys.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Windows.h"

namespace {
constexpr int CheckBoxThemePart = 3;
}  // namespace

TZEVCustomCheckBox::TZEVCustomCheckBox(TComponent* AOwner) : TZEVButtonControl(AOwner) {
    SetTabStop(true);
}

void TZEVCustomCheckBox::SetChecked(bool Value) {
    if (Value == GetChecked()) return;
    SetState(Value ? cbChecked : cbUnchecked);
    Changed();
}

void TZEVCustomCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value) return;
    FState = Value;
    if (HandleAllocated()) Invalidate();
    // A state set while loading is stored without telling OnChange.
    if (!IsLoading() && OnChange) OnChange(this);
}

void TZEVCustomCheckBox::SetGlyphNumber(Byte Value) {
    if (Value == 0) Value = 1;
    if (FGlyphNumber == Value) return;
    FGlyphNumber = Value;
    ReleaseGlyph();
    GetChange(this);
}

void TZEVCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TZEVCustomCheckBox::Click() {
    // When CanModify refuses, the state stays as it is, but Changed and the inherited Click still
    // run.
    if (CanModify()) Toggle();
    Changed();
    TZEVButtonControl::Click();
}

void TZEVCustomCheckBox::GetIMLChange(TObject* Sender) {
    ReleaseGlyph();
    GetChange(Sender);
}

void TZEVCustomCheckBox::DoFlatChanged() {
    ReleaseGlyph();
    Invalidate();
}

void TZEVCustomCheckBox::DoEnter() {
    TZEVButtonControl::DoEnter();
    Invalidate();
}

Integer TZEVCustomCheckBox::ListCellDivisor() {
    // Two cells per state, tripled when the strip has both down and flat cells and doubled when it
    // has just one of them: 3 states give 6, 12 or 18.
    int d = FGlyphNumber * 2;
    if (DownGlyph() && Flat()) d *= 3;
    else if (DownGlyph() != Flat()) d *= 2;
    return d;
}

void TZEVCustomCheckBox::CreateStandardGlyph() {
    const int set = 6;
    NewStrip(Flat() ? 2 * set : set);
    static constexpr unsigned CellStates[set] = {0,
                                                 DFCS_INACTIVE,
                                                 DFCS_CHECKED,
                                                 DFCS_CHECKED | DFCS_INACTIVE,
                                                 DFCS_BUTTON3STATE | DFCS_CHECKED,
                                                 DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE};
    DrawStandardCells(DFCS_BUTTONCHECK, CellStates, set);
}

int TZEVCustomCheckBox::CellIndex() {
    const int states = UsesListGlyph() ? FGlyphNumber : StandardStates;
    // A state beyond the strip's last one is drawn with the last. SetGlyphNumber keeps the count
    // at 1 or more, so the index cannot become negative.
    return GlyphCellIndex(std::min<int>(GetFieldState(), states - 1), 6);
}

void TZEVCustomCheckBox::DrawItem(TCanvas* Canvas, bool Paint, TRect& R, Integer) {
    TRect text = ClientRect();
    text.Left += 1;
    R = DrawCaptionAndGlyph(Canvas, Paint, FGlyphHeight, text);
    if (Paint && HandleAllocated() && Focused() && FocusStyle() != fcNone) {
        Canvas->Brush()->SetStyle(bsSolid);
        if (FocusStyle() == fcControl) R = ClientRect();
        DrawFocus(Canvas, R);
    }
    ReleaseGlyph();
}

void TZEVCustomCheckBox::DrawGlyph(TCanvas* Canvas) { DrawGlyphCell(Canvas, CheckBoxThemePart, 3); }

void TZEVCustomCheckBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsHotkey(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            SetFocus();
            // SetFocus may not succeed, so the box toggles only once it really has the focus; the
            // key counts as handled either way.
            if (Focused()) Toggle();
            Message.Result = 1;
            return;
        }
        break;
    case WM_KEYDOWN:
        // The inherited handling goes first because it may move the focus or destroy the window;
        // the tests below must see the situation it leaves.
        TZEVButtonControl::WndProc(Message);
        if (Message.WParam == VK_SPACE && CanModify() && HandleAllocated() && Focused()) Toggle();
        return;
    default:
        break;
    }
    TZEVButtonControl::WndProc(Message);
}
