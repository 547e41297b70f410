// What the list boxes and the track bar publish. The list box's values live
// in its inner list and its header; it publishes them through its indexed accessors.
#include "controls/ZEVExtListBox.h"
#include "controls/ZEVLabel.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVTrackBar.h"
#include "controls/base/ZEVIniCtrl.h"
#include "controls/base/ZEVPublished.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"

namespace {
// Only names are handed over, without values, so a name is tied to its value by its place in the
// list. Keep the order of the enum and add new names where the enum has them. Both list boxes use
// this one for their grid pens.
const TTypeInfo* PenStyleTypeInfo() {
    return EnumTypeInfo("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                                      "psInsideFrame", "psUserStyle", "psAlternate"});
}
// Describes the elements of a set, not a single value: both list boxes publish SelectedFontStyle
// through Set, so several of these names can hold at once.
const TTypeInfo* FontStyleTypeInfo() { return EnumTypeInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}); }
// Its first name, lbStandard, is also the default of Style. It is the one style in which the list
// box's DrawListItem does not hand the item to OnDrawItem.
const TTypeInfo* ListBoxStyleTypeInfo() {
    return EnumTypeInfo("TListBoxStyle",
                        {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"});
}
const TTypeInfo* IniUseTypeInfo() { return EnumTypeInfo("TZEVIniUse", {"ioUseLink", "ioUseGlobal", "ioNone"}); }
const TTypeInfo* ThumbStyleTypeInfo() { return EnumTypeInfo("TZEVThumbStyle", {"tsStandard", "tsCustom"}); }
// The painting code tests glBoth next to each single direction, so a value added here needs its
// own test there before any line appears for it.
const TTypeInfo* GridLinesTypeInfo() {
    return EnumTypeInfo("TZEVLBGridLines", {"glNone", "glHorizontal", "glVertical", "glBoth"});
}
const TTypeInfo* OrientationTypeInfo() { return EnumTypeInfo("TZEVOrientation", {"toHorizontal", "toVertical"}); }
const TTypeInfo* TickStyleTypeInfo() { return EnumTypeInfo("TZEVTickStyle", {"tsAuto", "tsOwnerDraw", "tsNone"}); }
const TTypeInfo* TickMarksTypeInfo() {
    return EnumTypeInfo("TZEVTickMarks", {"tmBoth", "tmBottomRight", "tmTopLeft"});
}
const TTypeInfo* FocusStyleTypeInfo() {
    return EnumTypeInfo("TZEVTrackBarFocusStyle", {"tbFocus", "tbInvisibleFocus", "tbNoFocus"});
}
}  // namespace

namespace {
// Builds the complete list for TZEVListBox: Base first, then what ZEVPublishWinControl adds, then
// the properties below. Many of them go through accessors that take an index, so the small
// factories here turn an index into a getter and setter pair, and the add helpers publish that
// pair under a name.
TPropList ListBoxProperties(const TPropList& Base) {
    using P = TZEVListBox;
    // Index is captured by value because the two lambdas live on in the published list long after
    // this call has returned. A capture by reference would leave them with a dead variable.
    auto flag = [](int Index) {
        return std::pair{[Index](P* c) { return c->GetBool(Index); }, [Index](P* c, bool v) { c->SetBool(Index, v); }};
    };
    // Each kind of accessor counts its indexes on its own: 0 is Enabled for GetBool, HeaderHeight
    // for GetInteger, Color for GetColor and Cursor for GetCursor. An index is therefore
    // meaningful only together with its factory.
    auto number = [](int Index) {
        return std::pair{[Index](P* c) { return c->GetInteger(Index); },
                         [Index](P* c, Integer v) { c->SetInteger(Index, v); }};
    };
    auto colour = [](int Index) {
        return std::pair{[Index](P* c) { return c->GetColor(Index); },
                         [Index](P* c, TColor v) { c->SetColor(Index, v); }};
    };
    auto cursor = [](int Index) {
        return std::pair{[Index](P* c) { return c->GetCursor(Index); },
                         [Index](P* c, TCursor v) { c->SetCursor(Index, v); }};
    };
    // Starts from the finished list of the base, so the entries added through p come after the
    // inherited ones.
    TPublisher<P> p(ZEVPublishWinControl<TWinControl>(Base).List());
    // The add helpers hold p by reference and are meant for use inside this function only, unlike
    // the accessor lambdas they pass on. Default has the type Int64, so that it can carry
    // NoDefault as well as true and false.
    auto addFlag = [&](const char* Name, int Index, Int64 Default) {
        auto [get, set] = flag(Index);
        p.Boolean(Name, get, set, Default);
    };
    auto addNumber = [&](const char* Name, int Index, Int64 Default) {
        auto [get, set] = number(Index);
        p.Integer(Name, get, set, Default);
    };
    // Takes no default, unlike addFlag and addNumber, so no colour below declares one.
    auto addColour = [&](const char* Name, int Index) {
        auto [get, set] = colour(Index);
        p.Ordinal(Name, ZEVColorTypeInfo(), get, set);
    };
    auto addCursor = [&](const char* Name, int Index) {
        auto [get, set] = cursor(Index);
        p.Ordinal(Name, ZEVCursorTypeInfo(), get, set);
    };
    // Bevel is published with a getter alone: its own properties can be reached, but the object
    // cannot be replaced through the list.
    p.Object("Bevel", &P::Bevel)
        .Boolean("CtlXP", &P::CtlXP, &P::SetCtlXP)
        .Boolean("Transparent", &P::Transparent, &P::SetTransparent);
    addFlag("Enabled", 0, true);
    // The header's Enabled, which Enabled sets too: stored always, so it is restored after it.
    addFlag("AllowResize", 5, NoDefault);
    // The numbers are those of GetBool and SetBool and do not follow the order of the lines:
    // HeaderHotTrack is 12 although it stands between 2 and 13. When moving a line, take its
    // number along; when adding one, look up the number in the accessors.
    addFlag("ExtendedSelect", 1, true);
    addFlag("HeaderVisible", 2, true);
    addFlag("HeaderHotTrack", 12, false);
    addFlag("HeaderFlat", 13, false);
    addFlag("MultiSelect", 3, false);
    addFlag("ShowHint", 6, false);
    addFlag("ParentShowHint", 7, true);
    addFlag("Sorted", 4, false);
    addFlag("TabStop", 8, true);
    addFlag("ItemAutoHeight", 9, false);
    addFlag("AlternateColors", 14, false);
    addFlag("BeveledFocus", 15, false);
    addFlag("VirtualAutoWidth", 16, false);
    // The default only tells which value counts as unchanged; it does not set the height. It has
    // to agree with the height a new list box starts with, or a header of 17 pixels could be lost
    // on saving.
    addNumber("HeaderHeight", 0, 17);
    // Has no default, so, as with AllowResize, no height is taken for the unchanged one and left
    // out.
    addNumber("ItemHeight", 4, NoDefault);
    // The colour indexes run from 0 to 8 without a gap, in the order of these lines.
    addColour("Color", 0);
    addColour("SelectedColor", 1);
    addColour("GridHorzColor", 2);
    addColour("GridVertColor", 3);
    addColour("SelectedFontColor", 4);
    addColour("AltLineColor", 5);
    addColour("AltFontColor", 6);
    addColour("BevelFocusShadowColor", 7);
    addColour("BevelFocusLightColor", 8);
    addCursor("Cursor", 0);
    addCursor("DragCursor", 1);
    // The two grid pen styles share SetPenStyle, where 0 is the horizontal and 1 the vertical
    // line, while their getters are separate methods. Swapping the numbers would make each
    // property change the other's line. GetFont and SetFont are split likewise: 0 is the header's
    // font, 1 the inner list's. AutoScroll has a getter only, so it can be read but not set
    // through the list.
    p.Ordinal("DragMode", ZEVDragModeTypeInfo(), &P::DragMode, &P::SetDragMode, dmManual)
        .Str("Hint", &P::Hint, &P::SetHint)
        .Char("Delimiter", &P::Delimiter, &P::SetDelimiter, ';')
        .Ordinal("GridLines", GridLinesTypeInfo(), &P::GridLines, &P::SetGridLines)
        .Object("HeaderSections", &P::GetHeaderSections, &P::SetHeaderSections)
        .Object("Items", &P::GetItems, &P::SetItems)
        .Integer("VirtualWidth", &P::VirtualWidth, &P::SetVirtualWidth, 0)
        .Object("IniLink", &P::IniLink, &P::SetIniLink)
        .Str("Section", &P::Section, &P::SetSection)
        .Str("IniKey", &P::IniKey, &P::SetIniKey)
        .Ordinal("IniUse", IniUseTypeInfo(), &P::IniUse, &P::SetIniUse, ioNone)
        .Ordinal("Style", ListBoxStyleTypeInfo(), &P::Style, &P::SetListBoxStyle, lbStandard)
        .Set("ColumnOptions", ZEVLabelOptionTypeInfo(), &P::ColumnOptions, &P::SetColumnOptions, 0)
        .Ordinal("GridHorzStyle", PenStyleTypeInfo(), &P::GridHorzStyle, [](P* c, TPenStyle v) { c->SetPenStyle(0, v); })
        .Ordinal("GridVertStyle", PenStyleTypeInfo(), &P::GridVertStyle, [](P* c, TPenStyle v) { c->SetPenStyle(1, v); })
        .Set("SelectedFontStyle", FontStyleTypeInfo(), &P::SelectedFontStyle, &P::SetSelectedFontStyle)
        // Always off: the inner list scrolls, not the box.
        .Boolean("AutoScroll", [](P* c) { return c->GetBool(21); })
        // The fonts are the header's and the inner list's.
        .Object("HeaderFont", [](P* c) { return c->GetFont(0); }, [](P* c, TFont* v) { c->SetFont(0, v); })
        .Object("Font", [](P* c) { return c->GetFont(1); }, [](P* c, TFont* v) { c->SetFont(1, v); });
    return p.List();
}
}  // namespace

// The list is built once, on the first call, and then shared by all list boxes. That works because
// its accessors receive the object as an argument and hold no pointer to one. The caller gets a
// reference to the static list, which stays valid after the call.
const TPropList& TZEVListBox::PublishedProperties() const {
    static const TPropList list = ListBoxProperties(TZEVCustomScrollBox::PublishedProperties());
    return list;
}

// Extends the panel's list in the same way as the list box does, with one static list for all
// track bars. The base is named explicitly, since an unqualified call would be virtual and come
// back here.
const TPropList& TZEVTrackBar::PublishedProperties() const {
    using P = TZEVTrackBar;
    // MaxValue and MinValue stand before Position, so a reader that follows the list knows the
    // range before it sets the position. Keep that order when adding entries. Defaults are
    // declared only for TrackTransparent, UseFocusColor, UseGlobalTimer and ThumbStyle; they must
    // match the values a new track bar starts with.
    static const TPropList list =
        TPublisher<P>(TZEVCustomPanel::PublishedProperties())
            .Integer("MaxValue", &P::MaxValue, &P::SetMaxValue)
            .Integer("MinValue", &P::MinValue, &P::SetMinValue)
            .Integer("Position", [](P* c) { return c->Position(); }, &P::SetPosition)
            .Integer("LineSize", &P::LineSize, &P::SetLineSize)
            .Integer("PageSize", &P::PageSize, &P::SetPageSize)
            .Integer("TrackBorder", &P::TrackBorder, &P::SetTrackBorder)
            .Integer("TrackWidth", &P::TrackWidth, &P::SetTrackWidth)
            .Integer("TickLength", &P::TickLength, &P::SetTickLength)
            .Integer("Margin", &P::Margin, &P::SetMargin)
            .Integer("TickGap", &P::TickGap, &P::SetTickGap)
            .Ordinal("ThumbColor", ZEVColorTypeInfo(), &P::ThumbColor, &P::SetThumbColor)
            .Ordinal("TrackColor", ZEVColorTypeInfo(), &P::TrackColor, &P::SetTrackColor)
            .Ordinal("TickColor", ZEVColorTypeInfo(), &P::TickColor, &P::SetTickColor)
            .Ordinal("FocusColor", ZEVColorTypeInfo(), &P::FocusColor, &P::SetFocusColor)
            .Ordinal("Orientation", OrientationTypeInfo(), &P::Orientation, &P::SetOrientation)
            .Ordinal("TickStyle", TickStyleTypeInfo(), &P::TickStyle, &P::SetTickStyle)
            .Ordinal("TickMarks", TickMarksTypeInfo(), &P::TickMarks, &P::SetTickMarks)
            .Ordinal("FocusStyle", FocusStyleTypeInfo(), &P::FocusStyle, &P::SetFocusStyle)
            .Ordinal("TrackBorderStyle", ZEVBorderStyleTypeInfo(), &P::TrackBorderStyle, &P::SetTrackBorderStyle)
            .Boolean("TrackTransparent", &P::TrackTransparent, &P::SetTrackTransparent, false)
            .Boolean("UseFocusColor", &P::UseFocusColor, &P::SetUseFocusColor, false)
            .Boolean("UseGlobalTimer", &P::UseGlobalTimer, &P::SetUseGlobalTimer, false)
            .Ordinal("ThumbStyle", ThumbStyleTypeInfo(), &P::ThumbStyle, &P::SetThumbStyle, tsStandard)
            .Object("Thumb", [](P* c) { return c->Thumb(); }, &P::SetThumb)
            .Object("TrackFillObject", &P::TrackFillObject, &P::SetTrackFillObject)
            .List();
    return list;
}

namespace {
const TTypeInfo* BorderStyleTypeInfo() { return EnumTypeInfo("TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}); }
// EditOptions is published as a set of these names, so any mix of them is possible, the empty one
// included.
const TTypeInfo* ListBoxEditOptionTypeInfo() {
    return EnumTypeInfo("TZEVListBoxEditOption",
                        {"lboAllowDelete", "lboAllowEdit", "lboAllowInsert", "lboNo3DFrame", "lboSelectText"});
}
// Published through Ordinal, not Set, in spite of the plural name: a list box has exactly one of
// these at a time, and an ellipsis cannot be combined with the scroll bar or the hint.
const TTypeInfo* LargeTextOptionsTypeInfo() {
    return EnumTypeInfo("TZEVListBoxLargeTextOptions",
                        {"lbltNone", "lbltEndEllipsis", "lbltPathEllipsis", "lbltHorzScrollBar", "lbltShowHint"});
}
// lpAbove, the first name, is what TZEVLabeledExtListBox declares as the default of LabelPosition.
const TTypeInfo* ListLabelPositionTypeInfo() {
    return EnumTypeInfo("TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"});
}
}  // namespace

// Starts from TCustomListBox's list and passes it through ZEVPublishWinControl before adding its
// own entries. Unlike TZEVListBox, it needs no indexed accessors: each property has its own getter
// and setter.
const TPropList& TZEVExtListBox::PublishedProperties() const {
    using P = TZEVExtListBox;
    // Stored(false) applies to the entry just before it, here About, so a new line must not be put
    // between the two. AutoComplete and Columns are the only entries of this chain with a default,
    // true and 0.
    static const TPropList list =
        TPublisher<P>(ZEVPublishWinControl<TWinControl>(TCustomListBox::PublishedProperties()).List())
            .Ordinal("BorderStyle", BorderStyleTypeInfo(), &P::BorderStyle, &P::SetBorderStyle)
            .Boolean("ExtendedSelect", &P::ExtendedSelect, &P::SetExtendedSelect)
            .Boolean("IntegralHeight", &P::IntegralHeight, &P::SetIntegralHeight)
            .Integer("ItemHeight", &P::ItemHeight, &P::SetItemHeight)
            .Boolean("MultiSelect", &P::MultiSelect, &P::SetMultiSelect)
            .Boolean("Sorted", &P::Sorted, &P::SetSorted)
            .Object("Items", &P::Items, &P::SetItems)
            .Str("About", &P::About, &P::SetAbout)
            .Stored(false)
            .Object("Font3D", &P::Font3D, &P::SetFont3D)
            .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
            .Boolean("CtlXP", &P::CtlXP, &P::SetCtlXP)
            .Boolean("HideSelection", &P::HideSelection, &P::SetHideSelection)
            .Integer("Margin", &P::Margin, &P::SetMargin)
            .Ordinal("HorzGridColor", ZEVColorTypeInfo(), &P::HorzGridColor, &P::SetHorzGridColor)
            .Ordinal("HorzGridStyle", PenStyleTypeInfo(), &P::HorzGridStyle, &P::SetHorzGridStyle)
            .Boolean("HorzGridLine", &P::HorzGridLine, &P::SetHorzGridLine)
            .Boolean("VerticalScrollBar", &P::VerticalScrollBar, &P::SetVerticalScrollBar)
            .Boolean("Flat", &P::Flat, &P::SetFlat)
            .Ordinal("SelectedColor", ZEVColorTypeInfo(), &P::SelectedColor, &P::SetSelectedColor)
            .Ordinal("DisabledColor", ZEVColorTypeInfo(), &P::DisabledColor, &P::SetDisabledColor)
            .Ordinal("SelectedFontColor", ZEVColorTypeInfo(), &P::SelectedFontColor, &P::SetSelectedFontColor)
            .Set("SelectedFontStyle", FontStyleTypeInfo(), &P::SelectedFontStyle, &P::SetSelectedFontStyle)
            .Boolean("HideFocus", &P::HideFocus, &P::SetHideFocus)
            .Boolean("BeveledFocus", &P::BeveledFocus, &P::SetBeveledFocus)
            .Ordinal("BevelFocusShadowColor", ZEVColorTypeInfo(), &P::BevelFocusShadowColor,
                     &P::SetBevelFocusShadowColor)
            .Ordinal("BevelFocusLightColor", ZEVColorTypeInfo(), &P::BevelFocusLightColor,
                     &P::SetBevelFocusLightColor)
            .Boolean("MeasureItemEvent", &P::MeasureItemEvent, &P::SetMeasureItemEvent)
            .Boolean("AutoComplete", &P::AutoComplete, &P::SetAutoComplete, true)
            .Boolean("VirtualMode", &P::VirtualMode, &P::SetVirtualMode)
            .Integer("Columns", &P::Columns, &P::SetColumns, 0)
            .Boolean("ItemAutoHeight", &P::ItemAutoHeight, &P::SetItemAutoHeight)
            .Set("EditOptions", ListBoxEditOptionTypeInfo(), &P::EditOptions, &P::SetEditOptions)
            .Ordinal("LargeTextOptions", LargeTextOptionsTypeInfo(), &P::LargeTextOptions, &P::SetLargeTextOptions)
            .Boolean("MultiLine", &P::MultiLine, &P::SetMultiLine)
            .List();
    return list;
}

// Builds on TZEVExtListBox's finished list, which already holds the window control's properties,
// so ZEVPublishWinControl is not called a second time.
const TPropList& TZEVLabeledExtListBox::PublishedProperties() const {
    using P = TZEVLabeledExtListBox;
    // EditLabel has a getter only and is marked as not stored by the line after it. The three
    // label settings carry defaults, above, 3 and false, which must match those of a new control.
    static const TPropList list =
        TPublisher<P>(TZEVExtListBox::PublishedProperties())
            .Object("EditLabel", &P::EditLabel)
            .Stored(false)
            .Ordinal("LabelPosition", ListLabelPositionTypeInfo(), &P::LabelPosition, &P::SetLabelPosition, lpAbove)
            .Integer("LabelSpacing", &P::LabelSpacing, &P::SetLabelSpacing, 3)
            .Boolean("LabelSync", &P::LabelSync, &P::SetLabelSync, false)
            .List();
    return list;
}
