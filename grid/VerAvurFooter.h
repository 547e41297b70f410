#pragma once
// The floating footer: a panel along the grid's bottom edge that shows the last row, a
// preview of one column or a template, and the column totals it is asked for.
#include "platform/gfx/Colors.h"
#include "platform/ui/controls/Panels.h"

class TRedIzevozUvuv;

enum TFooterStyle : int { fsFixedLastRow, fsColumnPreview, fsCustomPreview };
enum TColumnCalcType : int { acNONE, acSUM, acAVG, acCOUNT, acMIN, acMAX, acSPREAD, acCUSTOM };
using TCalcFooterEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;

// The panel the footer is drawn on; it knows its grid.
class TFooterPanel : public TCustomPanel {
public:
    TFooterPanel(TComponent* AOwner, TRedIzevozUvuv* AGrid);

protected:
    void CreateWnd() override;
    void Paint() override;

private:
    TRedIzevozUvuv* FGrid;
};

class TFloatingFooter : public TPersistent {
public:
    explicit TFloatingFooter(TRedIzevozUvuv* AGrid) : FGrid(AGrid) {}

    bool Visible() const { return FVisible; }
    // Shows or hides the panel; a visible fixed-last-row footer fixes the last row.
    void SetVisible(bool Value);
    TFooterStyle FooterStyle() const { return FFooterStyle; }
    void SetFooterStyle(TFooterStyle Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    int Column() const { return FColumn; }
    void SetColumn(int Value);
    const String& CustomTemplate() const { return FCustomTemplate; }
    void SetCustomTemplate(const String& Value);
    // The total of a column, kept in the cell properties of its cell in the last row.
    TColumnCalcType ColumnCalc(int ACol) const;
    void SetColumnCalc(int ACol, TColumnCalcType Value);
    // Repaints the panel.
    void Invalidate();
    bool CalculateHiddenRows() const { return FCalculateHiddenRows; }
    void SetCalculateHiddenRows(bool Value) { FCalculateHiddenRows = Value; }
    // The panel's height follows the grid's default row height.
    int Height() const { return FHeight; }
    void SetHeight(int Value);

    TCalcFooterEvent OnCalcFooter;

private:
    void UpdateLastRowIsFooter();

    TRedIzevozUvuv* FGrid;
    bool FVisible = false;
    TFooterStyle FFooterStyle = fsFixedLastRow;
    TColor FColor = clBtnFace;
    int FColumn = 0;
    String FCustomTemplate;
    bool FCalculateHiddenRows = false;
    int FHeight = 0;
};
