// What the legend, its symbol column and its title stream as published properties.
#include "charts/ChartLegend.h"
#include "platform/rtl/TypInfo.h"

namespace {

// The names carry no numbers, so a name can be tied to its enum value only by its place in the
// list. A new value must go in at the same position here as in the enum; with a name missing, the
// ones after it would shift by one. The other enum helpers below follow the same rule.
const TTypeInfo* LegendAlignmentTypeInfo() {
    return EnumTypeInfo("TLegendAlignment", {"laLeft", "laRight", "laTop", "laBottom"});
}
const TTypeInfo* LegendStyleTypeInfo() {
    return EnumTypeInfo("TLegendStyle", {"lsAuto", "lsSeries", "lsValues", "lsLastValues", "lsSeriesGroups"});
}
// The list starts at zero, so ltsLeftValue, the default that the legend gives for TextStyle, is
// the entry at position 1.
const TTypeInfo* LegendTextStyleTypeInfo() {
    return EnumTypeInfo("TLegendTextStyle", {"ltsPlain", "ltsLeftValue", "ltsRightValue", "ltsLeftPercent",
                                             "ltsRightPercent", "ltsXValue", "ltsValue", "ltsPercent",
                                             "ltsXAndValue", "ltsXAndPercent"});
}
const TTypeInfo* LegendCheckBoxesTypeInfo() { return EnumTypeInfo("TCheckBoxesStyle", {"cbsCheck", "cbsRadio"}); }
// Serves PositionUnits. The symbol's WidthUnits also chooses between percent and pixels but has
// its own enum, described by LegendSymbolSizeTypeInfo, so the two lists cannot stand in for each
// other.
const TTypeInfo* LegendUnitsTypeInfo() { return EnumTypeInfo("TDiaUnits", {"muPercent", "muPixels"}); }
const TTypeInfo* LegendSymbolPositionTypeInfo() {
    return EnumTypeInfo("TLegendSymbolPosition", {"spLeft", "spRight"});
}
const TTypeInfo* LegendSymbolSizeTypeInfo() { return EnumTypeInfo("TLegendSymbolSize", {"lcsPercent", "lcsPixels"}); }
// The order is left, right, centre, so taCenter is at position 2 and not between the other two.
const TTypeInfo* LegendTitleAlignmentTypeInfo() {
    return EnumTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
}
const TTypeInfo* LegendBevelTypeInfo() {
    return EnumTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
}
const TTypeInfo* LegendShapeStyleTypeInfo() {
    return EnumTypeInfo("TChartObjectShapeStyle", {"fosRectangle", "fosRoundRectangle", "fosEllipse"});
}
const TTypeInfo* LegendTextFormatTypeInfo() { return EnumTypeInfo("TTextFormat", {"ttfNormal", "ttfHtml"}); }

} // namespace

// Member pointers go into the list, not values, so one list serves every symbol. The getter and
// setter of an entry run later, on whichever object is being streamed.
const TPropList& TLegendSymbol::PublishedProperties() const {
    using P = TLegendSymbol;
    // Built on the first call and kept until the program ends, which is why a reference can be
    // returned. The base call names its class and so is not virtual; a plain PublishedProperties()
    // would come straight back here. The value closing an entry, such as 20 for Width or
    // lcsPercent for WidthUnits, is the default to compare with and assigns nothing, so it has to
    // agree with what a new symbol holds.
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Boolean("Continuous", &P::Continuous, &P::SetContinuous, false)
            .Boolean("DefaultPen", &P::DefaultPen, &P::SetDefaultPen, true)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Object("Pen", &P::Pen, &P::SetPen)
            .Ordinal("Position", LegendSymbolPositionTypeInfo(), &P::Position, &P::SetPosition, spLeft)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Boolean("Squared", &P::Squared, &P::SetSquared, false)
            .Boolean("Visible", &P::Visible, &P::SetVisible, true)
            .Integer("Width", &P::Width, &P::SetWidth, 20)
            .Ordinal("WidthUnits", LegendSymbolSizeTypeInfo(), &P::WidthUnits, &P::SetWidthUnits, lcsPercent)
            .List();
    return list;
}

// Starts from the list of TDiaShape and not from that of TPersistent, so what the shape publishes
// comes first and just the two entries about the text are added. Text goes through SetText, which
// copies the lines into the title's own list.
const TPropList& TLegendTitle::PublishedProperties() const {
    using P = TLegendTitle;
    static const TPropList list =
        TPublisher<P>(TDiaShape::PublishedProperties())
            .Object("Text", &P::Text, &P::SetText)
            .Ordinal("TextAlignment", LegendTitleAlignmentTypeInfo(), &P::TextAlignment, &P::SetTextAlignment,
                     taLeftJustify)
            .List();
    return list;
}

