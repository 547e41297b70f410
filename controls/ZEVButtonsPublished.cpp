// What the check box, the radio button, the push buttons, the speed button, the
// image-faced button and the button panel with its buttons publish.
#include "controls/ZEVButton.h"
#include "controls/ZEVButtonItems.h"
#include "controls/ZEVButtonPanel.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVDockButton.h"
#include "controls/ZEVMMButton.h"
#include "controls/ZEVRadioButton.h"
#include "controls/ZEVSpeedButton.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVFillObjects.h"
#include "controls/base/ZEVPublished.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Menus.h"

namespace {
// EnumTypeInfo gets names without numbers, so a name's position is all that ties it to an enum
// value: fcText stands second and means 1. The order must follow the enum's declaration. Forms
// store such a property by name, so a changed spelling would no longer match text already saved.
const TTypeInfo* GlyphTextFocusStyleTypeInfo() {
    return EnumTypeInfo("TZEVGlyphTextFocusStyle", {"fcControl", "fcText", "fcGlyph", "fcGlyphText", "fcNone"});
}
// cbUnchecked stands first and so means 0; it is also the default State of the check box.
const TTypeInfo* CheckBoxStateTypeInfo() { return EnumTypeInfo("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}); }
// Shared by the push buttons, the speed button and the button panel, so their ButtonStyle
// properties accept the same names. The default ubsWin40 is the second name, value 1.
const TTypeInfo* ButtonStyleTypeInfo() {
    return EnumTypeInfo("TZEVUserButtonStyle",
                        {"ubsWin31", "ubsWin40", "ubsBold", "ubsBoldFlat", "ubsFlat", "ubsFlatUnColored", "ubsNavigator",
                         "ubsExplorer", "ubsExplorerColored", "ubsIntegrated", "ubsCombo", "ubsOffice",
                         "ubsOfficeTransp", "ubsWin40Ext"});
}

// The state glyph settings of the check box and the radio button.
template <typename T>
TPublisher<T> PublishButtonControl(const TPropList& Base) {
    // The member pointers are T's, so the class must offer every getter and setter named here. The
    // last argument of an entry is its default, which a freshly made control must already have: a
    // value equal to the default can be left out of a form, and then only the constructor supplies
    // it. GlyphTransparent is given no default.
    TPublisher<T> p(Base);
    p.Str("Caption", &ZEVCaptionOf, &ZEVSetCaptionOf)
        .Object("Alignment", &T::Alignment, &T::SetAlignment)
        .Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize, false)
        .Boolean("DownGlyph", &T::DownGlyph, &T::SetDownGlyph, false)
        .Ordinal("FocusColor", ZEVColorTypeInfo(), &T::FocusColor, &T::SetFocusColor, 0x808080)
        .Ordinal("FocusStyle", GlyphTextFocusStyleTypeInfo(), &T::FocusStyle, &T::SetFocusStyle, fcText)
        .Boolean("GlyphTransparent", &T::GlyphTransparent, &T::SetGlyphTransparent)
        .Ordinal("GlyphTransparentColor", ZEVColorTypeInfo(), &T::GlyphTransparentColor,
                 &T::SetGlyphTransparentColor, 0x008080)
        .Boolean("GlyphFlat", &T::GlyphFlat, &T::SetGlyphFlat, false)
        .Integer("GlyphSize", &T::GlyphSize, &T::SetGlyphSize, 13)
        .Boolean("MultiLine", &T::MultiLine, &T::SetMultiLine, true)
        .Boolean("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false)
        .Boolean("UseBitmap", &T::UseBitmap, &T::SetUseBitmap, false)
        .Boolean("UseFocusColor", &T::UseFocusColor, &T::SetUseFocusColor, false)
        .Object("Font3D", &T::Font3D, &T::SetFont3D);
    // Returned without List(), so the caller can add its own properties before closing the list.
    return p;
}
}  // namespace

const TPropList& TZEVCheckBox::PublishedProperties() const {
    using P = TZEVCheckBox;
    // The static list is built on the first call and then shared by all check boxes, so it must
    // depend on the class alone, never on this object. The base list is called by its qualified
    // name; a plain virtual call would come back into this method while the static is still being
    // initialised. AllowGrayed stands ahead of State, so reading in listed order sets it before a
    // grayed state arrives.
    static const TPropList list = PublishButtonControl<P>(TZEVCustomPanel::PublishedProperties())
                                      .Boolean("AllowGrayed", &P::AllowGrayed, &P::SetAllowGrayed, false)
                                      .Integer("GlyphNumber", &P::GlyphNumber, &P::SetGlyphNumber, 3)
                                      .Boolean("Checked", &P::Checked, &P::SetChecked, false)
                                      .Ordinal("State", CheckBoxStateTypeInfo(), &P::State, &P::SetState, cbUnchecked)
                                      .List();
    return list;
}

const TPropList& TZEVRadioButton::PublishedProperties() const {
    using P = TZEVRadioButton;
    // Unlike the check box's entry, Checked names no default here, so the list gives no value at
    // which it could be left out.
    static const TPropList list = PublishButtonControl<P>(TZEVCustomPanel::PublishedProperties())
                                      .Boolean("Checked", &P::Checked, &P::SetChecked)
                                      .List();
    return list;
}

// The docking button and TZEVButton extend this list, so a property added or a default changed
// here reaches both.
const TPropList& TZEVCustomButton::PublishedProperties() const {
    using P = TZEVCustomButton;
    // The base is built in two steps: the TButton list is extended with the window control's
    // properties and closed by List(), then a publisher typed for this class takes it over.
    // Stored(false) applies to the entry just before it, so About is published but not saved.
    // ButtonStyle is set through a lambda that hands the setter the style alone.
    static const TPropList list =
        TPublisher<P>(ZEVPublishWinControl<TWinControl>(TButton::PublishedProperties()).List())
            .Str("Caption", &ZEVCaptionOf, &ZEVSetCaptionOf)
            .Str("About", &P::About, &P::SetAbout)
            .Stored(false)
            .Boolean("CtlXP", &P::CtlXP, &P::SetCtlXP)
            .Object("ButtonLayout", &P::ButtonLayout, &P::SetButtonLayout)
            .Ordinal("ButtonStyle", ButtonStyleTypeInfo(), &P::ButtonStyle,
                     [](P* c, TZEVUserButtonStyle v) { c->SetButtonStyle(v); }, ubsWin40)
            .Object("FontFX", &P::FontFX, &P::SetFontFx)
            .Object("Glyph", &P::Glyph, &P::SetGlyph)
            .Boolean("HideHint", &P::HideHint, &P::SetHideHint, true)
            .Boolean("UseCaption", &P::UseCaption, &P::SetUseCaption, true)
            .Object("ImageList", &P::ImageList, &P::SetImageList)
            .Integer("ImageIndex", &P::ImageIndex, &P::SetImageIndex, 0)
            .Integer("ListIndex", &P::ListIndex, &P::SetListIndex, 0)
            .Boolean("MultiLine", &P::MultiLine, &P::SetMultiLine, false)
            .Integer("NumGlyphs", &P::NumGlyphs, &P::SetNumGlyphs, 1)
            .Boolean("RepeatedClick", &P::RepeatedClick, &P::SetRepeatedClick, false)
            .Integer("RepeatingInterval", &P::RepeatingInterval, &P::SetRepeatingInterval, 100)
            .Integer("RepeatingDelay", &P::RepeatingDelay, &P::SetRepeatingDelay, 500)
            .Boolean("UseGlobalTimer", &P::UseGlobalTimer, &P::SetUseGlobalTimer, false)
            .Boolean("Cancel", &P::Cancel, &P::SetCancel, false)
            .Boolean("Default", &P::Default, &P::SetDefault, false)
            .Integer("ModalResult", &P::ModalResult, &P::SetModalResult, mrNone)
            .List();
    return list;
}

namespace {
const TTypeInfo* DockPositionTypeInfo() {
    // The names do not run around the edges; the default dpRight is third and has the value 2.
    return EnumTypeInfo("TZEVDockPosition", {"dpBottom", "dpLeft", "dpRight", "dpTop"});
}
const TTypeInfo* GlyphKindTypeInfo() {
    // The default gkEllipsis is value 1, after gkCustom at 0.
    return EnumTypeInfo("TZEVGlyphKind", {"gkCustom", "gkEllipsis", "gkFile", "gkFolder", "gkCalculator",
                                          "gkCalender", "gkSearch", "gkColor", "gkFont"});
}
}  // namespace

const TPropList& TZEVDockButton::PublishedProperties() const {
    using P = TZEVDockButton;
    // Control stands ahead of Docked, Position and Margin, so reading in listed order has the
    // control in place before those settings. Docked, AdjustDockedSize and ReflectOwnChanges
    // default to true, so a form needs to mention them only when they are off.
    static const TPropList list =
        TPublisher<P>(TZEVCustomButton::PublishedProperties())
            .Object("Control", &P::Control, &P::SetControl)
            .Boolean("Docked", &P::Docked, &P::SetDocked, true)
            .Ordinal("Position", DockPositionTypeInfo(), &P::Position, &P::SetPosition, dpRight)
            .Integer("Margin", &P::Margin, &P::SetMargin, 1)
            .Boolean("AdjustDockedSize", &P::AdjustDockedSize, &P::SetAdjustDockedSize, true)
            .Boolean("ReflectOwnChanges", &P::ReflectOwnChanges, &P::SetReflectOwnChanges, true)
            .Ordinal("GlyphKind", GlyphKindTypeInfo(), &P::GlyphKind, &P::SetGlyphKind, gkEllipsis)
            .List();
    return list;
}

const TPropList& TZEVButton::PublishedProperties() const {
    using P = TZEVButton;
    // These drop-down entries are added here and not in the shared list, so the docking button
    // does not get them from it.
    static const TPropList list = TPublisher<P>(TZEVCustomButton::PublishedProperties())
                                      .Object("DropDownMenu", &P::DropDownMenu, &P::SetDropDownMenu)
                                      .Integer("DropDownIndent", &P::DropDownIndent, &P::SetDropDownIndent, 0)
                                      .Boolean("DropDownRight", &P::DropDownRight, &P::SetDropDownRight, false)
                                      .List();
    return list;
}

const TPropList& TZEVSpeedButton::PublishedProperties() const {
    using P = TZEVSpeedButton;
    // The speed button starts from TZEVBaseControl's list, not from TZEVCustomButton's, so the
    // properties both kinds share are spelled out a second time. A new default, say for
    // RepeatingInterval (100) or RepeatingDelay (500), has to be entered in each list separately.
    // HideHint defaults to true here, while the special button's constructor and the panel's
    // InitBtnStyle turn it off on the speed buttons they manage.
    static const TPropList list =
        TPublisher<P>(TZEVBaseControl::PublishedProperties())
            .Str("Caption", &ZEVCaptionOf, &ZEVSetCaptionOf)
            .Boolean("AllowAllUp", &P::AllowAllUp, &P::SetAllowAllUp, false)
            .Object("ButtonLayout", &P::ButtonLayout, &P::SetButtonLayout)
            .Ordinal("ButtonStyle", ButtonStyleTypeInfo(), &P::ButtonStyle, &P::SetButtonStyle, ubsWin40)
            .Boolean("DropDownCombo", &P::DropDownCombo, &P::SetDropDownCombo, false)
            .Integer("DropDownComboWidth", &P::DropDownComboWidth, &P::SetDropDownComboWidth, 12)
            .Object("DropDownMenu", &P::DropDownMenu, &P::SetDropDownMenu)
            .Integer("DropDownIndent", &P::DropDownIndent, &P::SetDropDownIndent, 0)
            .Boolean("DropDownRight", &P::DropDownRight, &P::SetDropDownRight, false)
            .Ordinal("EnterColor", ZEVColorTypeInfo(), &P::EnterColor, &P::SetEnterColor, clCaptionText)
            .Boolean("EnterColorChange", &P::EnterColorChange, &P::SetEnterColorChange, false)
            .Object("FontFX", &P::FontFX, &P::SetFontFX)
            .Object("Glyph", &P::Glyph, &P::SetGlyph)
            .Integer("GroupIndex", &P::GroupIndex, &P::SetGroupIndex, 0)
            .Boolean("HideHint", &P::HideHint, &P::SetHideHint, true)
            .Boolean("MultiLine", &P::MultiLine, &P::SetMultiLine, false)
            .Integer("NumGlyphs", &P::NumGlyphs, &P::SetNumGlyphs, 1)
            .Boolean("Pressed", &P::Pressed, &P::SetPressed, false)
            .Boolean("RepeatedClick", &P::RepeatedClick, &P::SetRepeatedClick, false)
            .Integer("RepeatingInterval", &P::RepeatingInterval, &P::SetRepeatingInterval, 100)
            .Integer("RepeatingDelay", &P::RepeatingDelay, &P::SetRepeatingDelay, 500)
            .Boolean("UseCaption", &P::UseCaption, &P::SetUseCaption, true)
            .Boolean("UseGlobalTimer", &P::UseGlobalTimer, &P::SetUseGlobalTimer, false)
            .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
            .List();
    return list;
}

namespace {
const TTypeInfo* BitmapStyleTypeInfo() {
    // sbNone comes first, value 0, and is the default ButtonFaceStyle.
    return EnumTypeInfo("TZEVBitmapStyle", {"sbNone", "sbAutosize", "sbCenter", "sbStretch", "sbTile",
                                            "sbKeepAspRatio", "sbKeepWidth", "sbKeepHeight"});
}
}  // namespace

// The faces themselves and the transparent colour are the button's defined data; the glyph
// is stored only when no image list gives the picture.
const TPropList& TZEVCustomMMButton::PublishedProperties() const {
    using P = TZEVCustomMMButton;
    // Each Stored condition governs the entry right above it. It is given as a function of the
    // control, so the answer can differ from one button to the next although the list is built
    // once and shared. The face image list is stored unless ZEVIsGlobalIdent returns true for it.
    static const TPropList list =
        TPublisher<P>(TZEVBaseControl::PublishedProperties())
            .Str("Caption", &ZEVCaptionOf, &ZEVSetCaptionOf)
            .Boolean("AllowAllUp", &P::AllowAllUp, &P::SetAllowAllUp, false)
            .Boolean("AllowMouseOver", &P::AllowMouseOver, &P::SetAllowMouseOver, false)
            .Boolean("AllowTransparency", &P::AllowTransparency, &P::SetAllowTransparency, true)
            .Ordinal("ButtonFaceStyle", BitmapStyleTypeInfo(), &P::ButtonFaceStyle, &P::SetButtonFaceStyle, sbNone)
            .Object("ButtonFaceImageList", &P::ButtonFaceImageList, &P::SetButtonFaceImageList)
            .Stored([](P* c) { return !ZEVIsGlobalIdent(c->ButtonFaceImageList()); })
            .Object("ButtonLayout", &P::ButtonLayout, &P::SetButtonLayout)
            .Integer("CaptionDown", &P::CaptionDown, &P::SetCaptionDown, 1)
            .Object("DropDownMenu", &P::DropDownMenu, &P::SetDropDownMenu)
            .Integer("DropDownIndent", &P::DropDownIndent, &P::SetDropDownIndent, 0)
            .Boolean("DropDownRight", &P::DropDownRight, &P::SetDropDownRight, false)
            .Ordinal("EnterColor", ZEVColorTypeInfo(), &P::EnterColor, &P::SetEnterColor, clCaptionText)
            .Boolean("EnterColorChange", &P::EnterColorChange, &P::SetEnterColorChange, false)
            .Object("FontFX", &P::FontFX, &P::SetFontFX)
            .Boolean("ForceTransparent", &P::ForceTransparent, &P::SetForceTransparent, true)
            .Object("Glyph", &P::Glyph, &P::SetGlyph)
            .Stored([](P* c) { return c->ImageList() == nullptr; })
            .Integer("GroupIndex", &P::GroupIndex, &P::SetGroupIndex, 0)
            .Boolean("MultiLine", &P::MultiLine, &P::SetMultiLine, false)
            .Integer("NumGlyphs", &P::NumGlyphs, &P::SetNumGlyphs, 1)
            .Boolean("Pressed", &P::Pressed, &P::SetPressed, false)
            .Boolean("QuickDraw", &P::QuickDraw, &P::SetQuickDraw, false)
            .Boolean("RepeatedClick", &P::RepeatedClick, &P::SetRepeatedClick, false)
            .Integer("RepeatingInterval", &P::RepeatingInterval, &P::SetRepeatingInterval, 100)
            .Integer("RepeatingDelay", &P::RepeatingDelay, &P::SetRepeatingDelay, 500)
            .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
            .Boolean("UseCaption", &P::UseCaption, &P::SetUseCaption, true)
            .List();
    return list;
}

// The item's font is its own whatever ParentFont says, so it is always stored. Index and
// DisplayName follow from the item's place and class: published, not stored.
const TPropList& TZEVSpecialButton::PublishedProperties() const {
    using P = TZEVSpecialButton;
    // The setters are the item's own, so a value read from a form also reaches the speed button:
    // Caption goes through SetCaption and SetText to FButton. AllowAllUp and CtlXP have no field
    // in the item and are read and written on the speed button directly. ParentFont and Font work
    // in either order, because a change of the font runs ItemChanged, which applies the flag
    // again, and clearing the flag puts the item's font back.
    static const TPropList list =
        TPublisher<P>(TCollectionItem::PublishedProperties())
            .Boolean("AllowAllUp", &P::AllowAllUp, &P::SetAllowAllUp, false)
            .Str("Caption", &P::Caption, &P::SetCaption)
            .Boolean("CtlXP", &P::CtlXP, &P::SetCtlXP, false)
            .Ordinal("Cursor", ZEVCursorTypeInfo(), &P::Cursor, &P::SetCursor, crArrow)
            .Str("Hint", &P::Hint, &P::SetHint)
            .Object("Glyph", &P::Glyph, &P::SetGlyph)
            .Boolean("Enabled", &P::Enabled, &P::SetEnabled, true)
            .Object("Layout", &P::Layout, &P::SetLayout)
            .Boolean("ParentFont", &P::ParentFont, &P::SetParentFont, true)
            .Object("Font", &P::Font, &P::SetFont)
            .Object("FontFX", &P::FontFX, &P::SetFontFX)
            .Integer("GroupIndex", &P::GroupIndex, &P::SetGroupIndex, 0)
            .Integer("Index", &P::Index, &P::SetIndex)
            .Stored(false)
            .Str("DisplayName", &P::DisplayName, &P::SetDisplayName)
            .Stored(false)
            .List();
    return list;
}

// The buttons come before their size, and the layout waits for the end of loading.
const TPropList& TZEVButtonPanel::PublishedProperties() const {
    using P = TZEVButtonPanel;
    // Buttons also has to precede ButtonStyle: SetButtonStyle hands the style to the items present
    // at that moment, so they must have been read by then. The chain starts from
    // TZEVCustomBevelPanel, not from the direct base TZEVCustomPanelFill, and FillObject is added
    // by name. The defaults 20, 20, ubsWin40 and true repeat the field initialisers in the class
    // and must change together with them. SetBorders resizes the panel whatever AutoSize says.
    static const TPropList list =
        TPublisher<P>(TZEVCustomBevelPanel::PublishedProperties())
            .Object("Buttons", &P::Buttons, &P::SetButtons)
            .Integer("ButtonHeight", &P::ButtonHeight, &P::SetButtonHeight, 20)
            .Integer("ButtonWidth", &P::ButtonWidth, &P::SetButtonWidth, 20)
            .Ordinal("ButtonStyle", ButtonStyleTypeInfo(), &P::ButtonStyle, &P::SetButtonStyle, ubsWin40)
            .Boolean("ButtonParentCtlXP", &P::ButtonParentCtlXP, &P::SetButtonParentCtlXP, true)
            .Object("FillObject", &P::FillObject, &P::SetFillObject)
            .Boolean("AutoSize", &P::AutoSize, &P::SetAutoSize, false)
            .Boolean("DockSite", &P::DockSite, &P::SetDockSite, false)
            .Boolean("UseDockManager", &P::UseDockManager, &P::SetUseDockManager, false)
            .Boolean("TabStop", &P::TabStop, &P::SetTabStop, false)
            .List();
    return list;
}
