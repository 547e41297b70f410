// What the chart component, its walls and its titles stream as published properties.
#include "charts/Chart.h"
#include "platform/rtl/TypInfo.h"

namespace {
// The right button comes before the middle one, so mbRight, the default of ScrollMouseButton, is
// at position 1.
const TTypeInfo* ChartScrollButtonTypeInfo() { return EnumTypeInfo("TMouseButton", {"mbLeft", "mbRight", "mbMiddle"}); }
// The same enum is described once more for the legend's title in its own source. Both helpers are
// local to their files, so a change to TAlignment has to be made in both lists.
const TTypeInfo* ChartTitleAlignmentTypeInfo() {
    return EnumTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
}
// Also listed separately for the legend; the two must name the same values in the same order.
const TTypeInfo* ChartTitleBevelTypeInfo() {
    return EnumTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
}
const TTypeInfo* ChartTitleShapeStyleTypeInfo() {
    return EnumTypeInfo("TChartObjectShapeStyle", {"fosRectangle", "fosRoundRectangle", "fosEllipse"});
}
const TTypeInfo* ChartTitleTextFormatTypeInfo() { return EnumTypeInfo("TTextFormat", {"ttfNormal", "ttfHtml"}); }
}  // namespace

// This is the common part for the four walls, which take it as their base list and add their own
// entries.
const TPropList& TCustomChartWall::PublishedProperties() const {
    using P = TCustomChartWall;
    // Color, Transparent and Visible have no default here. Each is followed by a Stored condition,
    // so the wall object itself decides whether its value is worth storing, and different walls
    // can answer differently. Size, StartPosition, EndPosition and the others with a closing value
    // share one default across the walls; changing it here changes it for all of them.
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Boolean("AutoHide", &P::AutoHide, &P::SetAutoHide, false)
                                      .Object("Brush", &P::Brush, &P::SetBrush)
                                      .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor)
                                      .Stored(&P::IsColorStored)
                                      .Boolean("Dark3D", &P::Dark3D, &P::SetDark3D, true)
                                      .Integer("EndPosition", &P::EndPosition, &P::SetEndPosition, 100)
                                      .Object("Gradient", &P::Gradient, &P::SetGradient)
                                      .Stored(&TDiaCustomShape::HasGradient)
                                      .Object("Pen", &P::Pen, &P::SetPen)
                                      .Integer("Size", &P::Size, &P::SetSize, 0)
                                      .Integer("StartPosition", &P::StartPosition, &P::SetStartPosition, 0)
                                      .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
                                      .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
                                      .Stored(&P::IsTransparentStored)
                                      .Boolean("Visible", &P::Visible, &P::SetVisible)
                                      .Stored(&P::IsVisibleStored)
                                      .List();
    return list;
}

namespace {
// A wall's list and its Picture.
template <typename W>
TPublisher<W> ChartWallWithPicture(const TPropList& Base) {
    // The template parameter is the concrete wall, so the Picture accessors are looked up on that
    // class. The chain works on a temporary publisher, so the result is moved out by value; a
    // reference to it would be left pointing at a destroyed object. The caller can go on adding
    // entries before it calls List.
    return std::move(TPublisher<W>(Base).Object("Picture", &W::Picture, &W::SetPicture).Stored(&W::HasPicture));
}
}  // namespace

// The one wall here that adds Shadow as well. The base list is fetched by class name, which avoids
// a virtual call back into this method.
const TPropList& TChartBackWall::PublishedProperties() const {
    using P = TChartBackWall;
    // Shadow is added after the helper has finished with Picture and its Stored condition. An
    // entry placed between those two would take over the condition.
    static const TPropList list = ChartWallWithPicture<P>(TCustomChartWall::PublishedProperties())
                                      .Object("Shadow", &P::Shadow, &P::SetShadow)
                                      .List();
    return list;
}

// Adds nothing but Picture. Each wall class still keeps a static list of its own, because the
// accessors in it are bound to that class.
const TPropList& TChartLeftWall::PublishedProperties() const {
    static const TPropList list = ChartWallWithPicture<TChartLeftWall>(TCustomChartWall::PublishedProperties()).List();
    return list;
}

