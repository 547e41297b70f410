#pragma once
// The inplace editor of the grids.
#include "platform/ui/grids/Grids.h"
#include "platform/ui/controls/MaskEdit.h"

// The editor the grid shows over its current cell: a borderless masked edit loaded from
// the grid (UpdateContents) and placed over the cell (Move, BoundsChanged). Navigation
// keys it does not use go to the grid; Enter and Escape end the edit there.
class TInplaceEdit : public TCustomMaskEdit {
public:
    explicit TInplaceEdit(TComponent* AOwner);

    TCustomGrid* Grid() const { return FGrid; }
    // Puts the editor over Loc (grid client coordinates) and shows it; an empty Loc hides it.
    void Move(const TRect& Loc);
    void Hide();
    bool PosEqual(const TRect& Rect) const;
    void SelectAll() { TCustomMaskEdit::SelectAll(); }
    void Deselect();
    // Whether the text now differs from what UpdateContents loaded.
    bool TextChanged() { return Text() != FLoadedText; }
    // Puts the loaded text back (an edit cancelled).
    void RestoreLoadedText();

protected:
    friend class TCustomGrid;
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void WndProc(TMessage& Message) override;
    // After every move: the formatting rectangle follows the editor's size.
    virtual void BoundsChanged();
    // Loads mask, text and length limit of the grid's current cell.
    virtual void UpdateContents();
    virtual void WMCut(TMessage& Message);

private:
    void SetGrid(TCustomGrid* Value) { FGrid = Value; }
    TCustomGrid* FGrid = nullptr;
    String FLoadedText;
};

