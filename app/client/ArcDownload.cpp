#include "app/client/ArcDownload.h"

TArcDownload_Form* ArcDownload_Form = nullptr;

TArcDownload_Form::TArcDownload_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ArcDownload_Form");
    SetCaption("Получить содержимое архива для ЗУВ-03.E/КВР-01.E/Ярен-М.E");
    SetPosition(poScreenCenter);
    if (ArcDownload_Form == nullptr) ArcDownload_Form = this;
}

TArcDownload_Form::~TArcDownload_Form() {
    if (ArcDownload_Form == this) ArcDownload_Form = nullptr;
}
