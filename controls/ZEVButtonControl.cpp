/*
 * Draws a control made of a caption and a small glyph, the glyph being one cell of a strip with a
 * cell for each check state and look. Changes that affect the layout go through GetChange, which
 * refits the bounds and repaints. DrawCaptionAndGlyph builds the strip, picks the cell and leaves
 * the resulting rectangles in FResult. DrawGlyphCell later repaints the glyph alone at the place
 * FResult gives, so a layout has to come before it. The strip is built on demand and dropped when
 * the size, flatness or theme it was made for changes.
 */
#include "controls/ZEVButtonControl.h"

#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVUxTheme.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/FrameDraw.h"
#include "platform/gfx/Pens.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Actions.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

// ---- action link ----

TZEVButtonActionLink::TZEVButtonActionLink(TControl* AClient)
    : TWinControlActionLink(dynamic_cast<TWinControl*>(AClient)), FButton(dynamic_cast<TZEVButtonControl*>(AClient)) {}

// The link holds only while control and action agree. Once the control has been checked on its
// own, later changes of the action no longer reach it. The null checks come first because the last
// comparison uses both pointers.
bool TZEVButtonActionLink::IsCheckedLinked() {
    auto* action = dynamic_cast<TCustomAction*>(Action());
    return TWinControlActionLink::IsCheckedLinked() && FButton != nullptr && action != nullptr &&
           FButton->GetChecked() == action->Checked();
}

void TZEVButtonActionLink::SetChecked(bool Value) {
    if (!IsCheckedLinked()) return;
    // The focusing flag is up while the state is set, so a command sent by that change is not
    // taken for a click of the user. The scope exit lowers it even if SetChecked throws.
    FButton->SetFocusing(true);
    TScopeExit restoreFocusing([&] { FButton->SetFocusing(false); });
    FButton->SetChecked(Value);
}

// ---- the control ----

