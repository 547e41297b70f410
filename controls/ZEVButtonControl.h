#pragma once
// The common base of the library's check box and radio button: a windowed control that
// draws a state glyph beside its caption, keeps a Checked value behind two virtual
// operations, follows an action's check mark, sizes itself to its content on request and
// draws a focus frame in one of five styles. The glyph cells come from the system's
// check and radio cells, the visual style, or an image-list strip.
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/ZEVGlyphTextLayout.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/ControlActions.h"

class TZEVButtonControl;

// The action link that also carries the action's check mark to the control.
class TZEVButtonActionLink : public TWinControlActionLink {
public:
    explicit TZEVButtonActionLink(TControl* AClient);

    bool IsCheckedLinked() override;
    void SetChecked(bool Value) override;

protected:
    TZEVButtonControl* FButton = nullptr;
};

class TZEVButtonControl : public TZEVCustomPanel {
public:
    explicit TZEVButtonControl(TComponent* AOwner);
    ~TZEVButtonControl() override;

    // ---- what a face controller asks ----
    virtual bool fcGetModified() { return false; }
    virtual bool fcGetReadOnly() { return FReadOnly; }
    virtual bool fcGetInvalidData() { return false; }
    virtual bool fcGetPressed() { return FPressed; }

    // ---- the value ----
    virtual bool GetChecked() { return false; }
    virtual void SetChecked(bool) {}
    bool Checked() { return GetChecked(); }
    virtual bool CanModify() { return !FReadOnly; }
    virtual bool HasDown() { return FDownGlyph; }
    // Painting on change notifications is suppressed while Value is set.
    void UpDateNow(bool Value) { FNoPaint = Value; }

