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

// The theme state of cell n (counted from the flat set's first cell); 0 draws nothing.
int CheckBoxThemeState(int n) {
    switch (n) {
    case 0: return 2;
    case 1: case 7: case 13: return 4;
    case 2: return 6;
    case 3: case 9: case 15: return 8;
    case 4: return 10;
    case 5: case 11: case 17: return 12;
    case 6: return 1;
    case 8: return 5;
    case 10: return 9;
    case 12: return 3;
    case 14: return 7;
    case 16: return 11;
    default: return 0;
    }
}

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
    int d = FGlyphNumber * 2;
    if (DownGlyph() && Flat()) d *= 3;
    else if (DownGlyph() != Flat()) d *= 2;
    return d;
}

void TZEVCustomCheckBox::CreateStandardGlyph() {
    const int set = 6;
    const int cells = Flat() ? 2 * set : set;
    NewStrip(cells);
    static constexpr unsigned CellStates[set] = {0,
                                                 DFCS_INACTIVE,
                                                 DFCS_CHECKED,
                                                 DFCS_CHECKED | DFCS_INACTIVE,
                                                 DFCS_BUTTON3STATE | DFCS_CHECKED,
                                                 DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE};
    const unsigned flat = GlyphFlat() ? unsigned(DFCS_FLAT) : 0u;
    const int size = GlyphSize();
    for (int i = 0; i < cells; ++i) {
        TRect r{i * size, 0, (i + 1) * size, size};
        DrawFrameControl(FGlyph->Canvas()->Handle(), &r, DFC_BUTTON, DFCS_BUTTONCHECK | CellStates[i % set] | flat);
    }
}

int TZEVCustomCheckBox::CellIndex() {
    const int states = UsesListGlyph() ? FGlyphNumber : StandardStates;
    const int s = std::min<int>(GetFieldState(), states - 1);
    int index = 2 * s + (Enabled() ? 0 : 1);
    const bool themed = UseXP() && !UsesListGlyph();
    const bool focused = HandleAllocated() && Focused();
    if (Pressed() && (themed || (UsesListGlyph() && DownGlyph()))) return index + (Flat() ? 12 : 6);
    if (Flat() && !MouseAbove() && !focused) index += 6;
    if (Flat() && themed && focused && !MouseAbove()) index += 6;
    return index;
}

void TZEVCustomCheckBox::DrawItem(TCanvas* Canvas, bool Paint, TRect& R, Integer) {
    Canvas->Brush()->SetColor(Color());
    Canvas->SetFont(Font());
    BuildGlyph();
    const int index = CellIndex();
    const bool themed = UseXP() && !UsesListGlyph();
    TRect source = themed || FGlyph == nullptr
                       ? TRect{0, 0, FCellWidth, FGlyphHeight}
                       : TRect{index * FCellWidth, 0, (index + 1) * FCellWidth, FGlyphHeight};
    TRect text = ClientRect();
    text.Left += 1;
    TZEVDrawTextStyles styles = DrawStyles(Paint);
    const unsigned bidi = DrawTextBiDiModeFlags(0);
    if (themed) {
        styles.include(dtGhostGlyph);
        DrawFace(Canvas, Caption(), text, nullptr, source, bidi, styles, true);
        if (Paint) DrawGlyph(Canvas);
    } else {
        DrawFace(Canvas, Caption(), text, FGlyph != nullptr ? FGlyph->Canvas() : nullptr, source, bidi, styles,
                 GlyphTransparent());
    }
    R = source;
    if (Paint && HandleAllocated() && Focused() && FocusStyle() != fcNone) {
        Canvas->Brush()->SetStyle(bsSolid);
        if (FocusStyle() == fcControl) R = ClientRect();
        DrawFocus(Canvas, R);
    }
    ReleaseGlyph();
}

void TZEVCustomCheckBox::DrawGlyph(TCanvas* Canvas) { DrawGlyphCell(Canvas, CheckBoxThemePart, CheckBoxThemeState, 6); }

void TZEVCustomCheckBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsHotkey(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            SetFocus();
            if (Focused()) Toggle();
            Message.Result = 1;
            return;
        }
        break;
    case WM_KEYDOWN:
        TZEVButtonControl::WndProc(Message);
        if (Message.WParam == VK_SPACE && CanModify() && HandleAllocated() && Focused()) Toggle();
        return;
    default:
        break;
    }
    TZEVButtonControl::WndProc(Message);
}
