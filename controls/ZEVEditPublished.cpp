// What the edit controls publish: the edit engine's settings, the caret, the custom
// buttons, the masked edit's value settings with its date layout and currency, and the bound label's placement.
#include "controls/ZEVCurrencySettings.h"
#include "controls/ZEVDateFormat.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVEditAutoComplete.h"
#include "controls/ZEVLabel.h"
#include "controls/ZEVMaskEdit.h"
#include "controls/base/ZEVPublished.h"

namespace {

// In all of these tables a name belongs to the value at its position, so a new enum value needs
// its name at the same place.
const TTypeInfo* CharCaseTypeInfo() { return EnumTypeInfo("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}); }
// Used for a set property: each name is one option that can be in Options, and the default 0 there
// is the empty set.
const TTypeInfo* EditOptionTypeInfo() { return EnumTypeInfo("TZEVEditOption", {"eoNarrowHeight", "eoSuppressDefaultMenu"}); }
// Counting from 0, ubsIntegrated is at position 9; it is the default given for CustomButtonsStyle
// and the value a new edit starts with.
const TTypeInfo* UserButtonStyleTypeInfo() {
    return EnumTypeInfo("TZEVUserButtonStyle",
                        {"ubsWin31", "ubsWin40", "ubsBold", "ubsBoldFlat", "ubsFlat", "ubsFlatUnColored", "ubsNavigator",
                         "ubsExplorer", "ubsExplorerColored", "ubsIntegrated", "ubsCombo", "ubsOffice",
                         "ubsOfficeTransp", "ubsWin40Ext"});
}
// Shared by both labeled edits through PublishBoundLabel.
const TTypeInfo* LabelPositionTypeInfo() {
    return EnumTypeInfo("TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"});
}
const TTypeInfo* DateFormatsTypeInfo() {
    return EnumTypeInfo("TZEVDateFormats", {"dfShortSystem", "dfLongSystem", "dfCustom"});
}
// This mode also decides whether the currency settings store their layouts and symbol, see the
// condition there.
const TTypeInfo* CurrencyModeTypeInfo() { return EnumTypeInfo("TZEVCurrencyMode", {"cmSystem", "cmUser"}); }
// Counting from 0, meMask is at position 8 and is the default given for MaskType, not the first
// name.
const TTypeInfo* MaskTypeTypeInfo() {
    return EnumTypeInfo("TZEVMaskType", {"meInteger", "meWord", "meFloat", "meFloatFixed", "meFloatNumber",
                                         "meCurrency", "meDate", "meTime", "meMask", "meNone"});
}

// The custom edit's settings, as the edit and the masked edit publish them.
template <typename T>
TPublisher<T> PublishCustomEdit(const TPropList& Base) {
    // Starts from the base class's properties and returns the publisher unfinished, so the caller
    // can add its own before closing it with List. The defaults repeat the initial values of the
    // edit's fields, such as 16 for the button width; change both together, or a value left out as
    // default would come back as another. CustomButtons has no setter because the edit owns that
    // list.
    TPublisher<T> p(Base);
    p.Object("AutoComplete", &T::AutoComplete, &T::SetAutoComplete)
        .Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize, false)
        .Object("CustomButtons", &T::CustomButtons)
        .Ordinal("CustomButtonsStyle", UserButtonStyleTypeInfo(), &T::CustomButtonsStyle, &T::SetCustomButtonStyle,
                 ubsIntegrated)
        .Integer("CustomButtonWidth", &T::CustomButtonWidth, &T::SetCustomButtonWidth, 16)
        .Boolean("CustomButtonParentCtlXP", &T::CustomButtonParentCtlXP, &T::SetCustomButtonXP, false);
    return p;
}

// The bound label's placement of the labeled edits.
template <typename T>
TPublisher<T> PublishBoundLabel(const TPropList& Base) {
    // Stored applies to the property named just before it, so it has to stay directly behind
    // EditLabel; further down it would switch off the storing of another property.
    TPublisher<T> p(Base);
    // The label is the edit's own part, not a component a description could name: it is
    // published for the settings code but not streamed as a reference.
    p.Object("EditLabel", &T::EditLabel)
        .Stored(false)
        .Ordinal("LabelPosition", LabelPositionTypeInfo(), &T::LabelPosition, &T::SetLabelPosition, lpAbove)
        .Integer("LabelSpacing", &T::LabelSpacing, &T::SetLabelSpacing, 3)
        .Boolean("LabelSync", &T::LabelSync, &T::SetLabelSync, false);
    return p;
}

}  // namespace

