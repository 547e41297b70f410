// The filters' registration and start-up, the grey-scale shorthand and the image control
// that shows its picture filtered.
#include <algorithm>

#include "charts/canvas/DiaFilters.h"
#include "charts/canvas/DiaGradient.h"
#include "platform/rtl/Filer.h"

namespace {

// Up between a start and a finish; it makes a repeated StartDiaFiltersUnit or FinishDiaFiltersUnit
// return at once.
bool FiltersStarted = false;
// Null until the first registration, which may come before the start, and null again after the
// finish.
std::vector<TPersistentClass>* Registered = nullptr;

// Its single static instance, made on the first start, finishes the filters at program exit. After
// an explicit finish the flag is already down and this does nothing.
struct TFiltersUnitEnd {
    ~TFiltersUnitEnd() { FinishDiaFiltersUnit(); }
};

// A gradient drawn unturned on Bitmap is turned by its angle.
void RotateGradient(TCustomDiaGradient* Gradient, TBitmap* Bitmap) {
    // A null collection keeps the filter outside any list. AutoSize stays at its default, true, so
    // the bitmap can come back larger than it went in.
    TRotateFilter rotate(nullptr);
    rotate.SetAngle(Gradient->Angle());
    rotate.Apply(Bitmap);
}

} // namespace

// Refers to the live list: registering and unregistering change it and FinishDiaFiltersUnit
// deletes it, so the reference must not be kept across those calls.
const std::vector<TPersistentClass>& FilterClasses() {
    static const std::vector<TPersistentClass> none;
    return Registered != nullptr ? *Registered : none;
}

void DiaRegisterFilters(std::initializer_list<TPersistentClass> Classes) {
    if (Registered == nullptr) Registered = new std::vector<TPersistentClass>;
    for (TPersistentClass c : Classes) {
        // A class already listed is neither listed nor registered again; new ones go to the end in
        // the order given.
        if (std::find(Registered->begin(), Registered->end(), c) != Registered->end()) continue;
        Registered->push_back(c);
        RegisterClass(c);
    }
}

// Shortens the offered list only; the RegisterClass call made for a class is not undone here.
void DiaUnRegisterFilters(std::initializer_list<TPersistentClass> Classes) {
    if (Registered == nullptr) return;
    for (TPersistentClass c : Classes) std::erase(*Registered, c);
}

void StartDiaFiltersUnit() {
    if (FiltersStarted) return;
    FiltersStarted = true;
    DiaRegisterFilters({ClassOf<TInvertFilter>(), ClassOf<TGrayScaleFilter>(), ClassOf<TMosaicFilter>(),
                        ClassOf<TFlipFilter>(), ClassOf<TReverseFilter>(), ClassOf<TBrightnessFilter>(),
                        ClassOf<TContrastFilter>(), ClassOf<TColorFilter>(), ClassOf<THueLumSatFilter>(),
                        ClassOf<TBlurFilter>(), ClassOf<TSharpenFilter>(), ClassOf<TGammaCorrectionFilter>(),
                        ClassOf<TEmbossFilter>(), ClassOf<TSoftenFilter>(), ClassOf<TCropFilter>(),
                        ClassOf<TResizeFilter>(), ClassOf<TRotateFilter>(), ClassOf<TMirrorFilter>(),
                        ClassOf<TTileFilter>(), ClassOf<TBevelFilter>(), ClassOf<TZoomFilter>()});
    DiaGradientRotate = &RotateGradient;
    // Made after the class registry, so the end runs while the registry is still there.
    static TFiltersUnitEnd end;
}

void FinishDiaFiltersUnit() {
    if (!FiltersStarted) return;
    FiltersStarted = false;
    DiaGradientRotate = nullptr;
    delete Registered;
    Registered = nullptr;
}

void DiaGrayScale(TBitmap* Bitmap, bool Invert, Integer Method) {
    TGrayScaleFilter grey(nullptr);
    // Any non-zero Method selects gmEye, so 2, the value of gmEye2, gives gmEye too.
    grey.SetMethod(Method != 0 ? gmEye : gmSimple);
    grey.Apply(Bitmap);
    if (!Invert) return;
    TInvertFilter invert(nullptr);
    invert.Apply(Bitmap);
}

// ---- the image control

TImageFiltered::TImageFiltered(TComponent* AOwner) : TImage(AOwner), FFilters(std::make_unique<TFilterItems>(this)) {}

TImageFiltered::~TImageFiltered() = default;

std::unique_ptr<TBitmap> TImageFiltered::Filtered() {
    auto bitmap = std::make_unique<TBitmap>();
    TGraphic* graphic = Picture()->Graphic();
    // Without a picture the caller gets an empty bitmap, not null, and no filter runs.
    if (graphic == nullptr || graphic->Empty()) return bitmap;
    bitmap->Assign(graphic);
    const TRect dest = DestRect();
    // Resampling comes before filtering, so amounts counted in pixels, such as the bevel's Size of
    // 15, apply at the size shown.
    if (dest.Width() != bitmap->Width() || dest.Height() != bitmap->Height()) {
        auto sized = std::make_unique<TBitmap>();
        sized->SetPixelFormat(pf24bit);
        sized->SetSize(dest.Width(), dest.Height());
        SmoothStretch(bitmap.get(), sized.get());
        bitmap = std::move(sized);
    }
    FFilters->ApplyTo(bitmap.get());
    return bitmap;
}

void TImageFiltered::Paint() {
    // Filtered afresh on each paint, as no result is kept between paints.
    std::unique_ptr<TBitmap> filtered = Filtered();
    Canvas()->Draw(0, 0, filtered.get());
    if (!ComponentState().contains(csDesigning)) return;
    Canvas()->Pen()->SetStyle(psDash);
    // The clear brush keeps the design-time frame from filling over the picture just drawn.
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Rectangle(ClientRect());
}

void TImageFiltered::DefineProperties(TFiler* Filer) {
    TImage::DefineProperties(Filer);
    // The last argument has the property written only while there are filters.
    Filer->DefineProperty(
        "FilterItems", [this](TReader* Reader) { FFilters->ReadItems(Reader); },
        [this](TWriter* Writer) { FFilters->WriteItems(Writer); }, FFilters->Count() > 0);
}