TZEVButtonControl::TZEVButtonControl(TComponent* AOwner)
    : TZEVCustomPanel(AOwner), FAlignment(std::make_unique<TZEVGlyphTextLayout>()),
      FFont3D(std::make_unique<TZEV3DCaption>()) {
    TControlStyleSet style = ControlStyle();
    style.include(csSetCaption);
    style.include(csOpaque);
    style.exclude(csAcceptsControls);
    // Without double clicks a fast second press counts as an ordinary press.
    style.exclude(csDoubleClicks);
    SetControlStyle(style);
    SetParentColor(true);
    SetBounds(Left(), Top(), 105, 17);
    FAlignment->SetSpacing(4);
    // The handlers are set last, so the spacing above does not yet reach GetChange, which could
    // measure and draw a control still under construction.
    FAlignment->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    FFont3D->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TZEVButtonControl::~TZEVButtonControl() {
    // The handlers hold this control, so they are taken off before the members go.
    FAlignment->OnChange = nullptr;
    FFont3D->OnChange = nullptr;
    FGlyph.reset();
}

void TZEVButtonControl::SetAutoSize(bool Value) {
    if (FAutoSizeOn == Value) return;
    FAutoSizeOn = Value;
    CorrectBounds();
}

void TZEVButtonControl::SetGlyphTransparent(bool Value) {
    if (FGlyphTransparent == Value) return;
    FGlyphTransparent = Value;
    Invalidate();
}

void TZEVButtonControl::SetGlyphFlat(bool Value) {
    if (FGlyphFlat == Value) return;
    FGlyphFlat = Value;
    // A picture from the image list does not depend on this setting, so only a strip drawn here
    // has to be made again.
    if (!UsesListGlyph()) {
        ReleaseGlyph();
        GetChange(this);
    }
}

void TZEVButtonControl::SetGlyphSize(Byte Value) {
    if (FGlyphSize == Value) return;
    FGlyphSize = Value;
    if (!UsesListGlyph()) {
        ReleaseGlyph();
        GetChange(this);
    }
}

void TZEVButtonControl::SetGlyphTransparentColor(TColor Value) {
    if (FGlyphTransparentColor == Value) return;
    FGlyphTransparentColor = Value;
    GetChange(this);
}

void TZEVButtonControl::SetFocusStyle(TZEVGlyphTextFocusStyle Value) {
    if (FFocusStyle == Value) return;
    FFocusStyle = Value;
    // The focus mark shows only on the focused control, so without the focus there is nothing to
    // repaint.
    if (HandleAllocated() && Focused()) GetChange(this);
}

void TZEVButtonControl::SetFocusColor(TColor Value) {
    if (FFocusColor == Value) return;
    FFocusColor = Value;
    if (HandleAllocated() && Focused()) GetChange(this);
}

void TZEVButtonControl::SetUseFocusColor(bool Value) {
    if (FUseFocusColor == Value) return;
    FUseFocusColor = Value;
    if (HandleAllocated() && Focused()) GetChange(this);
}

void TZEVButtonControl::SetMultiLine(bool Value) {
    if (FMultiLine == Value) return;
    FMultiLine = Value;
    GetChange(this);
}

void TZEVButtonControl::SetUseBitmap(bool Value) {
    if (FUseBitmap == Value) return;
    FUseBitmap = Value;
    Invalidate();
}

void TZEVButtonControl::SetDownGlyph(bool Value) {
    if (FDownGlyph == Value) return;
    FDownGlyph = Value;
    GetChange(this);
}

bool TZEVButtonControl::UsesListGlyph() { return ImageList() != nullptr && !IMLEmpty(); }

TRect TZEVButtonControl::GetFocusRect() const {
    switch (FFocusStyle) {
    case fcText: return FResult.TextRect;
    case fcGlyph: return FResult.GlyphRect;
    default: return FResult.UnionRect;
    }
}

void TZEVButtonControl::GetChange(TObject*) {
    if (IsLoading()) return;
    CorrectBounds();
    // FNoPaint holds back only the painting; the bounds have been corrected by then.
    if (!FNoPaint && HandleAllocated()) Repaint();
}

void TZEVButtonControl::DoThemeChanged() {
    TZEVCustomPanel::DoThemeChanged();
    ReleaseGlyph();
    Invalidate();
}

void TZEVButtonControl::CorrectBounds() {
    if (!FAutoSizeOn || IsLoading()) return;
    // Both calls of SetAlignment below would otherwise run GetChange, which comes back here and
    // would never end.
    FAlignment->OnChange = nullptr;
    const TZEVAlignment saved = FAlignment->Alignment();
    // Measured from the top left corner, the right and bottom edges of the result are the width
    // and height needed: a layout ending at (96, 17) gives a control of 96 by 17. The user's
    // alignment is put back afterwards.
    FAlignment->SetAlignment(agTopLeft);
    TRect r = ClientRect();
    DrawItem(Canvas(), false, r, 0);
    SetBounds(Left(), Top(), r.Right, r.Bottom);
    FAlignment->SetAlignment(saved);
    FAlignment->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

void TZEVButtonControl::Loaded() {
    TZEVCustomPanel::Loaded();
    Canvas()->SetFont(Font());
    // GetChange and CorrectBounds do nothing while loading, so the size is fitted once here, when
    // all properties are known.
    CorrectBounds();
}

void TZEVButtonControl::CreateParams(TCreateParams& Params) {
    TZEVCustomPanel::CreateParams(Params);
    // Windows no longer repaints the whole window by itself on a resize; WM_SIZE invalidates it
    // instead.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TZEVButtonControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The control takes the focus itself; a press on one that cannot is dropped.
        if (!ComponentState().contains(csDesigning) && !Focused()) {
            // Commands that arrive while the focus moves are dropped under CN_COMMAND, so taking
            // the focus does not count as a click.
            FFocusing = true;
            ::SetFocus(Handle());
            FFocusing = false;
            if (!Focused()) return;
        }
        break;
    case CN_COMMAND:
        if (FFocusing) return;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TZEVCustomPanel::WndProc(Message);
        if (HandleAllocated()) Repaint();
        return;
    case CM_ENABLEDCHANGED:
        TZEVCustomPanel::WndProc(Message);
        Invalidate();
        return;
    case CM_FONTCHANGED:
        TZEVCustomPanel::WndProc(Message);
        GetChange(this);
        return;
    case CM_TEXTCHANGED:
        TZEVCustomPanel::WndProc(Message);
        DoTxtChange(this);
        GetChange(this);
        return;
    case WM_SIZE:
        TZEVCustomPanel::WndProc(Message);
        Invalidate();
        return;
    default:
        break;
    }
    TZEVCustomPanel::WndProc(Message);
}

void TZEVButtonControl::Paint() {
    if (!Showing() || !HandleAllocated()) return;
    TRect r = ClientRect();
    // The picture is put together in memory and copied in one step, so no half-drawn state is
    // seen.
    if (FUseBitmap) {
        TBitmap buffer;
        buffer.SetSize(r.Width(), r.Height());
        TCanvas* bc = buffer.Canvas();
        // If the parent's background is not to be used or cannot be drawn, the buffer is filled
        // with the control's colour; it must not stay unpainted under the caption.
        if (!(CheckOptimized() && BackDrawArea(bc, r, {0, 0}, 0))) {
            bc->Brush()->SetStyle(bsSolid);
            bc->Brush()->SetColor(Color());
            bc->FillRect(r);
        }
        DrawItem(bc, true, r, 0);
        Canvas()->Draw(0, 0, &buffer);
    } else {
        FillControl();
        DrawItem(Canvas(), true, r, 0);
    }
}

void TZEVButtonControl::MouseEnter() {
    TZEVCustomPanel::MouseEnter();
    // Hovering changes the cell of a flat control only while it lacks the focus, since the focus
    // already gives the raised look. A themed one changes in both cases, as GlyphCellIndex shows.
    if (Flat() && HandleAllocated() && (!Focused() || UseXP())) DrawGlyph(nullptr);
}

void TZEVButtonControl::MouseExit() {
    TZEVCustomPanel::MouseExit();
    if (Flat() && HandleAllocated() && (!Focused() || UseXP())) DrawGlyph(nullptr);
}

void TZEVButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVCustomPanel::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FPressed = true;
    // GlyphCellIndex reads FPressed, so the flag is set before the glyph is drawn.
    if (UseXP() && HandleAllocated()) DrawGlyph(nullptr);
}

void TZEVButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TZEVCustomPanel::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FPressed = false;
    if (UseXP() && HandleAllocated()) DrawGlyph(nullptr);
}

void TZEVButtonControl::DoExit() {
    TZEVCustomPanel::DoExit();
    Invalidate();
}

void TZEVButtonControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    TZEVCustomPanel::ActionChange(Sender, CheckDefaults);
    // When only defaults are asked for, a control that is already checked keeps its state; an
    // unchecked one takes the action's.
    if (auto* action = dynamic_cast<TCustomAction*>(Sender))
        if (!CheckDefaults || !GetChecked()) SetChecked(action->Checked());
}

TControlActionLinkClass TZEVButtonControl::GetActionLinkClass() const {
    return [](TControl* Client) -> TControlActionLink* { return new TZEVButtonActionLink(Client); };
}

// ---- drawing ----

void TZEVButtonControl::NewStrip(int Cells) {
    FGlyph = std::make_unique<TBitmap>();
    // The strip is a row of square cells: six cells of size 13 make a bitmap of 78 by 13.
    FGlyph->SetSize(FGlyphSize * Cells, FGlyphSize);
    TCanvas* c = FGlyph->Canvas();
    c->Brush()->SetStyle(bsSolid);
    // Pixels that no cell covers keep the transparent colour and drop out when the glyph is drawn
    // transparently.
    c->Brush()->SetColor(FGlyphTransparentColor);
    c->FillRect({0, 0, FGlyphSize * Cells, FGlyphSize});
    FCellWidth = FGlyphSize;
    FGlyphHeight = FGlyphSize;
}

void TZEVButtonControl::BuildGlyph() {
    if (FGlyph != nullptr) return;
    if (UsesListGlyph()) {
        FGlyph = std::make_unique<TBitmap>();
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), FGlyph.get());
        // The list picture is itself a strip: 96 wide with a divisor of 6 gives cells 16 wide. A
        // divisor of 0 or less counts as 1, so the whole picture is one cell.
        FCellWidth = FGlyph->Width() / std::max(1, ListCellDivisor());
        FGlyphHeight = FGlyph->Height();
        return;
    }
    if (UseXP()) {
        // The theme paints the glyph directly, so only the size is set and FGlyph stays null.
        FCellWidth = FGlyphHeight = FGlyphSize;
        return;
    }
    CreateStandardGlyph();
}

