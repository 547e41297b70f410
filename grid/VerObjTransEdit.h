#pragma once
// The editor of fixed cells: a borderless edit the grid places over a header cell. Leaving
// it validates the text with the grid's OnCellValidate and stores it in the cell.
#include "platform/ui/controls/StdEdit.h"

class TRedIzevozUvuv;

class TGridTransEdit : public TCustomEdit {
public:
    explicit TGridTransEdit(TComponent* AOwner);

    TRedIzevozUvuv* Grid() const { return FGrid; }
    // The fixed cell being edited.
    int EditCol() const { return FCol; }
    int EditRow() const { return FRow; }
    void SetEditCell(int ACol, int ARow) {
        FCol = ACol;
        FRow = ARow;
    }

    // Ends the edit: a valid text goes into the cell and the editor hides (True); a
    // refused one leaves the editor on its cell with the focus (False).
    bool StopEdit();

protected:
    void DoExit() override;
    void KeyPress(char& Key) override;   // Enter does nothing in the editor

private:
    TRedIzevozUvuv* FGrid;
    int FCol = 0, FRow = 0;
};
