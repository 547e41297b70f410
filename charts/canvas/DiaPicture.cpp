/*
 * A picture with an optional list of filters, created on demand, that are applied to a bitmap copy
 * while the graphic itself stays unfiltered.
 */
#include "charts/canvas/DiaPicture.h"

#include "platform/rtl/Filer.h"

TDiaPicture::TDiaPicture() = default;

TDiaPicture::~TDiaPicture() = default;

TFilterItems* TDiaPicture::Filters() {
    if (!FFilters) FFilters = std::make_unique<TFilterItems>(this);
    return FFilters.get();
}

void TDiaPicture::SetFilters(TFilterItems* Value) {
    if (Value == nullptr) FFilters.reset();
    else Filters()->Assign(Value);
}

// The copy is refilled on each call that has filters to apply; the picture owns it, so callers
// must not delete it.
TGraphic* TDiaPicture::Filtered() {
    TGraphic* graphic = Graphic();
    if (graphic == nullptr || !FFilters || FFilters->Count() == 0) return graphic;
    if (!FFiltered) FFiltered = std::make_unique<TBitmap>();
    FFiltered->Assign(graphic);
    FFilters->ApplyTo(FFiltered.get());
    return FFiltered.get();
}

void TDiaPicture::Repaint() {
    if (OnChange) OnChange(this);
}

void TDiaPicture::Assign(TPersistent* Source) {
    // A source without filters passes null, which drops ours.
    if (auto* picture = dynamic_cast<TDiaPicture*>(Source)) SetFilters(picture->FFilters.get());
    TPicture::Assign(Source);
}

void TDiaPicture::DefineProperties(TFiler* Filer) {
    TPicture::DefineProperties(Filer);
    // Writing does not create the list, so FiltersStored() must be false without one.
    Filer->DefineProperty(
        "FilterItems", [this](TReader* Reader) { Filters()->ReadItems(Reader); },
        [this](TWriter* Writer) { FFilters->WriteItems(Writer); }, FiltersStored());
}