const TPropList& TZEVCaret::PublishedProperties() const {
    using P = TZEVCaret;
    // SetWord serves four properties and tells them apart by its first argument: 0 is Width, 1
    // Height, 2 ImageIndex and 3 ListIndex. The lambdas supply that number, as a published setter
    // takes only the value. BlinkRate, Width and Height are given no default, unlike the two
    // indexes.
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Integer("BlinkRate", &P::BlinkRate, &P::SetBlinkRate)
            .Integer("Width", &P::Width, [](P* c, Word v) { c->SetWord(0, v); })
            .Integer("Height", &P::Height, [](P* c, Word v) { c->SetWord(1, v); })
            .Object("ImageList", &P::ImageList, &P::SetImageList)
            .Integer("ImageIndex", &P::ImageIndex, [](P* c, Word v) { c->SetWord(2, v); }, 0)
            .Integer("ListIndex", &P::ListIndex, [](P* c, Word v) { c->SetWord(3, v); }, 0)
            .List();
    return list;
}

const TPropList& TZEVBaseEdit::PublishedProperties() const {
    using P = TZEVBaseEdit;
    // The common ground of the plain and the masked edit: both lists are built on this one, so a
    // property added here appears in both. HideSelection is the one Boolean here whose default is
    // true. Caret and Font3D have no setter, so they are reached only through the object the edit
    // returns.
    static const TPropList list =
        TPublisher<P>(TZEVCustomBevelPanel::PublishedProperties())
            .Str("Text", &P::Text, &P::SetText)
            .Integer("MaxLength", &P::MaxLength, &P::SetMaxLength, 0)
            .Boolean("HideSelection", &P::HideSelection, &P::SetHideSelection, true)
            .Boolean("ReadOnly", &P::ReadOnly, &P::SetReadOnly, false)
            .Boolean("AutoSelect", &P::AutoSelect, &P::SetAutoSelect, false)
            .Boolean("OEMConvert", &P::OEMConvert, &P::SetOEMConvert, false)
            .Boolean("FocusOnMouseAbove", &P::FocusOnMouseAbove, &P::SetFocusOnMouseAbove, false)
            .Ordinal("Alignment", ZEVAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment, taLeftJustify)
            .Ordinal("CharCase", CharCaseTypeInfo(), &P::CharCase, &P::SetCharCase, ecNormal)
            .Set("Options", EditOptionTypeInfo(), &P::Options, &P::SetOptions, 0)
            .Boolean("TabOnEnter", &P::TabOnEnter, &P::SetTabOnEnter, false)
            .Ordinal("HighlightBack", ZEVColorTypeInfo(), &P::HighlightBack, &P::SetHighlightBack, clHighlight)
            .Ordinal("HighlightText", ZEVColorTypeInfo(), &P::HighlightText, &P::SetHighlightText, clHighlightText)
            .Object("Caret", &P::Caret)
            .Object("Font3D", &P::Font3D)
            .Boolean("UseGlobalTimer", &P::UseGlobalTimer, &P::SetUseGlobalTimer, false)
            .List();
    return list;
}

const TPropList& TZEVEdit::PublishedProperties() const {
    using P = TZEVEdit;
    // The list is built on the first call and then shared by all instances. It continues from
    // TZEVBaseEdit because TZEVCustomEdit publishes nothing itself; its settings come in through
    // PublishCustomEdit.
    static const TPropList list =
        PublishCustomEdit<P>(TZEVBaseEdit::PublishedProperties())
            .Char("PasswordChar", &P::PasswordChar, &P::SetPasswordChar)  // always stored
            .List();
    return list;
}

