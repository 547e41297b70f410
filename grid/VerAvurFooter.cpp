/*
 * Keeps the footer's settings, its panel and the grid's idea of a footer row in step. The setters
 * store their value first and then pass it on or repaint, testing for the panel because it may be
 * absent. Visibility and style together decide whether the last row is a footer. The panel reads
 * the footer's state when its window is created, so the footer must exist by then, and it leaves
 * its painting to the grid.
 */
#include "grid/VerAvurFooter.h"

#include "grid/VerAvur.h"

TFooterPanel::TFooterPanel(TComponent* AOwner, TRedIzevozUvuv* AGrid) : TCustomPanel(AOwner), FGrid(AGrid) {
    SetAlign(alBottom);
    SetBorderWidth(0);
    FHeight = 0;
}

void TFooterPanel::CreateWnd() {
    TCustomPanel::CreateWnd();
    TFloatingFooter* Footer = FGrid->FloatingFooter();
    SetHeight(Footer->Visible() ? Footer->Height() : 0);
}

void TFloatingFooter::SetVisible(bool Value) {
    FVisible = Value;
    if (TFooterPanel* Panel = FGrid->FooterPanel()) {
        Panel->SetHeight(Value ? FHeight - 1 : 0);
        Panel->SetVisible(Value);
        // Reads the panel's visibility, so it has to follow the SetVisible call above.
        FGrid->SetFixedFooters(Panel->Visible() && FFooterStyle == fsFixedLastRow ? 1 : 0);
    }
    UpdateLastRowIsFooter();
    FGrid->Invalidate();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle Value) {
    FFooterStyle = Value;
    UpdateLastRowIsFooter();
    FGrid->Invalidate();
    if (TFooterPanel* Panel = FGrid->FooterPanel()) Panel->Invalidate();
}

void TFloatingFooter::SetHeight(int Value) {
    FHeight = Value;
    // A height of zero or less is stored but not passed on; 22 makes the panel 21 high.
    if (TFooterPanel* Panel = FGrid->FooterPanel(); Panel != nullptr && Value > 0)
        Panel->SetHeight(Value - 1);
}

void TFloatingFooter::UpdateLastRowIsFooter() {
    FGrid->SetLastRowIsFooter(FFooterStyle == fsFixedLastRow && FVisible);
}

void TFloatingFooter::SetColor(TColor Value) {
    FColor = Value;
    Invalidate();
}

void TFloatingFooter::SetColumn(int Value) {
    FColumn = Value;
    Invalidate();
}

void TFloatingFooter::SetCustomTemplate(const String& Value) {
    FCustomTemplate = Value;
    Invalidate();
}

void TFloatingFooter::Invalidate() {
    if (TFooterPanel* Panel = FGrid->FooterPanel()) Panel->Invalidate();
}

TColumnCalcType TFloatingFooter::ColumnCalc(int ACol) const {
    // The row is worked out at each call, so the kind belongs to whichever row is last at that
    // moment; an empty grid gives -1 and acNONE.
    const int Last = FGrid->RowCount() - 1;
    if (Last < 0 || !FGrid->HasCellProperties(ACol, Last)) return acNONE;
    return TColumnCalcType(FGrid->GetCellProperties(ACol, Last)->CalcType());
}

void TFloatingFooter::SetColumnCalc(int ACol, TColumnCalcType Value) {
    const int Last = FGrid->RowCount() - 1;
    if (Last < 0) return;
    FGrid->GetCellProperties(ACol, Last)->SetCalcType(Byte(Value));
    FGrid->UpdateCell(ACol, Last);
}

void TFooterPanel::Paint() { FGrid->PaintFooterPanel(this); }
