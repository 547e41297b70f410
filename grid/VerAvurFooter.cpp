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
    if (TFooterPanel* Panel = FGrid->FooterPanel(); Panel != nullptr && Value > 0)
        Panel->SetHeight(Value - 1);
}

void TFloatingFooter::UpdateLastRowIsFooter() {
    FGrid->SetLastRowIsFooter(FFooterStyle == fsFixedLastRow && FVisible);
}
