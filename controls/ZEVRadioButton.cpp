#include "controls/ZEVRadioButton.h"

#include <algorithm>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Pens.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hotkeys.h"
#include "platform/win/Messages.h"

namespace {

constexpr int RadioButtonThemePart = 2;

// The theme state of cell n (counted from the flat set's first cell); 0 draws nothing.
int RadioButtonThemeState(int n) {
    switch (n) {
    case 0: return 2;
    case 1: case 5: case 9: return 4;
    case 2: return 6;
    case 3: case 7: case 11: return 8;
    case 4: return 1;
    case 6: return 5;
    case 8: return 3;
    case 10: return 7;
    default: return 0;
    }
}

}  // namespace

TZEVRadioButton::TZEVRadioButton(TComponent* AOwner) : TZEVButtonControl(AOwner) {
    TControlStyleSet style = ControlStyle();
    style.include(csDoubleClicks);
    SetControlStyle(style);
    SetGlyphTransparent(true);
}

bool TZEVRadioButton::isSibling(TControl* Control) {
    return Control != this && dynamic_cast<TZEVRadioButton*>(Control) != nullptr;
}

void TZEVRadioButton::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (Value) {
        if (TWinControl* parent = Parent()) {
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (TControl* c = parent->Controls(i); isSibling(c)) static_cast<TZEVRadioButton*>(c)->SetChecked(false);
        }
        if (!FFocusing) Click();
    } else if (HandleAllocated() && CanFocus() && Focused()) {
        if (auto* form = dynamic_cast<TCustomForm*>(Owner())) form->SetActiveControl(nullptr);
    }
    if (HandleAllocated()) Invalidate();
}

void TZEVRadioButton::GetIMLChange(TObject* Sender) {
    ReleaseGlyph();
    GetChange(Sender);
}

void TZEVRadioButton::DoFlatChanged() {
    ReleaseGlyph();
    Invalidate();
}

void TZEVRadioButton::DoEnter() {
    TZEVButtonControl::DoEnter();
    if (!FChecked && CanModify()) SetChecked(true);
    Invalidate();
}

void TZEVRadioButton::CreateStandardGlyph() {
    const int set = 4;
    const int cells = Flat() ? 2 * set : set;
    NewStrip(cells);
    static constexpr unsigned CellStates[set] = {0, DFCS_INACTIVE, DFCS_CHECKED, DFCS_CHECKED | DFCS_INACTIVE};
    const unsigned flat = GlyphFlat() ? unsigned(DFCS_FLAT) : 0u;
    const int size = GlyphSize();
    FGlyph->Canvas()->Pen()->SetStyle(psClear);
    for (int i = 0; i < cells; ++i) {
        TRect r{i * size, 0, (i + 1) * size, size};
        DrawFrameControl(FGlyph->Canvas()->Handle(), &r, DFC_BUTTON, DFCS_BUTTONRADIO | CellStates[i % set] | flat);
    }
}

int TZEVRadioButton::CellIndex() {
    int index = 2 * (FChecked ? 1 : 0) + (Enabled() ? 0 : 1);
    const bool themed = UseXP() && !UsesListGlyph();
    const bool focused = HandleAllocated() && Focused();
    if (Pressed() && (themed || (UsesListGlyph() && DownGlyph()))) return index + (Flat() ? 8 : 4);
    if (Flat() && !MouseAbove() && !focused) index += 4;
    if (Flat() && themed && focused && !MouseAbove()) index += 4;
    return index;
}

void TZEVRadioButton::DrawFace(TCanvas* Canvas, const String& Text, TRect& R, TCanvas* GlyphCanvas, TRect& Source,
                               unsigned BiDi, TZEVDrawTextStyles Styles, bool TransparentGlyph) {
    TZEVButtonControl::DrawFace(Canvas, Text, R, GlyphCanvas, Source, BiDi, Styles, TransparentGlyph);
    if (Styles.contains(dtCalculate)) return;
    if (Styles.contains(dtRectText)) Source = FResult.TextRect;
    if (Styles.contains(dtRectGlyph)) Source = FResult.GlyphRect;
}

void TZEVRadioButton::DrawItem(TCanvas* Canvas, bool Paint, TRect& R, Integer) {
    Canvas->Brush()->SetColor(Color());
    Canvas->SetFont(Font());
    BuildGlyph();
    const int index = CellIndex();
    const bool themed = UseXP() && !UsesListGlyph();
    TRect source = themed || FGlyph == nullptr
                       ? TRect{0, 0, FCellWidth, FCellWidth}
                       : TRect{index * FCellWidth, 0, (index + 1) * FCellWidth, FGlyphHeight};
    TRect text = ClientRect();
    text.Left += 1;
    text.Right -= 1;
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
        if (FocusStyle() == fcControl) {
            R = ClientRect();
        } else if (FocusStyle() == fcText) {
            R.Left -= 2;
            R.Top = std::max(0, R.Top - 1);
        }
        DrawFocus(Canvas, R);
    }
    ReleaseGlyph();
}

void TZEVRadioButton::DrawGlyph(TCanvas* Canvas) { DrawGlyphCell(Canvas, RadioButtonThemePart, RadioButtonThemeState, 4); }

void TZEVRadioButton::WndProc(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR && IsHotkey(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        Message.Result = 1;
        return;
    }
    TZEVButtonControl::WndProc(Message);
}
