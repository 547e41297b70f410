// The controls' published properties: the listed names are there, and every value goes
// through the settings storage and a component stream and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "controls/ZEVAboutDlg.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVButtonPanel.h"
#include "controls/ZEVCheckBox.h"
#include "controls/ZEVCheckGroup.h"
#include "controls/ZEVCurrencySettings.h"
#include "controls/ZEVDateFormat.h"
#include "controls/ZEVDockButton.h"
#include "controls/ZEVEdit.h"
#include "controls/ZEVExtListBox.h"
#include "controls/ZEVFormDisplay.h"
#include "controls/ZEVGroupBox.h"
#include "controls/ZEVLabel.h"
#include "controls/ZEVListBox.h"
#include "controls/ZEVMMButton.h"
#include "controls/ZEVMaskEdit.h"
#include "controls/ZEVMouseFencer.h"
#include "controls/ZEVProgress.h"
#include "controls/ZEVRadioButton.h"
#include "controls/ZEVRadioGroup.h"
#include "controls/ZEVScrollBar.h"
#include "controls/ZEVScrollBox.h"
#include "controls/ZEVSimplePanel.h"
#include "controls/ZEVSpeedButton.h"
#include "controls/ZEVTrackBar.h"
#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVBevel.h"
#include "controls/base/ZEVDrawEdge.h"
#include "controls/base/ZEVEffects.h"
#include "controls/base/ZEVFillObjects.h"
#include "controls/base/ZEVFormFill.h"
#include "controls/base/ZEVFormStyler.h"
#include "controls/base/ZEVGlyphTextLayout.h"
#include "controls/base/ZEVIniCtrl.h"
#include "controls/base/ZEVTimer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Pens.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Actions.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using Published = ControlsTest;

// One class under test. The round trips call make twice, once for the object they change and once
// for the one they read into, so a factory has to answer a new object on each call.
struct Kind {
    const char* name;
    // Answers a raw pointer that the caller owns. The tests put it in a unique_ptr at once.
    // Components are made with a null owner, so no form frees them as well.
    std::function<TPersistent*()> make;
    // Names that must be published. Names left out are not reported, so this is a lower bound on
    // the class's properties. Its length also caps the number of changed values the round trips
    // demand: three for TZEVShadow, six for a list of six names or more.
    std::vector<const char*> listed;
};

