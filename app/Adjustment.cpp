#include "app/Adjustment.h"

TAdjustment_Form* Adjustment_Form = nullptr;

TAdjustment_Form::TAdjustment_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("Adjustment_Form");
    SetCaption("Изменение поправочных коэффициентов");
    if (!Adjustment_Form) Adjustment_Form = this;
}

TAdjustment_Form::~TAdjustment_Form() {
    if (Adjustment_Form == this) Adjustment_Form = nullptr;
}
