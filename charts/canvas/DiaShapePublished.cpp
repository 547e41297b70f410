// What a chart shape streams as published properties.
#include "charts/canvas/DiaShape.h"
#include "platform/rtl/TypInfo.h"

namespace {

const TTypeInfo* ShapeBevelTypeInfo() {
    return EnumTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
}
// The names stand in the order in which the enum declares its values, fosRectangle at 0 to
// fosEllipse at 2, so a style added to the enum needs its name at the same place here.
const TTypeInfo* ShapeStyleTypeInfo() {
    return EnumTypeInfo("TChartObjectShapeStyle", {"fosRectangle", "fosRoundRectangle", "fosEllipse"});
}
const TTypeInfo* ShapeTextFormatTypeInfo() { return EnumTypeInfo("TTextFormat", {"ttfNormal", "ttfHtml"}); }

} // namespace

// The defaults given here repeat the field initialisers of TDiaCustomShape, such as 2 for
// BevelWidth and 16 for RoundSize, and must change together with them. Transparent has a stored
// test instead, because its default is itself a field, FDefaultTransparent.
const TPropList& TDiaShape::PublishedProperties() const {
    using P = TDiaShape;
    // Built on the first call and shared by all shapes after that. Gradient() and Picture() create
    // their object when read, so their stored tests look at the pointer alone.
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Ordinal("Bevel", ShapeBevelTypeInfo(), &P::Bevel, &P::SetBevel, bvNone)
            .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 2)
            .Object("Brush", &P::Brush, &P::SetBrush)
            .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor, clWhite)
            .Object("Font", &P::Font, &P::SetFont)
            .Object("Frame", &P::Frame, &P::SetFrame)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Stored(&P::HasGradient)
            .Object("Picture", &P::Picture, &P::SetPicture)
            .Stored(&P::HasPicture)
            .Integer("RoundSize", &P::RoundSize, &P::SetRoundSize, 16)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Ordinal("ShapeStyle", ShapeStyleTypeInfo(), &P::ShapeStyle, &P::SetShapeStyle, fosRectangle)
            .Ordinal("TextFormat", ShapeTextFormatTypeInfo(), &P::TextFormat, &P::SetTextFormat, ttfNormal)
            .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
            .Stored(&P::TransparentStored)
            .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
            .Boolean("Visible", &P::Visible, &P::SetVisible, true)
            .List();
    return list;
}
