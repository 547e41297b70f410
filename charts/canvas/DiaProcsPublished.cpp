// What the chart panels, their zoom settings and back images stream as published
// properties.
#include "charts/canvas/DiaProcs.h"
#include "platform/rtl/TypInfo.h"

namespace {

// Enumeration values are streamed by name, so renaming an entry here would keep existing streams
// from loading. The position in the list gives the ordinal, so the order has to follow the
// enumeration.
const TTypeInfo* PanelBevelCutTypeInfo() {
    return EnumTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
}
const TTypeInfo* PanelUnitsTypeInfo() { return EnumTypeInfo("TDiaUnits", {"muPercent", "muPixels"}); }
const TTypeInfo* PanelPanningTypeInfo() {
    return EnumTypeInfo("TPanningMode", {"pmNone", "pmHorizontal", "pmVertical", "pmBoth"});
}
const TTypeInfo* PanelZoomDirectionTypeInfo() {
    return EnumTypeInfo("TDiaZoomDirection", {"tzdHorizontal", "tzdVertical", "tzdBoth"});
}
const TTypeInfo* PanelMouseButtonTypeInfo() {
    return EnumTypeInfo("TMouseButton", {"mbLeft", "mbRight", "mbMiddle"});
}
// Names the elements of a set: KeyShift can hold several of them at once, and its default 0 is the
// empty set.
const TTypeInfo* PanelShiftItemTypeInfo() {
    return EnumTypeInfo("TShiftStateItem", {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"});
}
const TTypeInfo* PanelBackImageModeTypeInfo() {
    return EnumTypeInfo("TDiaBackImageMode", {"pbmStretch", "pbmTile", "pbmCenter", "pbmCustom"});
}

}  // namespace

const TPropList& TCustomDiaPanel::PublishedProperties() const {
    using P = TCustomDiaPanel;
    // Built at the first call and shared by all panels, so nothing in it may depend on one
    // instance. The last argument of an entry is the default a stream may leave out; it has to
    // equal what a new panel starts with, or an omitted value would load as something else. The
    // four margins share one setter with an index, 0 left, 1 top, 2 right, 3 bottom, which the
    // lambdas supply: a streamed MarginBottom of 10 calls SetMargin(3, 10).
    static const TPropList list =
        TPublisher<P>(TCustomPanelNoCaption::PublishedProperties())
            .Ordinal("BevelInner", PanelBevelCutTypeInfo(), &P::BevelInner, &P::SetBevelInner, bvNone)
            .Ordinal("BevelOuter", PanelBevelCutTypeInfo(), &P::BevelOuter, &P::SetBevelOuter, bvRaised)
            .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 1)
            .Object("Border", &P::Border, &P::SetBorder)
            .Integer("BorderRound", &P::BorderRound, &P::SetBorderRound, 0)
            .Integer("BorderWidth", &P::BorderWidth, &P::SetBorderWidth, 0)
            .Boolean("BufferedDisplay", &P::BufferedDisplay, &P::SetBufferedDisplay, true)
            .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor, clBtnFace)
            .Integer("MarginBottom", &P::MarginBottom, [](P* p, Integer v) { p->SetMargin(3, v); }, 4)
            .Integer("MarginLeft", &P::MarginLeft, [](P* p, Integer v) { p->SetMargin(0, v); }, 3)
            .Integer("MarginRight", &P::MarginRight, [](P* p, Integer v) { p->SetMargin(2, v); }, 3)
            .Integer("MarginTop", &P::MarginTop, [](P* p, Integer v) { p->SetMargin(1, v); }, 4)
            .Ordinal("MarginUnits", PanelUnitsTypeInfo(), &P::MarginUnits, &P::SetMarginUnits, muPercent)
            .Boolean("Monochrome", &P::Monochrome, &P::SetMonochrome, false)
            .Boolean("PrintProportional", &P::PrintProportional, &P::SetPrintProportional, true)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Boolean("View3D", &P::View3D, &P::SetView3D, true)
            .Object("View3DOptions", &P::View3DOptions, &P::SetView3DOptions)
            .List();
    return list;
}

