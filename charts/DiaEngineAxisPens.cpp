// The pen of an axis line and the axis title: their values, copying, streaming and the
// title's hit test.
#include "charts/DiaAxisPanel.h"
#include "charts/canvas/DiaHitTests.h"
#include "platform/rtl/TypInfo.h"

// Holds the settings of an axis line's pen and of an axis title, and reports changes to them.
// Setters compare first, so an equal value causes no redraw, and then notify or repaint. The pen
// takes its width before its change handler, so construction raises no notice through it.
TChartAxisPen::TChartAxisPen(TNotifyEvent ChangeEvent) {
    SetWidth(2);
    OnChange = std::move(ChangeEvent);
}

void TChartAxisPen::SetLineMode(TPenLineMode Value) {
    if (FLineMode == Value) return;
    FLineMode = Value;
    NotifyChange();
}

// A source that is a plain pen leaves the line mode as it is. The mode is copied before the base
// part, so it is already in place if that part reports a change.
void TChartAxisPen::Assign(TPersistent* Source) {
    if (auto* pen = dynamic_cast<TChartAxisPen*>(Source)) FLineMode = pen->FLineMode;
    TChartPen::Assign(Source);
}

const TPropList& TChartAxisPen::PublishedProperties() const {
    using P = TChartAxisPen;
    // Width is published again with default 2 to match the constructor.
    static const TPropList list =
        TPublisher<P>(TChartPen::PublishedProperties())
            .Ordinal("LineMode", EnumTypeInfo("TPenLineMode", {"lmLine", "lmCylinder", "lmRectangle"}),
                     &P::LineMode, &P::SetLineMode, lmLine)
            .Integer("Width", &P::Width, &P::SetWidth, 2)
            .List();
    return list;
}

// ---- title

TChartAxisTitle::TChartAxisTitle(TCustomDiaPanel* AChart, Integer ADefaultAngle) : TDiaShape(AChart) {
    FDefaultTransparent = true;
    FTransparent = true;
    InitAngle(ADefaultAngle);
}

void TChartAxisTitle::SetAngle(Integer Value) {
    // The remainder keeps its sign: 450 becomes 90, but -90 stays -90.
    Value %= 360;
    if (FAngle == Value) return;
    FAngle = Value;
    Repaint();
}

void TChartAxisTitle::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Repaint();
}

void TChartAxisTitle::Assign(TPersistent* Source) {
    if (auto* title = dynamic_cast<TChartAxisTitle*>(Source)) {
        FAngle = title->FAngle;
        FCaption = title->FCaption;
    }
    TDiaShape::Assign(Source);
}

bool TChartAxisTitle::Clicked(Integer X, Integer Y) {
    if (!Visible() || FCaption.empty()) return false;
    // ShapeBounds is the unturned rectangle, so for a turned title its corners are rotated first
    // and the click has to fall inside the slanted shape.
    if (FAngle == 0) return PointInRect(ShapeBounds, X, Y);
    const TFourPoints corners = RectToFourPoints(ShapeBounds, FAngle);
    return PointInPolygon(TPoint{X, Y}, corners.data(), 3);
}

const TPropList& TChartAxisTitle::PublishedProperties() const {
    using P = TChartAxisTitle;
    static const TPropList list = TPublisher<P>(TDiaShape::PublishedProperties())
                                      .Integer("Angle", &P::Angle, &P::SetAngle)
                                      .Stored(&P::IsAngleStored)
                                      .Str("Caption", &P::Caption, &P::SetCaption)
                                      .List();
    return list;
}