const TPropList& TZEVLabeledEdit::PublishedProperties() const {
    // The whole list of the plain edit, PasswordChar included, with the four label properties
    // added behind it.
    static const TPropList list = PublishBoundLabel<TZEVLabeledEdit>(TZEVEdit::PublishedProperties()).List();
    return list;
}

const TPropList& TZEVMaskEdit::PublishedProperties() const {
    using P = TZEVMaskEdit;
    // Built beside TZEVEdit's list and not on top of it, so the masked edit has the custom button
    // settings but does not publish PasswordChar. Decimals defaults to 1 and NumberBase to 10, so
    // a 0 in Decimals differs from the default.
    static const TPropList list =
        PublishCustomEdit<P>(TZEVBaseEdit::PublishedProperties())
            .Char("BlankChar", &P::BlankChar, &P::SetBlankChar, '_')
            .Object("CurrencySettings", &P::CurrencySettings, &P::SetCurSet)
            .Object("DateSettings", &P::DateSettings, &P::SetDateFormat)
            .Integer("Decimals", &P::Decimals, &P::SetDecimals, 1)
            .Boolean("ForceMaskCheck", &P::ForceMaskCheck, &P::SetForceMaskCheck, false)
            .Str("Mask", &P::Mask, &P::SetMask)
            .Ordinal("MaskType", MaskTypeTypeInfo(), &P::MaskType, &P::SetMaskType, meMask)
            .Integer("NumberBase", &P::NumberBase, &P::SetNumberBase, 10)
            .Str("Suffix", &P::Suffix, &P::SetSuffix)
            .List();
    return list;
}

const TPropList& TZEVLabeledMaskEdit::PublishedProperties() const {
    // Adds the same four label properties to the masked edit's list; a change in PublishBoundLabel
    // reaches both labeled edits.
    static const TPropList list = PublishBoundLabel<TZEVLabeledMaskEdit>(TZEVMaskEdit::PublishedProperties()).List();
    return list;
}

const TPropList& TZEVDateFormat::PublishedProperties() const {
    using P = TZEVDateFormat;
    // The default of YearDelta is -1, so 0 is a setting of its own. FormatStr carries no storing
    // condition, unlike the strings of the currency settings.
    static const TPropList list = TPublisher<P>(TZEVObject::PublishedProperties())
                                      .Ordinal("Format", DateFormatsTypeInfo(), &P::Format, &P::SetFormat, dfShortSystem)
                                      .Str("FormatStr", &P::FormatStr, &P::SetFormatStr)
                                      .Integer("YearDelta", &P::YearDelta, &P::SetYearDelta, -1)
                                      .List();
    return list;
}

// The layouts and the symbol are the user's only when not taken from the system: the system's
// are read again where the form is opened.
const TPropList& TZEVCurrencySettings::PublishedProperties() const {
    using P = TZEVCurrencySettings;
    // The condition is asked with the object at hand, so one shared list serves objects in either
    // mode. It captures nothing, which matters because the static list outlives this call. With
    // cmSystem none of the three strings is stored; with cmUser all three may be.
    const auto user = [](P* c) { return c->SystemDefaults() == cmUser; };
    static const TPropList list =
        TPublisher<P>(TZEVObject::PublishedProperties())
            .Ordinal("SystemDefaults", CurrencyModeTypeInfo(), &P::SystemDefaults, &P::SetSystemDefaults, cmSystem)
            .Str("PositiveFormatStr", &P::PositiveFormatStr, &P::SetPositiveFormatStr)
            .Stored(user)
            .Str("NegativeFormatStr", &P::NegativeFormatStr, &P::SetNegativeFormatStr)
            .Stored(user)
            .Str("Symbol", &P::Symbol, &P::SetSymbol)
            .Stored(user)
            .List();
    return list;
}
