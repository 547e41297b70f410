// What the progress bar, the group box, the radio and check groups, the simple panel, the
// form display, the scroll bar and the scroll box publish.
#include "controls/ZEVCheckGroup.h"
#include "controls/ZEVFormDisplay.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVProgress.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/ZEVScrollBar.h"
#include "controls/ZEVScrollBox.h"
#include "controls/ZEVSimplePanel.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVFillObjects.h"
#include "controls/base/ZEVPublished.h"

namespace {
// The list carries names without numbers, so a name's place is what ties it to its value:
// mdHorizontal is 0 and mdVerticalReverse is 3. A change to the enumeration must be made here in
// the same order.
const TTypeInfo* MeterDirectionTypeInfo() {
    return EnumTypeInfo("TZEVMeterDirection", {"mdHorizontal", "mdVertical", "mdHorizontalReverse", "mdVerticalReverse"});
}
// With toNoText in front, the value 0 means that no text is shown, and toPercent is 2.
const TTypeInfo* MeterTextOptionsTypeInfo() {
    return EnumTypeInfo("TZEVMeterTextOptions", {"toNoText", "toCaption", "toPercent"});
}
// Five names, from pgBar at 0 to pgXPBar at 4; a new style belongs at the end if the existing
// numbers are to stay.
const TTypeInfo* ProgressStyleTypeInfo() {
    return EnumTypeInfo("TZEVProgressStyle", {"pgBar", "pgSmallBar", "pgSmallBarColor", "pgOwnerDraw", "pgXPBar"});
}
// Three places for each side, in the order top, left, bottom, right, so the sides start at 0, 3, 6
// and 9. The left side runs from bottom to top but the right side from top to bottom, so the two
// can't be treated alike by number.
const TTypeInfo* GroupCaptionAlignTypeInfo() {
    return EnumTypeInfo("TZEVGroupCaptionAlign",
                        {"gcaTopLeft", "gcaTopCenter", "gcaTopRight", "gcaLeftBottom", "gcaLeftCenter", "gcaLeftTop",
                         "gcaBottomLeft", "gcaBottomCenter", "gcaBottomRight", "gcaRightTop", "gcaRightCenter",
                         "gcaRightBottom"});
}
// The first nine names form a grid read row by row: row * 3 + column gives the value, so fdpCenter
// is 1 * 3 + 1 = 4. fdpClient, at 9, stands outside the grid.
const TTypeInfo* FormDisplayPositionTypeInfo() {
    return EnumTypeInfo("TZEVFormDisplayPosition",
                        {"fdpTopLeft", "fdpTopCenter", "fdpTopRight", "fdpCenterLeft", "fdpCenter", "fdpCenterRight",
                         "fdpBottomLeft", "fdpBottomCenter", "fdpBottomRight", "fdpClient"});
}
}  // namespace

const TPropList& TZEVSmallBar::PublishedProperties() const {
    using P = TZEVSmallBar;
    // The list is built on the first call and then shared by all instances, which is why it holds
    // pointers to accessors and no values of an object. Being static, it also outlives the call,
    // so a reference to it can be returned. The inherited entries are handed to the publisher
    // first and the class adds its own.
    static const TPropList list = TPublisher<P>(TZEVObject::PublishedProperties())
                                      .Integer("BarCount", &P::BarCount, &P::SetBarCount)
                                      .Integer("HSpace", &P::HSpace, &P::SetHSpace)
                                      .Integer("VSpace", &P::VSpace, &P::SetVSpace)
                                      .Ordinal("BarColor", ZEVColorTypeInfo(), &P::BarColor, &P::SetBarColor)
                                      .Boolean("AutoSize", &P::AutoSize, &P::SetAutoSize)
                                      .List();
    return list;
}