// Builds the table afresh on each call, but makes no control: an object comes into being only when
// a test calls make. Four tests walk the whole table, so an entry added here is checked for its
// names, its declared defaults and its way through the settings storage, and, when it is a
// TComponent, through a component stream too.
std::vector<Kind> Kinds() {
    return {
        {"TZEVEdit", [] { return new TZEVEdit(nullptr); },
         {"About", "AutoComplete", "AutoSelect", "AutoSize", "Bevel", "Caret", "CharCase", "Alignment", "CustomButtons",
          "CustomButtonsStyle", "CustomButtonWidth", "CustomButtonParentCtlXP", "Flat", "FocusOnMouseAbove", "Font",
          "Font3D", "HideSelection", "HighlightBack", "HighlightText", "ImageIndex", "ImageList", "ListIndex",
          "MaxLength", "OEMConvert", "Options", "PasswordChar", "ReadOnly", "TabOnEnter", "Text", "Transparent",
          "ParentFont", "UseGlobalTimer", "Color", "Cursor", "TabStop", "CtlXP", "BackFX", "FaceController", "Ctl3D",
          "DragCursor", "DragMode", "Enabled", "Hint", "ParentColor", "ParentCtl3D", "ParentShowHint", "PopupMenu",
          "ShowHint", "TabOrder", "Tag", "Visible", "Anchors", "Constraints", "DragKind", "BiDiMode", "ParentBiDiMode"}},
        {"TZEVMaskEdit", [] { return new TZEVMaskEdit(nullptr); },
         {"About", "Alignment", "AutoSelect", "Bevel", "BlankChar", "Caret", "CharCase", "CurrencySettings",
          "CustomButtons", "CustomButtonsStyle", "CustomButtonWidth", "CustomButtonParentCtlXP", "DateSettings",
          "Decimals", "Flat", "FocusOnMouseAbove", "Font", "Font3D", "ForceMaskCheck", "ImageIndex", "ImageList",
          "ListIndex", "Mask", "MaskType", "MaxLength", "NumberBase", "OEMConvert", "Options", "ReadOnly", "Suffix",
          "TabOnEnter", "Text", "Transparent", "HideSelection", "HighlightBack", "HighlightText", "UseGlobalTimer",
          "Color", "Cursor", "TabStop", "CtlXP", "BackFX", "FaceController", "Ctl3D", "DragCursor", "DragMode",
          "Enabled", "Hint", "ParentColor", "ParentCtl3D", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "Tag",
          "Visible", "Anchors", "Constraints", "DragKind", "BiDiMode", "ParentBiDiMode"}},
        {"TZEVListBox", [] { return new TZEVListBox(nullptr); },
         {"AllowResize", "Color", "Cursor", "Delimiter", "DragCursor", "DragMode", "Enabled", "ExtendedSelect", "Font",
          "GridHorzColor", "GridLines", "GridVertColor", "HeaderHeight", "HeaderSections", "HeaderVisible",
          "HeaderHotTrack", "HeaderFlat", "Hint", "ItemHeight", "Items", "MultiSelect", "ParentShowHint",
          "SelectedColor", "ShowHint", "Sorted", "TabStop", "VirtualWidth", "IniLink", "Section", "IniKey",
          "AlternateColors", "AltLineColor", "AltFontColor", "BeveledFocus", "BevelFocusShadowColor",
          "BevelFocusLightColor", "VirtualAutoWidth", "ItemAutoHeight", "SelectedFontColor", "Bevel", "CtlXP",
          "Transparent", "Align", "Anchors", "Constraints", "BiDiMode", "ParentBiDiMode", "TabOrder", "Visible",
          "DragKind", "AutoScroll", "HeaderFont", "PopupMenu", "Style", "IniUse", "ColumnOptions", "GridHorzStyle",
          "GridVertStyle", "SelectedFontStyle", "About"}},
        {"TZEVExtListBox", [] { return new TZEVExtListBox(nullptr); },
         {"About", "Font3D", "Transparent", "CtlXP", "HideSelection", "Margin", "HorzGridColor", "HorzGridStyle",
          "HorzGridLine", "VerticalScrollBar", "Flat", "SelectedColor", "DisabledColor", "SelectedFontColor",
          "SelectedFontStyle", "HideFocus", "BeveledFocus", "BevelFocusShadowColor", "BevelFocusLightColor",
          "MeasureItemEvent", "AutoComplete", "VirtualMode", "Columns", "Items", "ItemAutoHeight", "EditOptions",
          "LargeTextOptions", "MultiLine", "Align", "BorderStyle", "Color", "Ctl3D", "Enabled", "ExtendedSelect",
          "Font", "IntegralHeight", "ItemHeight", "MultiSelect", "Sorted", "TabStop", "ParentShowHint",
          "PopupMenu", "ShowHint", "TabOrder", "Visible", "Anchors", "Constraints", "BiDiMode"}},
        {"TZEVTrackBar", [] { return new TZEVTrackBar(nullptr); },
         {"MaxValue", "MinValue", "Position", "LineSize", "PageSize", "TickGap", "ThumbColor", "TrackColor",
          "TickColor", "Orientation", "TickStyle", "TickMarks", "FocusStyle", "TrackBorderStyle", "CtlXP",
          "Transparent", "Enabled", "Visible", "TrackBorder", "TrackWidth", "TickLength", "Margin", "FocusColor",
          "TrackTransparent", "UseFocusColor", "UseGlobalTimer", "ThumbStyle", "Thumb", "TrackFillObject", "About",
          "Align", "Anchors", "Color", "Constraints", "Font", "ImageList", "ImageIndex", "ListIndex", "ParentColor",
          "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop"}},
        {"TZEVLabel", [] { return new TZEVLabel(nullptr); },
         {"About", "Align", "Alignment", "AutoSize", "Bevel", "Caption", "Color", "Font", "FontFX", "MultiLine",
          "Options", "ShowAccelChar", "Transparent", "Twinkle", "TwinkleVisible", "TwinkleInVisible", "TwinkleColor",
          "Enabled", "FocusControl", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible",
          "Anchors", "BiDiMode", "Constraints", "ParentBiDiMode"}},
        {"TZEVSimpleLabel", [] { return new TZEVSimpleLabel(nullptr); },
         {"About", "Action", "Align", "FontSmoothing", "Caption", "Font", "Font3D", "Jump", "ActiveColor",
          "InActiveColor", "JumpUnderline", "JumpMode", "Options", "Alignment", "AutoSize", "Color", "Enabled",
          "FocusControl", "MultiLine", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowAccelChar",
          "ShowHint", "Transparent", "Twinkle", "TwinkleColor", "TwinkleVisible", "TwinkleInVisible", "UseGlobalTimer",
          "Visible", "Anchors", "BiDiMode", "Constraints", "ParentBiDiMode"}},
        {"TZEVBoundLabel", [] { return new TZEVBoundLabel(nullptr); },
         {"Alignment", "Caption", "FocusControl", "Width", "Height", "Left", "Top", "Anchors", "Constraints"}},
        {"TZEVLabeledEdit", [] { return new TZEVLabeledEdit(nullptr); },
         {"EditLabel", "LabelPosition", "LabelSpacing", "LabelSync"}},
        {"TZEVLabeledMaskEdit", [] { return new TZEVLabeledMaskEdit(nullptr); },
         {"EditLabel", "LabelPosition", "LabelSpacing", "LabelSync"}},
        {"TZEVDateFormat", [] { return new TZEVDateFormat(); }, {"Format", "FormatStr", "YearDelta"}},
        {"TZEVCurrencySettings", [] { return new TZEVCurrencySettings(); },
         {"SystemDefaults", "PositiveFormatStr", "NegativeFormatStr", "Symbol"}},
        {"TZEVCheckBox", [] { return new TZEVCheckBox(nullptr); },
         {"Alignment", "AllowGrayed", "AutoSize", "Checked", "State", "Color", "Flat", "FocusColor", "FocusStyle",
          "GlyphTransparent", "GlyphTransparentColor", "GlyphFlat", "GlyphNumber", "GlyphSize", "ImageList",
          "ImageIndex", "ListIndex", "MultiLine", "ReadOnly", "TabStop", "Transparent", "UseBitmap",
          "UseFocusColor", "DownGlyph", "CtlXP", "Font3D", "About", "Anchors", "BiDiMode", "Constraints", "PopupMenu",
          "Caption", "Ctl3D", "Cursor", "DragCursor", "DragKind", "DragMode",
          "Enabled", "Font", "Height", "Hint", "Left", "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
          "ParentShowHint", "ShowHint", "TabOrder", "Tag", "Top", "Visible", "Width"}},
        {"TZEVRadioButton", [] { return new TZEVRadioButton(nullptr); },
         {"Checked", "GlyphTransparent", "GlyphSize", "MultiLine", "TabStop", "Caption", "FocusStyle", "Font3D",
          "Alignment", "AutoSize", "Color", "Flat", "FocusColor", "GlyphTransparentColor", "GlyphFlat", "ImageList",
          "ImageIndex", "ListIndex", "ReadOnly", "Transparent", "UseBitmap", "UseFocusColor", "DownGlyph", "CtlXP"}},
        {"TZEVButton", [] { return new TZEVButton(nullptr); },
         {"About", "CtlXP", "ButtonLayout", "ButtonStyle", "FontFX", "Glyph", "HideHint", "UseCaption", "ImageList",
          "ImageIndex", "ListIndex", "MultiLine", "NumGlyphs", "RepeatedClick", "RepeatingInterval", "RepeatingDelay",
          "UseGlobalTimer", "Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint",
          "ShowHint", "TabOrder", "TabStop", "Visible", "DropDownMenu", "DropDownIndent", "DropDownRight", "Cancel",
          "Default", "ModalResult"}},
        {"TZEVDockButton", [] { return new TZEVDockButton(nullptr); },
         {"About", "CtlXP", "ButtonLayout", "ButtonStyle", "FontFX", "Glyph", "HideHint", "UseCaption", "ImageList",
          "ImageIndex", "ListIndex", "MultiLine", "NumGlyphs", "RepeatedClick", "RepeatingInterval", "RepeatingDelay",
          "UseGlobalTimer", "Cancel", "Caption", "Color", "Default", "Enabled", "Font", "ModalResult", "ParentColor",
          "ParentFont", "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible", "Control", "Docked",
          "Position", "Margin", "AdjustDockedSize", "ReflectOwnChanges", "GlyphKind"}},
        {"TZEVSpeedButton", [] { return new TZEVSpeedButton(nullptr); },
         {"AllowAllUp", "ButtonLayout", "ButtonStyle", "CtlXP", "DropDownCombo", "DropDownComboWidth", "DropDownMenu",
          "DropDownIndent", "DropDownRight", "EnterColor", "EnterColorChange", "FontFX", "Glyph", "GroupIndex",
          "HideHint", "ImageList", "ImageIndex", "ListIndex", "MultiLine", "NumGlyphs", "Pressed", "RepeatedClick",
          "RepeatingInterval", "RepeatingDelay", "UseCaption", "UseGlobalTimer", "Caption", "Color", "Enabled",
          "Font", "Visible", "About", "Align", "Anchors", "BiDiMode", "Constraints", "DragKind", "ParentBiDiMode",
          "ParentFont", "ParentShowHint", "ShowHint"}},
        {"TZEVProgress", [] { return new TZEVProgress(nullptr); },
         {"Position", "Step", "UserValue", "About", "Align", "Alignment", "Anchors", "BarColor", "Bar3D", "Bevel",
          "BiDiMode", "Caption", "Color", "Constraints", "CtlXP", "Delta", "Direction", "DragCursor", "DragKind",
          "DragMode", "Enabled", "Font", "Font3D", "MaxValue", "MinValue", "OptionsText", "ParentBiDiMode",
          "ParentColor", "ParentFont", "ParentShowHint", "ShowHint", "SmallBar", "Style", "UseFontColor",
          "Visible"}},
        {"TZEVGroupBox", [] { return new TZEVGroupBox(nullptr); },
         {"Alignment", "Caption", "CaptionFont", "CaptionFont3D", "CaptionOffset", "CaptionParentFont", "ShowAccelChar",
          "CtlXP", "CtlXPCaptionColor", "Bevel", "Transparent", "BackFX", "ImageList", "ImageIndex", "ListIndex",
          "About", "Align", "Anchors", "Color", "Constraints", "Ctl3D", "Enabled", "Font", "ParentColor", "ParentCtl3D",
          "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "DockSite",
          "UseDockManager", "DragCursor", "DragKind", "DragMode"}},
        {"TZEVRadioGroup", [] { return new TZEVRadioGroup(nullptr); },
         {"Caption", "Alignment", "CaptionFont", "Items", "ItemIndex", "Columns", "ItemHeight", "ItemOffset",
          "MultiLine", "BtnAlignment", "GlyphSize", "GlyphTransparent", "FocusStyle", "FocusColor", "ReadOnly",
          "Bevel", "Color", "Enabled", "Font", "TabStop", "Visible", "FlatGlyphs", "UseFocusColor", "Font3D",
          "GlyphImageList", "GlyphImageIndex", "GlyphListIndex", "GlyphFlat", "GlyphTransparentColor",
          "HelpContextBtn", "UseBitmap", "About", "Align", "Anchors", "AutoSize", "BiDiMode", "CaptionFont3D",
          "CaptionOffset", "CaptionParentFont", "Constraints", "DragCursor", "DragKind", "DragMode", "ImageList",
          "ImageIndex", "ListIndex", "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
          "ShowAccelChar", "ShowHint", "TabOrder", "Transparent"}},
        {"TZEVFormDisplay", [] { return new TZEVFormDisplay(nullptr); },
         {"FormName", "Position", "HookWindowProc", "SaveResources", "UseResForms", "AssignColor", "Bevel", "Color",
          "TabStop"}},
        {"TZEVScrollBar", [] { return new TZEVScrollBar(nullptr); },
         {"Kind", "Min", "Max", "Position", "SmallChange", "LargeChange", "ButtonWidth", "ThumbLength", "ThumbMode",
          "BarWidth", "ThumbFlat", "ThumbColor", "ThumbBevel", "ThumbCursor", "Back", "BackStyle", "AllowMousePos",
          "UseGlobalTimer", "HideFocus", "About", "Align", "Anchors", "Bevel", "BiDiMode", "Color", "Constraints",
          "Ctl3D", "CtlXP", "Cursor", "DragCursor", "DragKind", "DragMode", "Enabled", "Flat", "HelpContext", "Hint",
          "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder",
          "TabStop", "Transparent", "Visible"}},
        {"TZEVCheckGroup", [] { return new TZEVCheckGroup(nullptr); },
         {"BtnAlignment", "Columns", "FlatGlyphs", "FocusStyle", "FocusColor", "UseFocusColor", "Font3D",
          "GlyphImageList", "GlyphImageIndex", "GlyphListIndex", "GlyphFlat", "GlyphSize", "GlyphTransparent",
          "GlyphTransparentColor", "GlyphNumber", "HelpContextBtn", "Items", "ItemHeight", "ItemOffset", "MultiLine",
          "ReadOnly", "TabStop", "UseBitmap", "About", "Align", "Alignment", "Anchors", "AutoSize", "Bevel",
          "BiDiMode", "Caption", "CaptionFont", "CaptionFont3D", "CaptionOffset", "CaptionParentFont", "Color",
          "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "Font", "ImageList", "ImageIndex",
          "ListIndex", "ParentBiDiMode", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "ShowAccelChar",
          "ShowHint", "TabOrder", "Transparent", "Visible", "CtlXP", "CtlXPCaptionColor", "BackFX"}},
        {"TZEVButtonPanel", [] { return new TZEVButtonPanel(nullptr); },
         {"Buttons", "ButtonHeight", "ButtonWidth", "ButtonStyle", "ButtonParentCtlXP", "CtlXP", "About", "Align",
          "Anchors", "AutoSize", "Bevel", "BiDiMode", "Color", "Constraints", "DockSite", "DragCursor", "DragKind",
          "DragMode", "Enabled", "FillObject", "Flat", "ImageIndex", "ImageList", "ListIndex", "ParentBiDiMode",
          "ParentColor", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Transparent",
          "UseDockManager", "Visible"}},
        {"TZEVSimplePanel", [] { return new TZEVSimplePanel(nullptr); },
         {"Bevel", "Locked", "NoHandleUpdate", "AllowMoving", "AllowSizing", "ControlLocked", "SizeGrip", "CtlXP",
          "Transparent", "About", "Align", "Anchors", "Color", "Constraints", "Ctl3D", "Enabled", "Font", "ParentColor",
          "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible",
          "DockSite", "UseDockManager", "DragCursor", "DragKind", "DragMode"}},
        {"TZEVCustomScrollBox", [] { return new TZEVCustomScrollBox(nullptr); },
         {"About", "BorderStyle", "Ctl3D", "ParentCtl3D", "FullRepaint", "SaveResources", "Align", "Color",
          "Enabled", "Font", "Visible"}},
        {"TZEVCustomMMButton", [] { return new TZEVCustomMMButton(nullptr); },
         {"AllowAllUp", "AllowMouseOver", "AllowTransparency", "ButtonFaceStyle", "ButtonFaceImageList",
          "ButtonLayout", "CaptionDown", "DropDownMenu", "DropDownIndent", "DropDownRight", "EnterColor",
          "EnterColorChange", "Font", "FontFX", "ForceTransparent", "Glyph", "GroupIndex", "ImageList", "ImageIndex",
          "ListIndex", "MultiLine", "NumGlyphs", "Pressed", "QuickDraw", "RepeatedClick", "RepeatingDelay",
          "RepeatingInterval", "Transparent", "UseCaption"}},
        {"TZEVDrawEdge", [] { return new TZEVDrawEdge(nullptr); },
         {"About", "Align", "Anchors", "Constraints", "DiagonalStyle", "EdgeStyle", "Enabled", "Filled",
          "FrameSides", "ParentShowHint", "ShowHint", "Soft", "StandardStyle", "Style", "Visible"}},
        {"TZEVMouseFencer", [] { return new TZEVMouseFencer(nullptr); }, {"About", "AutoActive", "Control", "Style"}},
        {"TZEVBack", [] { return new TZEVBack(nullptr); },
         {"About", "DefaultFill", "Enabled", "ImageList", "ImageIndex", "ListIndex", "PaintMode"}},
        {"TZEVFormStyler", [] { return new TZEVFormStyler(nullptr); },
         {"About", "Alignment", "Colors", "Enabled", "Font", "Font3D", "PaintMode", "Options"}},
        {"TZEVAboutDlg", [] { return new TZEVAboutDlg(nullptr); },
         {"CaptionTitle", "CustomButton", "Effect", "Hints", "CtlXP", "ShowHints", "CaptionFill", "Colors", "Position",
          "RelatePos", "Appname", "Copyright", "Jump", "EMail", "Description", "UseDefault", "IconStyle",
          "AppNameSize", "Style", "Version", "UseResInfo", "UseResVersionInfoStyle", "About", "ImageList",
          "ImageIndex", "ListIndex"}},
        {"TZEVBevel", [] { return new TZEVBevel(); },
         {"StyleInner", "StyleOuter", "WidthInner", "WidthOuter", "BorderColor", "BorderSides", "BorderWidth",
          "BorderInnerWidth", "EdgeStyle", "LightColor", "Mode", "ShadowColor", "StandardStyle"}},
        {"TZEV3DCaption", [] { return new TZEV3DCaption(); },
         {"Style", "LightColor", "ShadowColor", "LightDepth", "ShadowDepth", "Orientation", "DisabledStyle",
          "Tracing"}},
        {"TZEVFxCaption", [] { return new TZEVFxCaption(); },
         {"Style", "LightColor", "ShadowColor", "LightDepth", "ShadowDepth", "Orientation", "DisabledStyle",
          "Tracing", "Angle", "PosX", "PosY"}},
        {"TZEVGlyphTextLayout", [] { return new TZEVGlyphTextLayout(); },
         {"Alignment", "AlignText2Glyph", "OffsetX", "OffsetY", "Spacing"}},
        {"TZEVButtonLayout", [] { return new TZEVButtonLayout(); },
         {"Alignment", "AlignText2Glyph", "OffsetX", "OffsetY", "Spacing", "Arrow", "ArrowColor", "ArrowIndent",
          "ArrowPosition", "ArrowSize"}},
        {"TZEVGradient", [] { return new TZEVGradient(); },
         {"Color", "EndColor", "ColorCount", "Style", "PaletteRealize", "TwoColors"}},
        {"TZEVShadow", [] { return new TZEVShadow(); }, {"Color", "Depth", "Style"}},
        {"TZEVFillObject", [] { return new TZEVFillObject(); },
         {"Style", "Bitmap", "Gradient", "TileMode", "Brush", "Alignment", "OffsetX", "OffsetY", "Options"}},
    };
}