const TPropList& TChartBottomWall::PublishedProperties() const {
    static const TPropList list =
        ChartWallWithPicture<TChartBottomWall>(TCustomChartWall::PublishedProperties()).List();
    return list;
}

const TPropList& TChartRightWall::PublishedProperties() const {
    static const TPropList list = ChartWallWithPicture<TChartRightWall>(TCustomChartWall::PublishedProperties()).List();
    return list;
}

// Unlike the legend's title, which builds on the list of TDiaShape, a chart title starts from
// TPersistent and spells out its shape properties here. A property added to the shape's list
// therefore does not turn up in a chart title by itself.
const TPropList& TChartTitle::PublishedProperties() const {
    using P = TChartTitle;
    // Some defaults differ from the legend's for the same name: Transparent is true here and false
    // there, and VertMargin is 5 against 0. As in the legend, Left and Top are stored only while
    // CustomPosition is true, since automatic placement makes the coordinates meaningless.
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Boolean("AdjustFrame", &P::AdjustFrame, &P::SetAdjustFrame, true)
            .Ordinal("Alignment", ChartTitleAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment, taCenter)
            .Ordinal("Bevel", ChartTitleBevelTypeInfo(), &P::Bevel, &P::SetBevel, bvNone)
            .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 2)
            .Object("Brush", &P::Brush, &P::SetBrush)
            .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor, clWhite)
            .Boolean("CustomPosition", &P::CustomPosition, &P::SetCustomPosition)
            .Stored(&P::IsCustomStored)
            .Object("Font", &P::Font, &P::SetFont)
            .Object("Frame", &P::Frame, &P::SetFrame)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Stored(&P::HasGradient)
            .Integer("Left", &P::Left, &P::SetLeft)
            .Stored(&P::CustomPosition)
            .Object("Picture", &P::Picture, &P::SetPicture)
            .Stored(&P::HasPicture)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Ordinal("ShapeStyle", ChartTitleShapeStyleTypeInfo(), &P::ShapeStyle, &P::SetShapeStyle, fosRectangle)
            .Object("Text", &P::Text, &P::SetText)
            .Ordinal("TextFormat", ChartTitleTextFormatTypeInfo(), &P::TextFormat, &P::SetTextFormat, ttfNormal)
            .Integer("Top", &P::Top, &P::SetTop)
            .Stored(&P::CustomPosition)
            .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
            .Boolean("Transparent", &P::Transparent, &P::SetTransparent, true)
            .Integer("VertMargin", &P::VertMargin, &P::SetVertMargin, 5)
            .Boolean("Visible", &P::Visible, &P::SetVisible, true)
            .List();
    return list;
}

// The axis panel's properties come first, then the parts of the chart. The walls and the legend
// are entered as objects, so their details come from their own PublishedProperties and not from
// this list.
const TPropList& TCustomChart::PublishedProperties() const {
    using P = TCustomChart;
    // ScrollMouseButton is the only simple value added at this level, and so the only entry here
    // with a default.
    static const TPropList list =
        TPublisher<P>(TCustomAxisPanel::PublishedProperties())
            .Object("BackWall", &P::BackWall, &P::SetBackWall)
            .Object("BottomWall", &P::BottomWall, &P::SetBottomWall)
            .Object("Foot", &P::Foot, &P::SetFoot)
            .Object("Frame", &P::Frame, &P::SetFrame)
            .Object("LeftWall", &P::LeftWall, &P::SetLeftWall)
            .Object("Legend", &P::Legend, &P::SetLegend)
            .Object("RightWall", &P::RightWall, &P::SetRightWall)
            .Ordinal("ScrollMouseButton", ChartScrollButtonTypeInfo(), &P::ScrollMouseButton,
                     &P::SetScrollMouseButton, mbRight)
            .Object("SubFoot", &P::SubFoot, &P::SetSubFoot)
            .Object("SubTitle", &P::SubTitle, &P::SetSubTitle)
            .Object("Title", &P::Title, &P::SetTitle)
            .List();
    return list;
}
