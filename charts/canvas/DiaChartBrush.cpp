/*
 * Gives the platform brush a background colour and an optional picture, and reports changes to
 * either through the brush's own OnChange handler. The picture is made lazily by Image, so code
 * that merely asks or copies reads FImage directly to avoid creating one.
 */
#include "charts/canvas/DiaChartBrush.h"

#include "charts/canvas/DiaChartPen.h"
#include "platform/rtl/TypInfo.h"

TChartBrush::TChartBrush(TNotifyEvent ChangeEvent) {
    // Set before the handler is taken, so construction notifies nobody.
    SetColor(clDefault);
    OnChange = std::move(ChangeEvent);
}

TChartBrush::~TChartBrush() = default;

void TChartBrush::NotifyChange(TObject* Sender) {
    if (OnChange) OnChange(Sender);
}

void TChartBrush::SetBackColor(TColor Value) {
    if (Value == FBackColor) return;
    FBackColor = Value;
    NotifyChange(this);
}

TPicture* TChartBrush::Image() {
    if (!FImage) {
        FImage = std::make_unique<TPicture>();
        // Edits made directly to the picture also reach the owner, with the picture as sender.
        // Capturing this is sound because the brush owns the picture.
        FImage->OnChange = [this](TObject* Sender) { NotifyChange(Sender); };
    }
    return FImage.get();
}

void TChartBrush::SetImage(TPicture* Picture) {
    if (Picture != nullptr) Image()->Assign(Picture);
    else FImage.reset();
    NotifyChange(this);
}

void TChartBrush::Clear() {
    SetStyle(bsClear);
    SetImage(nullptr);
}

void TChartBrush::Assign(TPersistent* Source) {
    if (auto* brush = dynamic_cast<TChartBrush*>(Source)) {
        // Tests the source's field, since calling its Image would give it an empty picture.
        if (brush->FImage) Image()->Assign(brush->FImage.get());
        else FImage.reset();
        FBackColor = brush->FBackColor;
    }
    TBrush::Assign(Source);
}

const TPropList& TChartBrush::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TChartBrush>(TBrush::PublishedProperties())
            .Ordinal("BackColor", ColorTypeInfo(), &TChartBrush::BackColor, &TChartBrush::SetBackColor, clNone)
            .Ordinal("Color", ColorTypeInfo(), &TBrush::Color, &TBrush::SetColor, clDefault)
            .Object("Image", &TChartBrush::Image, &TChartBrush::SetImage)
            .Ordinal("Style", BrushStyleTypeInfo(), &TBrush::Style, &TBrush::SetStyle, bsSolid)
            .List();
    return list;
}

bool TChartBrush::HasGraphic() const {
    // A picture may exist without a graphic, or with an empty one; neither counts.
    return FImage != nullptr && FImage->Graphic() != nullptr && !FImage->Graphic()->Empty();
}