// Properties whose values depend on a parent or move the control: left as they are.
// The name is the component's identity, not a setting.
const std::set<std::string> Placement = {"Name", "Left", "Top", "Width", "Height", "Align", "TabOrder"};

// The settings object a property holds and its owner streams with itself (not a collection
// nor a component, which are stored by reference or as items); null for any other value.
TPersistent* NestedSettings(TObject* Object, const TPropInfo& p) {
    if (p.Kind() != tkClass) return nullptr;
    TObject* value = GetObjectProp(Object, &p);
    // These two have to be sorted out before the last cast, because TCollection and TComponent
    // both derive from TPersistent and would pass it. A null value fails both casts, falls through
    // and comes out as null from the cast below, so an empty object property needs no test of its
    // own.
    if (dynamic_cast<TCollection*>(value) != nullptr || dynamic_cast<TComponent*>(value) != nullptr) return nullptr;
    return dynamic_cast<TPersistent*>(value);
}

// Gives every writable value of Object another value of its type, with Nested those of the
// settings objects it holds too; answers how many changed.
int ChangeEveryValue(TObject* Object, bool Nested = false) {
    int changed = 0;
    for (const TPropInfo& p : GetPropList(Object)) {
        // Goes into the inner object before the write test below, because a property that only
        // hands out its settings object may have no setter while the values inside it can be
        // written. The walk goes as deep as settings objects hold further ones.
        if (Nested)
            if (TPersistent* settings = NestedSettings(Object, p)) changed += ChangeEveryValue(settings, true);
        // Read-only properties have no setter to call. The placement names are skipped here and
        // again in ExpectSameValues, so a placement value left alone here is not compared there
        // either.
        if (!p.HasWrite() || Placement.count(p.Name) != 0) continue;
        switch (p.Kind()) {
        case tkInteger: case tkChar: case tkEnumeration: case tkSet: {
            const Int64 v = GetOrdProp(Object, &p);
            // Three is added to integers, so 0 becomes 3 and -1 becomes 2. The three kinds below
            // replace this result, because a number three higher need not be a valid ordinal for
            // them.
            Int64 next = v + 3;
            // Takes the next name and wraps round at the end: with three names, 0 goes to 1 and 2
            // goes back to 0, so the ordinal stays in range. The type must list at least one name,
            // or the remainder divides by zero; a type with a single name gets its own value back
            // and is not counted.
            if (p.Kind() == tkEnumeration) next = (v + 1) % static_cast<Int64>(p.PropType->Names.size());
            // Flips the lowest bit, which puts the first member in or takes it out and leaves the
            // others: an empty set, 0, becomes 1, and 5 becomes 4.
            if (p.Kind() == tkSet) next = v ^ 1;
            // Any character but x becomes x, and x becomes y, so the new value differs from the
            // old one in every case.
            if (p.Kind() == tkChar) next = v == 'x' ? 'y' : 'x';
            SetOrdProp(Object, &p, next);
            // Reads the property again instead of comparing next with v, since a setter may limit
            // the value or refuse it. Such a property adds nothing to the count, and the callers
            // ask for a minimum, not for all properties.
            changed += GetOrdProp(Object, &p) != v;
            break;
        }
        case tkString: case tkLString: {
            const String v = GetStrProp(Object, &p);
            // A digit at the end makes the string differ even when it was empty: abc becomes abc7,
            // and no text becomes 7. A setter may still bring the text into a form of its own, so
            // this too is read again.
            SetStrProp(Object, &p, v + "7");
            changed += GetStrProp(Object, &p) != v;
            break;
        }
        // Floats, objects, events and other kinds keep their value. ExpectSameValues still
        // compares the floats, at whatever value the object started with.
        default:
            break;
        }
    }
    return changed;
}

