#pragma once
// The calibration window. For now only the window itself: the wait box enables it again
// when the user acknowledges a result.
#include "platform/ui/Forms.h"

class TAdjustment_Form : public TForm {
public:
    explicit TAdjustment_Form(TComponent* AOwner);
    ~TAdjustment_Form() override;
};

// The calibration window once it is built.
extern TAdjustment_Form* Adjustment_Form;