// The range comes before the values, so that they are read back inside it.
const TPropList& TZEVProgress::PublishedProperties() const {
    using P = TZEVProgress;
    // Order matters in this chain: MaxValue and MinValue must stay ahead of UserValue and
    // Position. Where an entry has a last argument, that is its default, here 0 for both values
    // and 10 for Step; it has to agree with what a new object holds, or a property left out as
    // unchanged would come back different. Caption goes through a pair of free functions instead
    // of members of the class.
    static const TPropList list =
        TPublisher<P>(TZEVGraphicControl::PublishedProperties())
            .Str("Caption", &ZEVCaptionOf, &ZEVSetCaptionOf)
            .Integer("MaxValue", &P::MaxValue, &P::SetMaxValue)
            .Integer("MinValue", &P::MinValue, &P::SetMinValue)
            .Integer("UserValue", &P::UserValue, &P::SetUserValue, 0)
            .Integer("Position", &P::Position, &P::SetPosition, 0)
            .Integer("Step", &P::Step, &P::SetStep, 10)
            .Integer("Delta", &P::Delta, &P::SetDelta)
            .Ordinal("Direction", MeterDirectionTypeInfo(), &P::Direction, &P::SetDirection, mdHorizontal)
            .Ordinal("OptionsText", MeterTextOptionsTypeInfo(), &P::OptionsText, &P::SetOptionsText)
            .Ordinal("Alignment", ZEVAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment)
            .Object("Font3D", &P::Font3D, &P::SetFont3D)
            .Boolean("UseFontColor", &P::UseFontColor, &P::SetUseFontColor)
            .Ordinal("Style", ProgressStyleTypeInfo(), &P::Style, &P::SetStyle)
            .Ordinal("BarColor", ZEVColorTypeInfo(), &P::BarColor, &P::SetBarColor)
            .Ordinal("Bar3D", ZEVBorderStyleTypeInfo(), &P::Bar3D, &P::SetBar3D)
            .Object("SmallBar", &P::SmallBar, &P::SetSmallBar)
            .List();
    return list;
}