    // ---- settings ----
    TZEVGlyphTextLayout* Alignment() const { return FAlignment.get(); }
    void SetAlignment(TZEVGlyphTextLayout* Value) { FAlignment->Assign(Value); }
    TZEV3DCaption* Font3D() const { return FFont3D.get(); }
    void SetFont3D(TZEV3DCaption* Value) { FFont3D->Assign(Value); }
    bool AutoSize() const { return FAutoSizeOn; }
    void SetAutoSize(bool Value) override;
    bool GlyphTransparent() const { return FGlyphTransparent; }
    void SetGlyphTransparent(bool Value);
    bool GlyphFlat() const { return FGlyphFlat; }
    void SetGlyphFlat(bool Value);
    Byte GlyphSize() const { return FGlyphSize; }
    void SetGlyphSize(Byte Value);
    TColor GlyphTransparentColor() const { return FGlyphTransparentColor; }
    void SetGlyphTransparentColor(TColor Value);
    TZEVGlyphTextFocusStyle FocusStyle() const { return FFocusStyle; }
    void SetFocusStyle(TZEVGlyphTextFocusStyle Value);
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor Value);
    bool UseFocusColor() const { return FUseFocusColor; }
    void SetUseFocusColor(bool Value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool UseBitmap() const { return FUseBitmap; }
    void SetUseBitmap(bool Value);
    bool DownGlyph() const { return FDownGlyph; }
    void SetDownGlyph(bool Value);
    bool Pressed() const { return FPressed; }

    // ---- where the last drawing put things ----
    const TZEVTextGlyphRects& LayoutResult() const { return FResult; }
    // The text rectangle for fcText, the glyph's for fcGlyph, both together otherwise.
    TRect GetFocusRect() const;
    // The cell width and height of the glyph strip (built when missing).
    Integer CellWidth() const { return FCellWidth; }
    Integer GlyphHeight() const { return FGlyphHeight; }
    // Whether the cells come from an image list.
    bool UsesListGlyph();
    bool Focusing() const { return FFocusing; }
    void SetFocusing(bool Value) { FFocusing = Value; }

    bool ControlSupportsXP() override { return true; }
    WideString GetXPMainThemeClass() override { return u"Button"; }
    bool GetReadOnly() override { return FReadOnly; }
    void GetChange(TObject* Sender) override;
    void DoThemeChanged() override;
    // Sizes the control to its glyph and caption (AutoSize only).
    virtual void CorrectBounds();
    // Draws (or with Paint false measures) the control; R receives the focus or the
    // measured rectangle.
    virtual void DrawItem(TCanvas* Canvas, bool Paint, TRect& R, Integer Extra) = 0;
    // Redraws just the glyph (nil: on the control's canvas).
    virtual void DrawGlyph(TCanvas* Canvas) = 0;
    // The cell of the strip for the present state, focus and mouse.
    virtual int CellIndex() = 0;

    TNotifyEvent OnChange;

protected:
    virtual void CreateStandardGlyph() {}
    virtual void CreateGlyph() = 0;
    virtual void DoTxtChange(TObject*) {}
    virtual void DrawFace(TCanvas* Canvas, const String& Text, TRect& R, TCanvas* GlyphCanvas, TRect& Source,
                          unsigned BiDi, TZEVDrawTextStyles Styles, bool TransparentGlyph);
    // The number of glyph cells in an image-list strip (for the cell width).
    virtual Integer ListCellDivisor() = 0;

    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseEnter() override;
    void MouseExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoExit() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    TControlActionLinkClass GetActionLinkClass() const override;
    void RestoreBorderFront() override {}
    void RestoreBorderBack() override {}

    void ReleaseGlyph() { FGlyph.reset(); }
    // Fills a new strip of Cells standard cells of the glyph size.
    void NewStrip(int Cells);
    // The draw-text styles for painting or measuring.
    TZEVDrawTextStyles DrawStyles(bool Paint);
    // The focus frame, in the system's way or dotted in FocusColor.
    void DrawFocus(TCanvas* Canvas, const TRect& R);
    // Clears the glyph rectangle of the last layout before the glyph is drawn again.
    void ClearGlyphArea(TCanvas* Canvas);
    // Draws the cell Index themed or from the strip into the last glyph rectangle.
    void PaintGlyphCell(TCanvas* Canvas, int ThemePart, int ThemeState, int Index);
    // The strip: from the image list, or standard (themed: only the cell size).
    void BuildGlyph();
    // Draws the glyph alone on Canvas (the control's own when null): the strip is built,
    // its area cleared and the current cell painted, with its glyph focus frame. A set
    // holds an enabled and a disabled cell for each of CheckStates check states; the
    // raised set follows the flat one.
    void DrawGlyphCell(TCanvas* Canvas, int ThemePart, int CheckStates);
    // Draws the strip's standard cells (Kind: the system's check or radio cells), a set of
    // CellStates[0 .. Set) after another, twice for a flat control.
    void DrawStandardCells(unsigned Kind, const unsigned* CellStates, int Set);
    // The cell for CheckState, the enablement, the press, the focus and the mouse, in a
    // strip of sets of Set cells: flat, raised, then pressed.
    int GlyphCellIndex(int CheckState, int Set);
    // Draws the caption into TextRect with the glyph beside it: the current cell of the
    // strip or, themed, over a ghost cell ThemedHeight high. Answers the rectangle the
    // face gave back (the glyph's, or what a measure asked for).
    TRect DrawCaptionAndGlyph(TCanvas* Canvas, bool Paint, int ThemedHeight, TRect TextRect);

    std::unique_ptr<TBitmap> FGlyph;
    Integer FCellWidth = 0;
    Integer FGlyphHeight = 0;
    TZEVTextGlyphRects FResult{};
    bool FFocusing = false;
    bool FNoPaint = false;

private:
    std::unique_ptr<TZEVGlyphTextLayout> FAlignment;
    std::unique_ptr<TZEV3DCaption> FFont3D;
    bool FDownGlyph = false;
    bool FPressed = false;
    bool FAutoSizeOn = false;
    bool FUseBitmap = false;
    bool FGlyphFlat = false;
    bool FGlyphTransparent = false;
    Byte FGlyphSize = 13;
    TColor FGlyphTransparentColor = static_cast<TColor>(0x008080);
    TZEVGlyphTextFocusStyle FFocusStyle = fcText;
    TColor FFocusColor = static_cast<TColor>(0x808080);
    bool FUseFocusColor = false;
    bool FReadOnly = false;
    bool FMultiLine = true;
};
