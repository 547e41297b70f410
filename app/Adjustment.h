#pragma once
// The calibration window: one page for the device itself, one for the sensors of the
// universal analog input and one for the humidity and temperature transmitters. The
// main window opens it modally on one page; the model decides which pages exist.
#include "platform/ui/Forms.h"

class TPageControl;
class TTabSheet;

class TAdjustment_Form : public TForm {
public:
    explicit TAdjustment_Form(TComponent* AOwner);
    ~TAdjustment_Form() override;

    TPageControl* Adjustment_PageControl = nullptr;
    TTabSheet* DevAdj_TabSheet = nullptr;
    TTabSheet* SensAdj_TabSheet = nullptr;
    TTabSheet* ZUVAdj_TabSheet = nullptr;
};

extern TAdjustment_Form* Adjustment_Form;