namespace {
// The group box's caption settings, as the group box and the button groups publish them.
template <typename T>
TPublisher<T> PublishGroupBox(const TPropList& Base) {
    // The accessors are taken from T, so each class that uses this template must offer every one
    // named below, or it does not compile. The base list is a parameter because the template
    // itself does not know the ancestor of T.
    TPublisher<T> p(Base);
    // An entry added here reaches the group box, the radio group and the check group at once,
    // since PublishButtonGroup starts from this function. CaptionOffset has the default 8 for all
    // three.
    p.Str("Caption", &ZEVCaptionOf, &ZEVSetCaptionOf)
        .Ordinal("Alignment", GroupCaptionAlignTypeInfo(), &T::Alignment, &T::SetAlignment)
        .Object("CaptionFont", &T::CaptionFont, &T::SetCaptionFont)
        .Object("CaptionFont3D", &T::CaptionFont3D, &T::SetCaptionFont3D)
        .Integer("CaptionOffset", &T::CaptionOffset, &T::SetCaptionOffset, 8)
        .Boolean("CaptionParentFont", &T::CaptionParentFont, &T::SetCaptionParentFont)
        .Boolean("CtlXPCaptionColor", &T::CtlXPCaptionColor, &T::SetCtlXPCaptionColor)
        .Boolean("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar)
        .Boolean("DockSite", &T::DockSite, &T::SetDockSite, false)
        .Boolean("UseDockManager", &T::UseDockManager, &T::SetUseDockManager, false);
    // Returned as a publisher, without the closing List(), so that the caller can go on adding
    // entries.
    return p;
}
// The default that PublishButtonGroup gives to FocusStyle is fcText, the second name here, not the
// first.
const TTypeInfo* GroupFocusStyleTypeInfo() {
    return EnumTypeInfo("TZEVGlyphTextFocusStyle", {"fcControl", "fcText", "fcGlyph", "fcGlyphText", "fcNone"});
}
// ciDefault comes first and is also the default of HelpContextBtn.
const TTypeInfo* ChildHelpContextTypeInfo() {
    return EnumTypeInfo("TZEVChildHelpContextID", {"ciDefault", "ciSameAsParent", "ciAutoNumbered"});
}

// What the radio and the check group share: the items before the layout and the buttons'
// settings. The glyph list of the global container is stored under its own identifier.
template <typename T>
TPublisher<T> PublishButtonGroup(const TPropList& Base) {
    // The group box entries go in first, so Caption and the caption settings precede Items in both
    // button groups.
    TPublisher<T> p = PublishGroupBox<T>(Base);
    // Stored qualifies the entry just before it, here GlyphImageList. It takes a function of the
    // object because the list is shared while the answer differs from one group to the next: a
    // group whose glyph list is a global one answers false, another answers true. An entry slipped
    // in between the two calls would take the condition over and leave GlyphImageList without it.
    p.Object("Items", &T::Items, &T::SetItems)
        .Integer("Columns", &T::Columns, &T::SetColumns, 1)
        .Integer("ItemHeight", &T::ItemHeight, &T::SetItemHeight, -1)
        .Integer("ItemOffset", &T::ItemOffset, &T::SetItemOffset, 4)
        .Boolean("MultiLine", &T::MultiLine, &T::SetMultiLine, true)
        .Object("BtnAlignment", &T::BtnAlignment, &T::SetBtnAlignment)
        .Boolean("FlatGlyphs", &T::FlatGlyphs, &T::SetFlatGlyphs, false)
        .Boolean("GlyphFlat", &T::GlyphFlat, &T::SetGlyphFlat, false)
        .Integer("GlyphSize", &T::GlyphSize, &T::SetGlyphSize, 13)
        .Boolean("GlyphTransparent", &T::GlyphTransparent, &T::SetGlyphTransparent)
        .Ordinal("GlyphTransparentColor", ZEVColorTypeInfo(), &T::GlyphTransparentColor,
                 &T::SetGlyphTransparentColor, 0x008080)
        .Ordinal("FocusStyle", GroupFocusStyleTypeInfo(), &T::FocusStyle, &T::SetFocusStyle, fcText)
        .Ordinal("FocusColor", ZEVColorTypeInfo(), &T::FocusColor, &T::SetFocusColor, clGray)
        .Boolean("UseFocusColor", &T::UseFocusColor, &T::SetUseFocusColor, false)
        .Object("Font3D", &T::Font3D, &T::SetFont3D)
        .Ordinal("HelpContextBtn", ChildHelpContextTypeInfo(), &T::HelpContextBtn, &T::SetHelpContextBtn, ciDefault)
        .Boolean("UseBitmap", &T::UseBitmap, &T::SetUseBitmap, false)
        .Boolean("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false)
        .Object("GlyphImageList", &T::GlyphImageList, &T::SetGlyphImageList)
        .Stored([](T* c) { return !ZEVIsGlobalIdent(c->GlyphImageList()); })
        .Integer("GlyphImageIndex", &T::GlyphImageIndex, &T::SetGlyphImageIndex, 0)
        .Integer("GlyphListIndex", &T::GlyphListIndex, &T::SetGlyphListIndex, 0)
        .Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize, false)
        .Boolean("TabStop", &T::TabStop, &T::SetTabStop, false);
    // Left open like the result of PublishGroupBox: the radio group still adds ItemIndex and the
    // check group GlyphNumber.
    return p;
}
}  // namespace

const TPropList& TZEVGroupBox::PublishedProperties() const {
    // The group box has nothing to add to the shared settings, so the list is closed at once.
    static const TPropList list = PublishGroupBox<TZEVGroupBox>(TZEVCustomBevelPanel::PublishedProperties()).List();
    return list;
}

// The items come before the selected one, so that it is read back among them.
const TPropList& TZEVRadioGroup::PublishedProperties() const {
    using P = TZEVRadioGroup;
    // The entries come in three layers: the group box settings, the button settings with Items,
    // then ItemIndex. Adding it after the shared call is what keeps it behind Items, so moving it
    // into a layer below needs care. Its default, -1, lies outside the item positions, which start
    // at 0.
    static const TPropList list = PublishButtonGroup<P>(TZEVCustomBevelPanel::PublishedProperties())
                                      .Integer("ItemIndex", &P::ItemIndex, &P::SetItemIndex, -1)
                                      .List();
    return list;
}

const TPropList& TZEVCheckGroup::PublishedProperties() const {
    using P = TZEVCheckGroup;
    // Built on the same shared layers as the radio group, but without ItemIndex; the one entry of
    // its own is GlyphNumber, with the default 3.
    static const TPropList list = PublishButtonGroup<P>(TZEVCustomBevelPanel::PublishedProperties())
                                      .Integer("GlyphNumber", &P::GlyphNumber, &P::SetGlyphNumber, 3)
                                      .List();
    return list;
}

const TPropList& TZEVSimplePanel::PublishedProperties() const {
    using P = TZEVSimplePanel;
    // DockSite and UseDockManager are listed by hand because the panel does not go through
    // PublishGroupBox; the names and the default false match the ones there, and a change to one
    // place does not reach the other.
    static const TPropList list = TPublisher<P>(TZEVCustomBevelPanel::PublishedProperties())
                                      .Boolean("Locked", &P::Locked, &P::SetLocked, false)
                                      .Boolean("DockSite", &P::DockSite, &P::SetDockSite, false)
                                      .Boolean("UseDockManager", &P::UseDockManager, &P::SetUseDockManager, false)
                                      .List();
    return list;
}

const TPropList& TZEVFormDisplay::PublishedProperties() const {
    using P = TZEVFormDisplay;
    // FormName is given no default here, unlike the entries after it. Position defaults to
    // fdpClient, the last name of its type and the one outside the grid of nine places, so a
    // display starts from 9 and not from 0.
    static const TPropList list =
        TPublisher<P>(TZEVCustomBevelPanel::PublishedProperties())
            .Str("FormName", &P::FormName, &P::SetFormName)
            .Ordinal("Position", FormDisplayPositionTypeInfo(), &P::Position, &P::SetPosition, fdpClient)
            .Boolean("HookWindowProc", &P::HookWindowProc, &P::SetHookWindowProc, false)
            .Boolean("SaveResources", &P::SaveResources, &P::SetSaveResources, false)
            .Boolean("UseResForms", &P::UseResForms, &P::SetUseResForms, false)
            .Boolean("AssignColor", &P::AssignColor, &P::SetAssignColor, false)
            .List();
    return list;
}

namespace {
// Describes the two-valued TBorderStyle of the scroll box. The progress bar's Bar3D uses
// ZEVBorderStyleTypeInfo instead, so the two must not be exchanged.
const TTypeInfo* ControlBorderStyleTypeInfo() { return EnumTypeInfo("TBorderStyle", {"bsNone", "bsSingle"}); }
}  // namespace

// The border style always reads bsNone: a stored one is taken and dropped. The bevel, CtlXP
// and Transparent are the descendants' to publish.
const TPropList& TZEVCustomScrollBox::PublishedProperties() const {
    using P = TZEVCustomScrollBox;
    // This list grows from the one of TScrollBox, not from the bevel panel's as with the other
    // containers here, so entries added to TZEVCustomBevelPanel do not appear in it.
    // ZEVPublishWinControl supplies the publisher that the chain goes on from. Stored(false)
    // belongs to About alone, the entry before it. As BorderStyle reads bsNone and has bsNone as
    // its default, its value never differs from the default.
    static const TPropList list = ZEVPublishWinControl<P>(TScrollBox::PublishedProperties())
                                      .Str("About", &P::About, &P::SetAbout)
                                      .Stored(false)
                                      .Ordinal("BorderStyle", ControlBorderStyleTypeInfo(), &P::BorderStyle,
                                               &P::SetBorderStyle, bsNone)
                                      .Boolean("Ctl3D", &P::Ctl3D, &P::SetCtl3D, true)
                                      .Boolean("ParentCtl3D", &P::ParentCtl3D, &P::SetParentCtl3D, false)
                                      .Boolean("FullRepaint", &P::FullRepaint, &P::SetFullRepaint, false)
                                      .Boolean("SaveResources", &P::SaveResources, &P::SetSaveResources, false)
                                      .List();
    return list;
}

namespace {
// skVertical is 0, yet the scroll bar's default Kind is skHorizontal, so the default must be given
// by name and not taken for the first value.
const TTypeInfo* ScrollBarKindTypeInfo() { return EnumTypeInfo("TZEVScrollBarKind", {"skVertical", "skHorizontal"}); }
// tmFixed, at 0, is the default of ThumbMode.
const TTypeInfo* ThumbModeTypeInfo() { return EnumTypeInfo("TZEVThumbMode", {"tmFixed", "tmAuto"}); }
// These names share the prefix bs with the border styles but belong to another enumeration;
// bsDefault and bsNone are both 0 and still not interchangeable.
const TTypeInfo* BackStyleTypeInfo() { return EnumTypeInfo("TZEVBackStyle", {"bsDefault", "bsUser"}); }
}  // namespace

// The range comes before the position, so that it is read back inside it.
const TPropList& TZEVScrollBar::PublishedProperties() const {
    using P = TZEVScrollBar;
    // With a stored Max of 200 and Position of 150, Max is read first and 150 then lies inside the
    // range; in the other order 150 would meet the default Max of 100. New entries that depend on
    // the range belong after Min as well. ThumbBevel and Back are objects and have no default
    // value, while ButtonWidth, ThumbLength and BarWidth each default to 16.
    static const TPropList list =
        TPublisher<P>(TZEVCustomBevelPanel::PublishedProperties())
            .Ordinal("Kind", ScrollBarKindTypeInfo(), &P::Kind, &P::SetKind, skHorizontal)
            .Integer("Max", &P::Max, &P::SetMax, 100)
            .Integer("Min", &P::Min, &P::SetMin, 0)
            .Integer("Position", &P::Position, &P::SetPosition, 0)
            .Integer("SmallChange", &P::SmallChange, &P::SetSmallChange, 1)
            .Integer("LargeChange", &P::LargeChange, &P::SetLargeChange, 10)
            .Integer("ButtonWidth", &P::ButtonWidth, &P::SetButtonWidth, 16)
            .Integer("ThumbLength", &P::ThumbLength, &P::SetThumbLength, 16)
            .Ordinal("ThumbMode", ThumbModeTypeInfo(), &P::ThumbMode, &P::SetThumbMode, zev_thumb::tmFixed)
            .Integer("BarWidth", &P::BarWidth, &P::SetBarWidth, 16)
            .Boolean("ThumbFlat", &P::ThumbFlat, &P::SetThumbFlat, false)
            .Ordinal("ThumbColor", ZEVColorTypeInfo(), &P::ThumbColor, &P::SetThumbColor, clBtnFace)
            .Object("ThumbBevel", &P::ThumbBevel, &P::SetThumbBevel)
            .Ordinal("ThumbCursor", ZEVCursorTypeInfo(), &P::ThumbCursor, &P::SetThumbCursor, crDefault)
            .Object("Back", &P::Back, &P::SetBack)
            .Ordinal("BackStyle", BackStyleTypeInfo(), &P::BackStyle, &P::SetBackStyle, bsDefault)
            .Boolean("AllowMousePos", &P::AllowMousePos, &P::SetAllowMousePos, true)
            .Boolean("UseGlobalTimer", &P::UseGlobalTimer, &P::SetUseGlobalTimer, false)
            .Boolean("HideFocus", &P::HideFocus, &P::SetHideFocus, false)
            .Integer("HelpContext", &P::HelpContext, &P::SetHelpContext, 0)
            .List();
    return list;
}