TZEVDrawTextStyles TZEVButtonControl::DrawStyles(bool Paint) {
    TZEVDrawTextStyles styles;
    styles.include(Enabled() ? dtEnabled : dtDisabled);
    styles.include(dt3DDisabled);
    if (Paint) {
        switch (FFocusStyle) {
        case fcText: styles.include(dtRectText); break;
        case fcGlyph: styles.include(dtRectGlyph); break;
        case fcGlyphText: styles.include(dtRectGlyphText); break;
        default: break;
        }
    } else {
        // A measuring pass computes the rectangles only and so asks for no focus rectangle.
        styles.include(dtCalculate);
    }
    return styles;
}

void TZEVButtonControl::DrawFace(TCanvas* Canvas, const String& Text, TRect& R, TCanvas* GlyphCanvas, TRect& Source,
                                 unsigned BiDi, TZEVDrawTextStyles Styles, bool TransparentGlyph) {
    // Each call overwrites FResult, measuring passes included, so the rectangles belong to the
    // last layout that ran.
    FResult = ZEVDrawTextAndGlyphExt(Canvas, Text, FFont3D.get(), R, GlyphCanvas, Source, nullptr,
                                     FGlyphTransparentColor, FAlignment.get(), FMultiLine, true, TransparentGlyph,
                                     Styles, BiDi);
}

void TZEVButtonControl::DrawFocus(TCanvas* Canvas, const TRect& R) {
    if (!FUseFocusColor) {
        Canvas->Brush()->SetStyle(bsSolid);
        // DrawFocusRect inverts pixels, so drawing the same rectangle twice removes it again.
        Canvas->DrawFocusRect(R);
        return;
    }
    Canvas->Pen()->SetStyle(psDot);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(FFocusColor);
    // The clear brush leaves the inside alone; a solid one would paint over caption or glyph.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(R);
    Canvas->Pen()->SetStyle(psSolid);
}

void TZEVButtonControl::ClearGlyphArea(TCanvas* Canvas) {
    const TRect g = FResult.GlyphRect;
    // Before the first layout, or without a glyph, there is no area to clear.
    if (IsRectEmpty(g)) return;
    if (Transparent() && BackDrawArea(Canvas, g, {0, 0}, 0)) return;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(g);
}

namespace {

// The theme state of cell N of a glyph strip with CheckStates check states, counted from
// the flat set's first cell; 0 draws nothing. The disabled cells of every set draw
// disabled; the enabled ones hot (flat set), normal (raised set) or pressed.
int GlyphThemeState(int N, int CheckStates) {
    const int set = 2 * CheckStates;
    if (N < 0 || N >= 3 * set) return 0;
    // With three check states a set has 6 cells. Cell 8 is even, state 1 in the second set, and
    // gives 4 + 1 = 5, checked and normal. Cell 3 is odd, state 1, and gives 4 + 4 = 8, checked
    // and disabled. Cell 18 lies past the last set and gives 0.
    const int state = (N % set) / 2;  // unchecked, checked, mixed
    if (N % 2 != 0) return 4 * state + 4;
    static constexpr int Look[3] = {2, 1, 3};  // hot, normal, pressed
    return 4 * state + Look[N / set];
}

}  // namespace

void TZEVButtonControl::DrawStandardCells(unsigned Kind, const unsigned* CellStates, int Set) {
    // A flat control has two sets with the same states, so with Set 6 cells 0 and 6 look alike.
    // CellStates needs Set entries, and the strip must already be wide enough for all cells.
    const int cells = Flat() ? 2 * Set : Set;
    const unsigned flat = GlyphFlat() ? unsigned(DFCS_FLAT) : 0u;
    const int size = GlyphSize();
    for (int i = 0; i < cells; ++i) {
        TRect r{i * size, 0, (i + 1) * size, size};
        DrawFrameControl(FGlyph->Canvas()->Handle(), &r, DFC_BUTTON, Kind | CellStates[i % Set] | flat);
    }
}