// The values Expected stores are Actual's too (the placement aside: a live control's
// size may follow its settings, as a speed button widens for its drop-down part).
void ExpectSameValues(TObject* Expected, TObject* Actual, bool Nested = false) {
    // One TPropInfo, taken from Expected, is used on both objects, so Actual has to be of a class
    // with the same accessors. The round trips make both from one factory, and the inner objects
    // come from the same property of each.
    for (const TPropInfo& p : GetPropList(Expected)) {
        if (Nested)
            if (TPersistent* settings = NestedSettings(Expected, p); settings != nullptr && IsStoredProp(Expected, &p)) {
                SCOPED_TRACE(p.Name);
                TPersistent* read = NestedSettings(Actual, p);
                // ADD_FAILURE records the failure and goes on, so the other properties are still
                // compared; the else keeps the null from being walked.
                if (read == nullptr) ADD_FAILURE() << p.Name << " is not there after reading";
                else ExpectSameValues(settings, read, true);
            }
        // Whether a value is stored is asked of Expected, the object that was written. A value it
        // does not store was not written, so a difference in Actual is right and must not be
        // reported.
        if (!p.HasWrite() || !IsStoredProp(Expected, &p) || Placement.count(p.Name) != 0) continue;
        switch (p.Kind()) {
        case tkInteger: case tkChar: case tkEnumeration: case tkSet:
            EXPECT_EQ(GetOrdProp(Actual, &p), GetOrdProp(Expected, &p)) << p.Name;
            break;
        case tkString: case tkLString:
            EXPECT_EQ(GetStrProp(Actual, &p), GetStrProp(Expected, &p)) << p.Name;
            break;
        case tkFloat:
            EXPECT_EQ(GetFloatProp(Actual, &p), GetFloatProp(Expected, &p)) << p.Name;
            break;
        // Kinds with no comparison here pass in silence. Class properties land here too: settings
        // objects have been handled above when Nested is set, while collections and component
        // references are left to the tests that check them by hand.
        default:
            break;
        }
    }
}

}  // namespace

// Looks each listed name up on a live object. EXPECT_NE does not stop the loop, so one run reports
// the whole set of missing names, each as class and property.
TEST_F(Published, EveryListedPropertyIsPublished) {
    for (const Kind& k : Kinds()) {
        std::unique_ptr<TPersistent> o(k.make());
        for (const char* name : k.listed) EXPECT_NE(GetPropInfo(o.get(), name), nullptr) << k.name << "." << name;
    }
}