// Starts from the bare TPersistent list, so a property that the legend inherits from a shape class
// is published only if it has an entry here.
const TPropList& TCustomChartLegend::PublishedProperties() const {
    using P = TCustomChartLegend;
    // Stored takes no property name: it applies to the entry just before it, so the two must stay
    // together when entries are moved. Left and Top have no default and use the CustomPosition
    // getter as their condition: with CustomPosition false neither coordinate is stored.
    // CustomPosition itself depends on IsCustomStored, and Gradient and Picture on HasGradient and
    // HasPicture.
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Ordinal("Alignment", LegendAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment, laRight)
            .Ordinal("Bevel", LegendBevelTypeInfo(), &P::Bevel, &P::SetBevel, bvNone)
            .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 2)
            .Object("Brush", &P::Brush, &P::SetBrush)
            .Boolean("CheckBoxes", &P::CheckBoxes, &P::SetCheckBoxes, false)
            .Ordinal("CheckBoxesStyle", LegendCheckBoxesTypeInfo(), &P::CheckBoxesStyle, &P::SetCheckBoxesStyle,
                     cbsCheck)
            .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor, clWhite)
            .Integer("ColorWidth", &P::ColorWidth, &P::SetColorWidth, 20)
            .Boolean("CurrentPage", &P::CurrentPage, &P::SetCurrentPage, true)
            .Boolean("CustomPosition", &P::CustomPosition, &P::SetCustomPosition)
            .Stored(&P::IsCustomStored)
            .Object("DividingLines", &P::DividingLines, &P::SetDividingLines)
            .Integer("FirstValue", &P::FirstValue, &P::SetFirstValue, 0)
            .Object("Font", &P::Font, &P::SetFont)
            .Boolean("FontSeriesColor", &P::FontSeriesColor, &P::SetFontSeriesColor, false)
            .Object("Frame", &P::Frame, &P::SetFrame)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Stored(&P::HasGradient)
            .Integer("HorizMargin", &P::HorizMargin, &P::SetHorizMargin, 0)
            .Boolean("Inverted", &P::Inverted, &P::SetInverted, false)
            .Integer("Left", &P::Left, &P::SetLeft)
            .Stored(&P::CustomPosition)
            .Integer("LeftPercent", &P::LeftPercent, &P::SetLeftPercent, 0)
            .Ordinal("LegendStyle", LegendStyleTypeInfo(), &P::LegendStyle, &P::SetLegendStyle, lsAuto)
            .Integer("MaxNumRows", &P::MaxNumRows, &P::SetMaxNumRows, 10)
            .Object("Picture", &P::Picture, &P::SetPicture)
            .Stored(&P::HasPicture)
            .Ordinal("PositionUnits", LegendUnitsTypeInfo(), &P::PositionUnits, &P::SetPositionUnits, muPixels)
            .Boolean("ResizeChart", &P::ResizeChart, &P::SetResizeChart, true)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Ordinal("ShapeStyle", LegendShapeStyleTypeInfo(), &P::ShapeStyle, &P::SetShapeStyle, fosRectangle)
            .Object("Symbol", &P::Symbol, &P::SetSymbol)
            .Ordinal("TextFormat", LegendTextFormatTypeInfo(), &P::TextFormat, &P::SetTextFormat, ttfNormal)
            .Ordinal("TextStyle", LegendTextStyleTypeInfo(), &P::TextStyle, &P::SetTextStyle, ltsLeftValue)
            .Object("Title", &P::Title, &P::SetTitle)
            .Integer("Top", &P::Top, &P::SetTop)
            .Stored(&P::CustomPosition)
            .Integer("TopPercent", &P::TopPercent, &P::SetTopPercent, 0)
            .Integer("TopPos", &P::TopPos, &P::SetTopPos, 10)
            .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
            .Boolean("Transparent", &P::Transparent, &P::SetTransparent, false)
            .Integer("VertMargin", &P::VertMargin, &P::SetVertMargin, 0)
            .Integer("VertSpacing", &P::VertSpacing, &P::SetVertSpacing, 0)
            .Boolean("Visible", &P::Visible, &P::SetVisible, true)
            .List();
    return list;
}