const TPropList& TCustomDiaPanelExtended::PublishedProperties() const {
    using P = TCustomDiaPanelExtended;
    // The Stored conditions look at the fields because the getters for BackImage, BackImageMode
    // and Gradient create the object they are asked for; testing through them would make every
    // panel appear to have one. BackImage stands before BackImageTransp for a reason:
    // SetBackImageTransp ignores its value until there is a graphic, so the picture has to be read
    // first. The pmBoth default agrees with the constructor.
    static const TPropList list =
        TPublisher<P>(TCustomDiaPanel::PublishedProperties())
            .Ordinal("AllowPanning", PanelPanningTypeInfo(), &P::AllowPanning, &P::SetAllowPanning, pmBoth)
            .Object("BackImage", &P::BackImage, &P::SetBackImage)
            .Stored([](P* p) { return p->FBackImage != nullptr; })
            .Boolean("BackImageInside", &P::BackImageInside, &P::SetBackImageInside, false)
            .Ordinal("BackImageMode", PanelBackImageModeTypeInfo(), &P::BackImageMode, &P::SetBackImageMode,
                     pbmStretch)
            .Stored([](P* p) { return p->FBackImage != nullptr; })
            .Boolean("BackImageTransp", &P::BackImageTransp, &P::SetBackImageTransp, false)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Stored([](P* p) { return p->FGradient != nullptr; })
            .Object("Zoom", &P::Zoom, &P::SetZoom)
            .List();
    return list;
}

const TPropList& TDiaZoom::PublishedProperties() const {
    // Brush and Pen are stored only if they already exist, tested on the fields since the getters
    // would create them. Allow, Animated and AnimatedSteps reach the same setters as the older
    // AllowZoom, AnimatedZoom and AnimatedZoomSteps entries that DefineProperties still reads.
    static const TPropList list =
        TPublisher<TDiaZoom>(TPersistent::PublishedProperties())
            .Boolean("Allow", &TDiaZoom::Allow, &TDiaZoom::SetAllow, true)
            .Boolean("Animated", &TDiaZoom::Animated, &TDiaZoom::SetAnimated, false)
            .Integer("AnimatedSteps", &TDiaZoom::AnimatedSteps, &TDiaZoom::SetAnimatedSteps, 8)
            .Object("Brush", &TDiaZoom::Brush, &TDiaZoom::SetBrush)
            .Stored([](TDiaZoom* z) { return z->FBrush != nullptr; })
            .Ordinal("Direction", PanelZoomDirectionTypeInfo(), &TDiaZoom::Direction, &TDiaZoom::SetDirection, tzdBoth)
            .Set("KeyShift", PanelShiftItemTypeInfo(), &TDiaZoom::KeyShift, &TDiaZoom::SetKeyShift, 0)
            .Integer("MinimumPixels", &TDiaZoom::MinimumPixels, &TDiaZoom::SetMinimumPixels, 16)
            .Ordinal("MouseButton", PanelMouseButtonTypeInfo(), &TDiaZoom::MouseButton, &TDiaZoom::SetMouseButton,
                     mbLeft)
            .Object("Pen", &TDiaZoom::Pen, &TDiaZoom::SetPen)
            .Stored([](TDiaZoom* z) { return z->FPen != nullptr; })
            .Boolean("UpLeftZooms", &TDiaZoom::UpLeftZooms, &TDiaZoom::SetUpLeftZooms, false)
            .List();
    return list;
}

const TPropList& TDiaZoomBrush::PublishedProperties() const {
    // Both defaults repeat what the TDiaZoomBrush constructor sets, so a brush left as constructed
    // has nothing to write for them. A change to one place needs the same change in the other.
    static const TPropList list =
        TPublisher<TDiaZoomBrush>(TChartBrush::PublishedProperties())
            .Ordinal("Color", ColorTypeInfo(), &TBrush::Color, &TBrush::SetColor, clWhite)
            .Ordinal("Style", BrushStyleTypeInfo(), &TBrush::Style, &TBrush::SetStyle, bsClear)
            .List();
    return list;
}

const TPropList& TBackImage::PublishedProperties() const {
    // Left and Top affect drawing only in pbmCustom mode but are published whatever the mode, so
    // an offset survives a switch to another mode and back. The setters go through Change(), so
    // loading a value equal to the present one does not notify the panel.
    static const TPropList list = TPublisher<TBackImage>(TDiaPicture::PublishedProperties())
                                      .Boolean("Inside", &TBackImage::Inside, &TBackImage::SetInside, false)
                                      .Integer("Left", &TBackImage::Left, &TBackImage::SetLeft, 0)
                                      .Ordinal("Mode", PanelBackImageModeTypeInfo(), &TBackImage::Mode,
                                               &TBackImage::SetMode, pbmStretch)
                                      .Integer("Top", &TBackImage::Top, &TBackImage::SetTop, 0)
                                      .List();
    return list;
}