// The background effects are off in this system: their values are published, so that a form
// holding them reads, and stay neutral whatever is read.
TEST_F(Published, TheBackgroundEffectsPublishTheirValuesAndKeepThemOff) {
    // A table of its own, outside Kinds(), so these classes do not go through the round trips.
    // Those count values that read back changed, while GrayScale and Brightness, as checked below,
    // are to read back neutral after a set.
    const Kind effects[] = {
        {"TZEVBitmapEffectObject", [] { return new TZEVBitmapEffectObject(); },
         {"AlphaBlend", "FlipVertical", "FlipHorizontal", "GrayScale", "Invert", "Buffered", "Brightness"}},
        {"TZEVAlphaObject", [] { return new TZEVAlphaObject(); },
         {"FillObject", "Strength", "ImageList", "ImageIndex", "ListIndex"}},
    };
    for (const Kind& k : effects) {
        std::unique_ptr<TPersistent> o(k.make());
        for (const char* name : k.listed) EXPECT_NE(GetPropInfo(o.get(), name), nullptr) << k.name << "." << name;
    }
    TZEVBitmapEffectObject fx;
    // Sets the values by property name, the way a form reader does, so the published setter is
    // what is tested. It has to take the value without an error and drop it.
    SetOrdProp(&fx, "GrayScale", 1);
    SetOrdProp(&fx, "Brightness", 40);
    EXPECT_FALSE(fx.GrayScale());
    EXPECT_EQ(fx.Brightness(), 0);
}

// Two fresh objects, one changed, saved and loaded into the other. Nested is left off in both
// calls, so only the object's own values are changed and compared; the values inside its settings
// objects are the business of the component stream test further down.
TEST_F(Published, EveryValueComesBackFromTheSettingsStorage) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<TPersistent> original(k.make()), copy(k.make());
        // Guards against a hollow pass: if nothing could be changed, two fresh objects would
        // compare equal with no value having travelled. At least six values must change, or as
        // many as the class lists if fewer: TZEVDateFormat lists three, so three.
        EXPECT_GE(ChangeEveryValue(original.get()), std::min<int>(6, static_cast<int>(k.listed.size())));
        TMemIniFile ini("");
        ZEVSaveObjectProperties(&ini, "Control", original.get());
        ZEVLoadObjectProperties(&ini, "Control", copy.get());
        ExpectSameValues(original.get(), copy.get());
    }
}

TEST_F(Published, AnEditStreamsItsValuesAndItsBorderAndCaret) {
    TZEVEdit edit(nullptr), copy(nullptr);
    edit.Bevel()->SetMode(bmWindows);
    edit.Caret()->SetBlinkRate(530);
    edit.SetPasswordChar('*');
    edit.SetMaxLength(6);
    edit.SetCustomButtonXP(true);
    edit.SetText("abc");
    // Starts the copy from a mode other than the one written, so bmWindows after the reading can
    // only have come from the stream and not from the control's starting value.
    copy.Bevel()->SetMode(bmStandard);
    TMemoryStream stream;
    stream.WriteComponent(&edit);
    // Writing leaves the position at the end of the data. Without going back to 0 the reader would
    // start there and find nothing; each stream test needs the same step.
    stream.SetPosition(0);
    stream.ReadComponent(&copy);
    EXPECT_EQ(copy.Bevel()->Mode(), bmWindows);
    EXPECT_EQ(copy.Caret()->BlinkRate(), 530);
    EXPECT_EQ(copy.PasswordChar(), '*');
    EXPECT_EQ(copy.MaxLength(), 6);
    EXPECT_TRUE(copy.CustomButtonParentCtlXP());
    EXPECT_EQ(copy.Text(), "abc");
}

// Goes deeper than the settings storage test: with Nested set, the values inside borders, fonts
// and other settings objects are changed and compared as well.
TEST_F(Published, EveryValueComesBackFromAComponentStream) {
    for (const Kind& k : Kinds()) {
        std::unique_ptr<TPersistent> original(k.make()), copy(k.make());
        auto* component = dynamic_cast<TComponent*>(original.get());
        // WriteComponent takes a TComponent, so settings classes that are not components are
        // passed over here. Their values are reached only inside the controls that hold such an
        // object.
        if (component == nullptr) continue;
        SCOPED_TRACE(k.name);
        EXPECT_GE(ChangeEveryValue(original.get(), true), std::min<int>(6, static_cast<int>(k.listed.size())));
        TMemoryStream stream;
        stream.WriteComponent(component);
        stream.SetPosition(0);
        stream.ReadComponent(dynamic_cast<TComponent*>(copy.get()));
        ExpectSameValues(original.get(), copy.get(), true);
    }
}

// A value equal to its declared default is not stored, so a fresh control must start at
// every default: else a value set back to the default would be lost on reading.
// The same holds for the settings objects a control owns: a control that starts one of them
// elsewhere must not declare that value's default.
void ExpectEveryDeclaredDefault(TObject* Fresh, const String& Path) {
    // Walks the declared defaults of the object and, through the recursion, of the settings
    // objects it holds. No value is set here: only what the constructors left is read.
    for (const TPropInfo& p : GetPropList(Fresh)) {
        // NoDefault marks a property that declares no default, and GetOrd is empty for one that
        // has no ordinal value to read. Either is left out of the comparison.
        if (p.Default != NoDefault && p.GetOrd) {
            EXPECT_EQ(GetOrdProp(Fresh, &p), p.Default) << Path << p.Name;
        }
        // The path grows by one name at each level, so a failure is printed as
        // TZEVLabel.FontFX.Angle and not just as Angle.
        if (TPersistent* settings = NestedSettings(Fresh, p)) ExpectEveryDeclaredDefault(settings, Path + p.Name + ".");
    }
}

// Goes over the settings classes in the table too, so they are checked both alone and as a control
// starts them. The two may disagree when a control's constructor changes a value of an object it
// owns.
TEST_F(Published, AFreshControlStartsAtEveryDeclaredDefault) {
    for (const Kind& k : Kinds()) {
        std::unique_ptr<TPersistent> fresh(k.make());
        ExpectEveryDeclaredDefault(fresh.get(), String(k.name) + ".");
    }
}

