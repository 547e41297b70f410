#pragma once
// The download of an instrument's own archive into the client's archive, table and charts.
#include "platform/ui/Forms.h"

class TArcDownload_Form : public TForm {
public:
    explicit TArcDownload_Form(TComponent* AOwner);
    ~TArcDownload_Form() override;
};

extern TArcDownload_Form* ArcDownload_Form;
