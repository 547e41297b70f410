#include "app/Adjustment.h"

#include "platform/ui/controls/PageControl.h"

TAdjustment_Form* Adjustment_Form = nullptr;

namespace {

TTabSheet* AdjustmentPage(TAdjustment_Form* Form, const char* Name, const char* Caption) {
    auto* page = new TTabSheet(Form);
    page->SetName(Name);
    page->SetCaption(Caption);
    page->SetPageControl(Form->Adjustment_PageControl);
    return page;
}

}  // namespace

TAdjustment_Form::TAdjustment_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("Adjustment_Form");
    SetCaption("Изменение поправочных коэффициентов");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(520);
    SetClientHeight(360);
    Adjustment_PageControl = new TPageControl(this);
    Adjustment_PageControl->SetName("Adjustment_PageControl");
    Adjustment_PageControl->SetParent(this);
    Adjustment_PageControl->SetAlign(alClient);
    DevAdj_TabSheet = AdjustmentPage(this, "DevAdj_TabSheet", "Прибор");
    SensAdj_TabSheet = AdjustmentPage(this, "SensAdj_TabSheet", "Датчики");
    ZUVAdj_TabSheet = AdjustmentPage(this, "ZUVAdj_TabSheet", "ЗУВ-03 / Ярен-М");
    // The device page belongs to service mode only.
    DevAdj_TabSheet->SetEnabled(false);
    DevAdj_TabSheet->SetTabVisible(false);
    if (Adjustment_Form == nullptr) Adjustment_Form = this;
}

TAdjustment_Form::~TAdjustment_Form() {
    if (Adjustment_Form == this) Adjustment_Form = nullptr;
}