int TZEVButtonControl::GlyphCellIndex(int CheckState, int Set) {
    // Cells come in pairs, enabled then disabled. With Set 6 an enabled, checked control starts at
    // 2. Flat with the mouse away it moves to 8; pressed it goes to 14 if flat and to 8 if not.
    int index = 2 * CheckState + (Enabled() ? 0 : 1);
    const bool themed = UseXP() && !UsesListGlyph();
    const bool focused = HandleAllocated() && Focused();
    if (Pressed() && (themed || (UsesListGlyph() && DownGlyph()))) return index + (Flat() ? 2 * Set : Set);
    if (Flat() && !MouseAbove() && !focused) index += Set;
    // This needs the focus and the line above needs its absence, so at most one set is added.
    if (Flat() && themed && focused && !MouseAbove()) index += Set;
    return index;
}

TRect TZEVButtonControl::DrawCaptionAndGlyph(TCanvas* Canvas, bool Paint, int ThemedHeight, TRect TextRect) {
    Canvas->Brush()->SetColor(Color());
    Canvas->SetFont(Font());
    BuildGlyph();
    const int index = CellIndex();
    const bool themed = UseXP() && !UsesListGlyph();
    // A themed glyph has no strip, so the source gives only its size. Otherwise it is the chosen
    // cell: index 2 with a width of 13 covers 26 to 39.
    TRect source = themed || FGlyph == nullptr
                       ? TRect{0, 0, FCellWidth, ThemedHeight}
                       : TRect{index * FCellWidth, 0, (index + 1) * FCellWidth, FGlyphHeight};
    TZEVDrawTextStyles styles = DrawStyles(Paint);
    const unsigned bidi = DrawTextBiDiModeFlags(0);
    if (themed) {
        styles.include(dtGhostGlyph);
        DrawFace(Canvas, Caption(), TextRect, nullptr, source, bidi, styles, true);
        // The layout call got no glyph bitmap, so the theme's glyph is painted afterwards, when
        // FResult holds its place. A measuring pass leaves it out.
        if (Paint) DrawGlyph(Canvas);
    } else {
        DrawFace(Canvas, Caption(), TextRect, FGlyph != nullptr ? FGlyph->Canvas() : nullptr, source, bidi, styles,
                 GlyphTransparent());
    }
    return source;
}

void TZEVButtonControl::DrawGlyphCell(TCanvas* Canvas, int ThemePart, int CheckStates) {
    // The mouse handlers pass null to mean the control's own canvas, which needs a window.
    if (Canvas == nullptr) {
        if (!HandleAllocated()) return;
        Canvas = this->Canvas();
    }
    BuildGlyph();
    // The old glyph has to go first, because transparent parts of the new one would let it show
    // through.
    ClearGlyphArea(Canvas);
    const int index = CellIndex();
    // A control that is not flat has no flat set, so its index moves up one set for the theme
    // table. With three check states index 2 becomes 8, normal, and a pressed 8 becomes 14, which
    // gives state 7.
    const int n = Flat() ? index : index + 2 * CheckStates;
    PaintGlyphCell(Canvas, ThemePart, GlyphThemeState(n, CheckStates), index);
    // Clearing the area also wiped a focus mark around the glyph, so it is drawn again.
    if (FocusStyle() == fcGlyph && HandleAllocated() && Focused()) DrawFocus(Canvas, GetFocusRect());
    ReleaseGlyph();
}

void TZEVButtonControl::PaintGlyphCell(TCanvas* Canvas, int ThemePart, int ThemeState, int Index) {
    const TRect g = FResult.GlyphRect;
    if (UseXP() && !UsesListGlyph()) {
        // State 0 stands for a cell outside the table and paints nothing.
        if (ThemeState != 0 && ThemeHandle() != nullptr && ZEVUxTheme().DrawThemeBackground != nullptr)
            ZEVUxTheme().DrawThemeBackground(ThemeHandle(), Canvas->Handle(), ThemePart, ThemeState, &g, nullptr);
        return;
    }
    if (FGlyph == nullptr) return;
    const TRect source{Index * FCellWidth, 0, (Index + 1) * FCellWidth, FGlyphHeight};
    // The target takes the cell's own size from the top left of the glyph area, so the picture is
    // not stretched.
    const TRect at{g.Left, g.Top, g.Left + FCellWidth, g.Top + FGlyphHeight};
    ZEVBmpDrawExt(Canvas, at, FGlyph->Canvas(), source, FGlyphTransparent ? BDF_TRANSPARENT : 0,
                  FGlyphTransparentColor, nullptr, nullptr);
}