// A control's own font and size limits travel with it as nested values.
TEST_F(Published, AControlStreamsItsFontAndSizeLimits) {
    TZEVSimplePanel panel(nullptr), copy(nullptr);
    // Turned off so that the font is the panel's own; the copy must read the flag back as well,
    // which is checked before the font itself.
    panel.SetParentFont(false);
    panel.Font()->SetName("Arial");
    // A negative height is, on Windows, the character height without the internal leading, where a
    // positive one is the cell height. The sign therefore has to survive the stream along with the
    // number.
    panel.Font()->SetHeight(-15);
    panel.Font()->SetColor(0x00FF00);
    panel.Font()->SetStyle(TFontStyles{fsBold, fsItalic});
    panel.Font()->SetCharset(204);
    panel.Font()->SetPitch(fpVariable);
    panel.Constraints()->SetMaxWidth(500);
    panel.Constraints()->SetMaxHeight(400);
    panel.Constraints()->SetMinWidth(50);
    panel.Constraints()->SetMinHeight(40);
    TMemoryStream stream;
    stream.WriteComponent(&panel);
    stream.SetPosition(0);
    stream.ReadComponent(&copy);
    EXPECT_FALSE(copy.ParentFont());
    EXPECT_EQ(copy.Font()->Name(), "Arial");
    EXPECT_EQ(copy.Font()->Height(), -15);
    EXPECT_EQ(copy.Font()->Color(), 0x00FF00u);
    EXPECT_EQ(copy.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(copy.Font()->Charset(), 204);
    EXPECT_EQ(copy.Font()->Pitch(), fpVariable);
    EXPECT_EQ(copy.Constraints()->MaxWidth(), 500);
    EXPECT_EQ(copy.Constraints()->MaxHeight(), 400);
    EXPECT_EQ(copy.Constraints()->MinWidth(), 50);
    EXPECT_EQ(copy.Constraints()->MinHeight(), 40);
}

// A panel's fill keeps its picture and its gradient's colour list, besides its plain values.
TEST_F(Published, APanelStreamsItsFillPictureAndGradientColours) {
    TZEVButtonPanel panel(nullptr), copy(nullptr);
    TZEVFillObject* fill = panel.FillObject();
    fill->SetStyle(sfBitmap);
    fill->SetTileMode(tmNone);
    fill->SetAlignment(agBottomRight);
    fill->SetOffsetX(5);
    // Width and height differ, so swapped sizes fail the checks, and the marked pixel at column 2,
    // row 1 would land elsewhere if rows and columns were exchanged.
    fill->Bitmap()->SetSize(4, 3);
    fill->Bitmap()->Canvas()->SetPixels(2, 1, static_cast<TColor>(0x0000FF));
    fill->Gradient()->SetTwoColors(false);
    // clHighlight stands for a system colour and is no plain RGB value. The lists compare equal
    // only if it comes back as that same constant, not as the colour it has on the machine at
    // hand.
    fill->Gradient()->SetColors({static_cast<TColor>(0x0000FF), static_cast<TColor>(0x00FF00), clHighlight});
    TMemoryStream stream;
    stream.WriteComponent(&panel);
    stream.SetPosition(0);
    stream.ReadComponent(&copy);
    const TZEVFillObject* read = copy.FillObject();
    EXPECT_EQ(read->Style(), sfBitmap);
    EXPECT_EQ(read->TileMode(), tmNone);
    EXPECT_EQ(read->Alignment(), agBottomRight);
    EXPECT_EQ(read->OffsetX(), 5);
    // ASSERT stops the test here if the picture has another size, because the pixel read below
    // needs one that reaches to column 2, row 1.
    ASSERT_EQ(read->Bitmap()->Width(), 4);
    ASSERT_EQ(read->Bitmap()->Height(), 3);
    EXPECT_EQ(read->Bitmap()->Canvas()->Pixels(2, 1), static_cast<TColor>(0x0000FF));
    EXPECT_FALSE(read->Gradient()->TwoColors());
    EXPECT_EQ(read->Gradient()->Colors(), fill->Gradient()->Colors());
}

// The panel's buttons are stored as items with their own settings and font, and are made
// again, speed buttons and all, when the panel is read.
TEST_F(Published, AButtonPanelStreamsItsButtons) {
    TForm* form = ShownForm();
    auto* panel = Place<TZEVButtonPanel>(form, 0, 0, 300, 60);
    panel->SetButtonWidth(90);
    panel->SetButtonHeight(40);
    for (int i = 0; i < 2; ++i) panel->AddButton();
    // The second button, not the first, carries the settings, so reading them back also shows that
    // the items kept their order.
    TZEVSpecialButton* second = panel->Buttons()->GetItem(1);
    panel->Buttons()->GetItem(0)->SetCaption("Настройки");
    second->SetCaption("Архив");
    second->SetHint("Открыть архив");
    second->SetEnabled(false);
    second->SetCursor(crHandPoint);
    second->SetGroupIndex(2);
    second->SetAllowAllUp(true);
    second->SetParentFont(false);
    second->Font()->SetName("Arial");
    second->Font()->SetStyle(TFontStyles{fsBold});

    auto* copy = Place<TZEVButtonPanel>(form, 0, 100, 300, 60);
    TMemoryStream stream;
    stream.WriteComponent(panel);
    stream.SetPosition(0);
    // The copy has been given no buttons, so reading has to make both items and their speed
    // buttons.
    stream.ReadComponent(copy);
    app.RunUntilIdle();
    EXPECT_EQ(copy->ButtonWidth(), 90);
    EXPECT_EQ(copy->ButtonHeight(), 40);
    // Exactly two: the items read are not to be added to others. The assert also keeps GetItem(1)
    // below from being asked for an item that is not there.
    ASSERT_EQ(copy->Buttons()->Count(), 2);
    EXPECT_EQ(copy->Buttons()->GetItem(0)->Caption(), "Настройки");
    TZEVSpecialButton* read = copy->Buttons()->GetItem(1);
    EXPECT_EQ(read->Caption(), "Архив");
    EXPECT_EQ(read->Hint(), "Открыть архив");
    EXPECT_FALSE(read->Enabled());
    EXPECT_EQ(read->Cursor(), crHandPoint);
    EXPECT_EQ(read->GroupIndex(), 2);
    EXPECT_TRUE(read->AllowAllUp());
    EXPECT_FALSE(read->ParentFont());
    EXPECT_EQ(read->Font()->Name(), "Arial");
    EXPECT_EQ(read->Font()->Style(), TFontStyles{fsBold});
    // The speed button shows what the item holds, in the panel's grid.
    EXPECT_EQ(read->Btn()->Caption(), "Архив");
    EXPECT_FALSE(read->Btn()->Enabled());
    EXPECT_EQ(read->Btn()->Font()->Name(), "Arial");
    // BoundsRect is relative to the parent. The second panel stands 100 pixels lower on the form,
    // but its button is at the same place inside its panel, so the rectangles must be equal.
    EXPECT_EQ(read->Btn()->BoundsRect(), panel->Buttons()->GetItem(1)->Btn()->BoundsRect());
}

// The fenced control is stored by its name and found again on the form.
TEST_F(Published, AMouseFencerFindsItsControlAgain) {
    TForm* form = ShownForm();
    auto* target = Place<TZEVSimplePanel>(form, 10, 10, 50, 50);
    // The stream holds the control's name, not its address, so a nameless target could not be
    // found again.
    target->SetName("Target");
    auto* fencer = new TZEVMouseFencer(form);
    fencer->SetControl(target);
    fencer->SetStyle(mpControl);
    // Given the same owner as the first fencer, so that the name Target is looked up on the form
    // that holds the target.
    auto* copy = new TZEVMouseFencer(form);
    TMemoryStream stream;
    stream.WriteComponent(fencer);
    stream.SetPosition(0);
    stream.ReadComponent(copy);
    // Compares addresses: the copy must hold the very same panel, not one made from the stream.
    EXPECT_EQ(copy->Control(), target);
    EXPECT_EQ(copy->Style(), mpControl);
}

// A form that stored a border for the scroll box reads without error; the box keeps none.
TEST_F(Published, AScrollBoxTakesAStoredBorderStyleAndKeepsNone) {
    // Writes what a form with a bordered scroll box would hold. The published getter answers
    // bsSingle while the declared default is bsNone, so the value differs from its default and is
    // written. The setter ignores its argument, as this component is written here and not read.
    struct TBordered : TComponent {
        TBordered() : TComponent(nullptr) {}
        const TPropList& PublishedProperties() const override {
            // Returned by reference, so the list must outlive the call; being static, it is built
            // once, on the first use.
            static const TPropList list =
                TPublisher<TBordered>(TComponent::PublishedProperties())
                    .Ordinal("BorderStyle", EnumTypeInfo("TBorderStyle", {"bsNone", "bsSingle"}),
                             [](TBordered*) { return bsSingle; }, [](TBordered*, TBorderStyle) {}, bsNone)
                    .List();
            return list;
        }
    } bordered;
    TMemoryStream stream;
    stream.WriteComponent(&bordered);
    stream.SetPosition(0);
    TZEVCustomScrollBox box(nullptr);
    // The stream was written by another class. What the two share is the property name
    // BorderStyle, by which the reader finds the box's own property and hands it bsSingle.
    EXPECT_NO_THROW(stream.ReadComponent(&box));
    EXPECT_EQ(box.BorderStyle(), bsNone);
}

namespace {
// One control's added values: set on a control of the form, then checked on a second one
// read from the first's stream. Release, when given, lets the first one go of what only
// one control may hold, before the second is read.
struct RoundTrip {
    const char* name;
    std::function<TControl*(TForm*)> make;
    // These take a plain TControl so that cases for different classes fit in one array; the typed
    // work is inside the callbacks that Trip wraps.
    std::function<void(TControl*)> set, check, release;
};
// Wraps callbacks written for one class T. The casts from TControl back to T are static and
// unchecked; they hold because make in the same case builds a T. The wrappers capture the
// callbacks by value, since they are called after Trip has returned.
template <class T>
RoundTrip Trip(const char* Name, std::function<void(T*)> Set, std::function<void(T*)> Check,
               std::function<void(T*)> Release = nullptr) {
    return {Name,
            [](TForm* Form) -> TControl* {
                // The form is owner and parent at once: as owner it is where names such as Edit1
                // are looked up, and it frees the control, so the test does not delete what make
                // answers.
                auto* c = new T(Form);
                c->SetParent(Form);
                return c;
            },
            [Set](TControl* c) { Set(static_cast<T*>(c)); }, [Check](TControl* c) { Check(static_cast<T*>(c)); },
            [Release](TControl* c) {
                // Calling an empty std::function throws bad_function_call, so a case without a
                // release step is tested for here and the loop can call release for each case
                // alike.
                if (Release) Release(static_cast<T*>(c));
            }};
}
}  // namespace

// The labels keep their text options, focus control, action and link; the group box and the
// panel their docking; the scroll bar its help topic; the list box its fonts, its column
// settings and its storage use; the track bar its own thumb and track fill; the push
// button its dialog roles; the check box its 3-D text; the dock button where it sits.
TEST_F(Published, EachControlKeepsWhatItAdds) {
    TForm* form = ShownForm();
    auto* target = Place<TZEVEdit>(form, 10, 10, 120, 21);
    // Named because a reference to another component is stored by name. The two label cases point
    // at Edit1, the dock button at Edit2 and the simple label at Action1 as well; a nameless one
    // could not be found when the copy is read.
    target->SetName("Edit1");
    auto* edit = Place<TZEVEdit>(form, 10, 40, 120, 21);
    edit->SetName("Edit2");
    auto* action = new TAction(form);
    action->SetName("Action1");
    // The callbacks that use target, edit or action capture them by reference, which holds as the
    // array and the loop over it end before these locals do.
    const RoundTrip cases[] = {
        Trip<TZEVLabel>(
            "label",
            [&](TZEVLabel* c) {
                c->SetOptions(TZEVLabelOptions{loEndEllipsis});
                c->SetFocusControl(target);
            },
            [&](TZEVLabel* c) {
                EXPECT_EQ(c->Options(), TZEVLabelOptions{loEndEllipsis});
                EXPECT_EQ(c->FocusControl(), target);
            }),
        Trip<TZEVSimpleLabel>(
            "simple label",
            [&](TZEVSimpleLabel* c) {
                c->SetAction(action);
                c->SetJump("http://127.0.0.1/");
                c->SetJumpMode(jmInternet);
                c->SetJumpUnderLine(false);
                c->SetActiveColor(static_cast<TColor>(0x00FF00));
                c->SetInActiveColor(static_cast<TColor>(0x0000FF));
                c->Font3D()->SetLightDepth(2);
                c->SetOptions(TZEVLabelOptions{loPathEllipsis});
                c->SetFocusControl(target);
            },
            [&](TZEVSimpleLabel* c) {
                EXPECT_EQ(c->Action(), action);
                EXPECT_EQ(c->Jump(), "http://127.0.0.1/");
                EXPECT_EQ(c->JumpMode(), jmInternet);
                EXPECT_FALSE(c->JumpUnderline());
                EXPECT_EQ(c->ActiveColor(), static_cast<TColor>(0x00FF00));
                EXPECT_EQ(c->InActiveColor(), static_cast<TColor>(0x0000FF));
                EXPECT_EQ(c->Font3D()->LightDepth(), 2);
                EXPECT_EQ(c->Options(), TZEVLabelOptions{loPathEllipsis});
                EXPECT_EQ(c->FocusControl(), target);
            }),
        Trip<TZEVGroupBox>(
            "group box",
            [](TZEVGroupBox* c) {
                c->SetDockSite(true);
                c->SetUseDockManager(true);
            },
            [](TZEVGroupBox* c) {
                EXPECT_TRUE(c->DockSite());
                EXPECT_TRUE(c->UseDockManager());
            }),
        Trip<TZEVSimplePanel>(
            "simple panel",
            [](TZEVSimplePanel* c) {
                c->SetDockSite(true);
                c->SetUseDockManager(true);
            },
            [](TZEVSimplePanel* c) {
                EXPECT_TRUE(c->DockSite());
                EXPECT_TRUE(c->UseDockManager());
            }),
        Trip<TZEVScrollBar>(
            "scroll bar", [](TZEVScrollBar* c) { c->SetHelpContext(17); },
            [](TZEVScrollBar* c) { EXPECT_EQ(c->HelpContext(), 17); }),
        Trip<TZEVListBox>(
            "list box",
            [](TZEVListBox* box) {
                // The list box keeps more than one font, reached by number; 0 and 1 get different
                // names so that one read into the other's place is noticed.
                box->GetFont(0)->SetName("Arial");
                box->GetFont(0)->SetStyle(TFontStyles{fsBold});
                box->GetFont(1)->SetName("Courier New");
                box->GetFont(1)->SetHeight(-17);
                box->SetListBoxStyle(lbOwnerDrawFixed);
                box->SetIniUse(ioUseGlobal);
                box->SetColumnOptions(TZEVLabelOptions{loEndEllipsis});
                // Pen 0 is checked below as GridHorzStyle and pen 1 as GridVertStyle; the two
                // styles differ, so exchanged pens would show.
                box->SetPenStyle(0, psDot);
                box->SetPenStyle(1, psDash);
                box->SetSelectedFontStyle(TFontStyles{fsItalic});
            },
            [](TZEVListBox* c) {
                TZEVListBox& copy = *c;
                EXPECT_EQ(copy.GetFont(0)->Name(), "Arial");
                EXPECT_EQ(copy.GetFont(0)->Style(), TFontStyles{fsBold});
                EXPECT_EQ(copy.GetFont(1)->Name(), "Courier New");
                EXPECT_EQ(copy.GetFont(1)->Height(), -17);
                EXPECT_EQ(copy.Style(), lbOwnerDrawFixed);
                EXPECT_EQ(copy.IniUse(), ioUseGlobal);
                EXPECT_EQ(copy.ColumnOptions(), TZEVLabelOptions{loEndEllipsis});
                EXPECT_EQ(copy.GridHorzStyle(), psDot);
                EXPECT_EQ(copy.GridVertStyle(), psDash);
                EXPECT_EQ(copy.SelectedFontStyle(), TFontStyles{fsItalic});
                EXPECT_FALSE(copy.GetBool(21));
            }),
        Trip<TZEVTrackBar>(
            "track bar",
            [](TZEVTrackBar* bar) {
                // A local bitmap, destroyed when this callback returns and so before the bar is
                // written. What the copy shows has to come from the bar alone.
                TBitmap thumb;
                thumb.SetSize(10, 6);
                thumb.Canvas()->SetPixels(7, 2, static_cast<TColor>(0x0000FF));
                bar->SetThumb(&thumb);
                bar->TrackFillObject()->SetStyle(sfGradient);
                bar->SetTrackTransparent(true);
                bar->SetUseFocusColor(true);
                bar->SetUseGlobalTimer(true);
            },
            [](TZEVTrackBar* c) {
                TZEVTrackBar& copy = *c;
                // The style was not set above: giving the bar a picture is expected to make its
                // thumb custom.
                EXPECT_EQ(copy.ThumbStyle(), tsCustom);
                // A failed ASSERT returns from this callback only. It keeps a null or wrongly
                // sized picture from being read below, while the loop goes on with the remaining
                // cases.
                ASSERT_NE(copy.GetThumb(), nullptr);
                ASSERT_EQ(copy.GetThumb()->Width(), 10);
                EXPECT_EQ(copy.GetThumb()->Canvas()->Pixels(7, 2), static_cast<TColor>(0x0000FF));
                EXPECT_EQ(copy.TrackFillObject()->Style(), sfGradient);
                EXPECT_TRUE(copy.TrackTransparent());
                EXPECT_TRUE(copy.UseFocusColor());
                EXPECT_TRUE(copy.UseGlobalTimer());
            }),
        Trip<TZEVButton>(
            "push button",
            [](TZEVButton* button) {
                button->SetCancel(true);
                button->SetDefault(true);
                button->SetModalResult(mrRetry);
            },
            [](TZEVButton* c) {
                TZEVButton& buttonCopy = *c;
                EXPECT_TRUE(buttonCopy.Cancel());
                EXPECT_TRUE(buttonCopy.Default());
                EXPECT_EQ(buttonCopy.ModalResult(), mrRetry);
            }),
        Trip<TZEVCheckBox>(
            "check box",
            [](TZEVCheckBox* box) {
                box->Font3D()->SetLightDepth(3);
                box->Font3D()->SetLightColor(static_cast<TColor>(0x00FF00));
            },
            [](TZEVCheckBox* c) {
                TZEVCheckBox& boxCopy = *c;
                EXPECT_EQ(boxCopy.Font3D()->LightDepth(), 3);
                EXPECT_EQ(boxCopy.Font3D()->LightColor(), static_cast<TColor>(0x00FF00));
            }),
        Trip<TZEVDockButton>(
            "dock button",
            [&](TZEVDockButton* button) {
                button->SetPosition(dpLeft);
                button->SetMargin(4);
                button->SetAdjustDockedSize(false);
                button->SetReflectOwnChanges(false);
                button->SetGlyphKind(gkFolder);
                // Given after the position, margin and size settings, so the button already holds
                // them when it is joined to the edit.
                button->SetControl(edit);
                button->SetModalResult(mrOk);
            },
            [&](TZEVDockButton* copy) {
                EXPECT_EQ(copy->Control(), edit);
                EXPECT_EQ(copy->Position(), dpLeft);
                EXPECT_EQ(copy->Margin(), 4);
                EXPECT_FALSE(copy->AdjustDockedSize());
                EXPECT_FALSE(copy->ReflectOwnChanges());
                EXPECT_EQ(copy->GlyphKind(), gkFolder);
                EXPECT_EQ(copy->ModalResult(), mrOk);
            },
            [](TZEVDockButton* button) { button->SetControl(nullptr); }),  // a control takes one dock button
    };
    // The order is fixed by the release step. The original is written while it still holds the
    // shared control, so the name is in the stream; then it lets go; only then is the copy read,
    // which takes that control for itself. Releasing earlier would store no control, and reading
    // earlier would have two buttons claim one edit.
    for (const RoundTrip& t : cases) {
        SCOPED_TRACE(t.name);
        TControl* original = t.make(form);
        TControl* copy = t.make(form);
        t.set(original);
        TMemoryStream stream;
        stream.WriteComponent(original);
        t.release(original);
        stream.SetPosition(0);
        stream.ReadComponent(copy);
        t.check(copy);
    }
}

// The label an edit holds names the edit as its focus control without storing it; another
// focus control is stored.
TEST_F(Published, ABoundLabelStoresOnlyAFocusControlOtherThanItsEdit) {
    TZEVEdit edit(nullptr), other(nullptr);
    // Owned by edit and made with new, so edit frees it. The first focus control set below is that
    // owner, the second is another edit.
    auto* label = new TZEVBoundLabel(&edit);
    const TPropInfo* focus = GetPropInfo(label, "FocusControl");
    ASSERT_NE(focus, nullptr);
    label->SetFocusControl(&edit);
    // IsStoredProp asks the label at the moment of the call, so the one TPropInfo gives false here
    // and true after the change below.
    EXPECT_FALSE(IsStoredProp(label, focus));
    label->SetFocusControl(&other);
    EXPECT_TRUE(IsStoredProp(label, focus));
    // Locals are destroyed in reverse order: other goes first, then edit with the label it owns.
    // Clearing the link here keeps the label from pointing at an edit that is gone.
    label->SetFocusControl(nullptr);
}

// Currency layouts taken from the system are not stored: the system's are read where the
// form is opened.
TEST_F(Published, CurrencyLayoutsAreStoredOnlyWhenTheUsersOwn) {
    TZEVCurrencySettings currency;
    for (const char* name : {"PositiveFormatStr", "NegativeFormatStr", "Symbol"}) {
        const TPropInfo* p = GetPropInfo(&currency, name);
        ASSERT_NE(p, nullptr) << name;
        // Set again for each name, because the pass before left the settings at cmUser. Both
        // answers are asked for each property, so one that was stored in both modes, or in
        // neither, would fail.
        currency.SetSystemDefaults(cmSystem);
        EXPECT_FALSE(IsStoredProp(&currency, p)) << name;
        currency.SetSystemDefaults(cmUser);
        EXPECT_TRUE(IsStoredProp(&currency, p)) << name;
    }
}

// A timer pool's tick is set where the pool is made or read, and comes back from a stream.
TEST_F(Published, ATimerPoolReadsItsTickBack) {
    // Only the first pool is told 250; the copy is made without a tick, so the number checked at
    // the end has to come from the stream.
    TZEVTimerPool pool(nullptr, 250), copy(nullptr);
    ASSERT_NE(GetPropInfo(&copy, "MinInterval"), nullptr);
    ASSERT_NE(GetPropInfo(&copy, "About"), nullptr);
    TMemoryStream stream;
    stream.WriteComponent(&pool);
    stream.SetPosition(0);
    stream.ReadComponent(&copy);
    EXPECT_EQ(copy.MinInterval(), 250);
}
