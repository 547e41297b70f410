/*
 * Holds the look settings as plain values and bitmaps. Setters go through Store or StoreGlyph,
 * which write the field first and then call Repaint, so the grid is invalidated with the new value
 * already in place. The drawing itself is done elsewhere, by code that reads the getters. A new
 * setting should use the same path, or its change will not show until something else repaints the
 * grid.
 */
#pragma once
// How the controls in cells look: check boxes, radio buttons, buttons, comments and
// progress bars. Every change repaints the grid.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Colors.h"

class TControl;

// The starting style is csWinXP, which is 2 and not the first value, so a zeroed style means
// csClassic and not the default.
enum TControlStyle : int { csClassic, csFlat, csWinXP, csGrey3D, csBrio, csGlyph, csTheme };

class TControlLook : public TPersistent {
public:
    // AGrid: the grid to repaint.
    explicit TControlLook(TControl* AGrid) : FGrid(AGrid) {}

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { Store(FColor, Value); }
    TColor CommentColor() const { return FCommentColor; }
    void SetCommentColor(TColor Value) { Store(FCommentColor, Value); }
    // The glyph getters hand out the look's own bitmap, not a copy. Drawing into it directly does
    // not pass through StoreGlyph, so no Repaint is called from here.
    TBitmap* CheckedGlyph() { return &FCheckedGlyph; }
    void SetCheckedGlyph(TBitmap* Value) { StoreGlyph(FCheckedGlyph, Value); }
    TBitmap* UnCheckedGlyph() { return &FUnCheckedGlyph; }
    void SetUnCheckedGlyph(TBitmap* Value) { StoreGlyph(FUnCheckedGlyph, Value); }
    TBitmap* RadioOnGlyph() { return &FRadioOnGlyph; }
    void SetRadioOnGlyph(TBitmap* Value) { StoreGlyph(FRadioOnGlyph, Value); }
    TBitmap* RadioOffGlyph() { return &FRadioOffGlyph; }
    void SetRadioOffGlyph(TBitmap* Value) { StoreGlyph(FRadioOffGlyph, Value); }
    int CheckSize() const { return FCheckSize; }
    void SetCheckSize(int Value) { Store(FCheckSize, Value); }
    int RadioSize() const { return FRadioSize; }
    void SetRadioSize(int Value) { Store(FRadioSize, Value); }
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { Store(FControlStyle, Value); }
    bool DropDownAlwaysVisible() const { return FDropDownAlwaysVisible; }
    void SetDropDownAlwaysVisible(bool Value) { Store(FDropDownAlwaysVisible, Value); }
    bool FlatButton() const { return FFlatButton; }
    void SetFlatButton(bool Value) { Store(FFlatButton, Value); }
    bool NoDisabledCheckRadioLook() const { return FNoDisabledCheckRadioLook; }
    void SetNoDisabledCheckRadioLook(bool Value) { Store(FNoDisabledCheckRadioLook, Value); }
    bool NoDisabledButtonLook() const { return FNoDisabledButtonLook; }
    void SetNoDisabledButtonLook(bool Value) { Store(FNoDisabledButtonLook, Value); }
    int ProgressMarginX() const { return FProgressMarginX; }
    void SetProgressMarginX(int Value) { Store(FProgressMarginX, Value); }
    int ProgressMarginY() const { return FProgressMarginY; }
    void SetProgressMarginY(int Value) { Store(FProgressMarginY, Value); }
    bool ProgressXP() const { return FProgressXP; }
    void SetProgressXP(bool Value) { Store(FProgressXP, Value); }

private:
    // The old value is not compared, so storing the value already held repaints too. T is deduced
    // from both the field and the value, so their types must agree exactly or the call does not
    // compile.
    template <typename T>
    void Store(T& Field, T Value) {
        Field = Value;
        Repaint();
    }
    void StoreGlyph(TBitmap& Glyph, TBitmap* Value);
    void Repaint();

    // Not owned: the look never deletes it. It may be null, in which case Repaint does nothing and
    // settings are just stored.
    TControl* FGrid;
    TColor FColor = clBlack;
    TColor FCommentColor = clRed;
    TBitmap FCheckedGlyph, FUnCheckedGlyph, FRadioOnGlyph, FRadioOffGlyph;
    int FCheckSize = 15;
    int FRadioSize = 10;
    TControlStyle FControlStyle = csWinXP;
    bool FDropDownAlwaysVisible = false;
    bool FFlatButton = false;
    bool FNoDisabledCheckRadioLook = false;
    bool FNoDisabledButtonLook = false;
    int FProgressMarginX = 2;
    int FProgressMarginY = 2;
    bool FProgressXP = false;
};
