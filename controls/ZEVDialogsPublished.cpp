// What the dialog components publish: the shared caption, extra button, placement, effect,
// coloured caption and hints, the picture of the global container, and the about box's texts
// and styles (its icon and the shown form are not stored).
#include "controls/ZEVAboutDlg.h"
#include "controls/ZEVDialog.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVPublished.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"

// The entries a dialog adds to those of its container base. The last argument of the Boolean,
// Integer and Ordinal entries is the default and repeats the field's initial value in the class,
// such as 32 for Colors and bpCenter for Position, so a change to one needs the same change to the
// other. Enum names stand in the order of their enumerators. ImageIndex and ListIndex share the
// two-argument SetIndex, with 0 for the image and 1 for the list; BaseExecute uses the same
// numbers on the background.
const TPropList& TZEVBaseDialog::PublishedProperties() const {
    using P = TZEVBaseDialog;
    // Built once, on the first call, and kept for the whole run, so the returned reference stays
    // valid. Stored qualifies the entry just before it: About is not stored, and ImageList is
    // stored only when it is not the global container.
    static const TPropList list =
        TPublisher<P>(TZEVContainerComponent::PublishedProperties())
            .Str("About", &P::About, &P::SetAbout)
            .Stored(false)
            .Str("CaptionTitle", &P::CaptionTitle, &P::SetCaptionTitle)
            .Str("CustomButton", &P::CustomButton, &P::SetCustomButton)
            .Ordinal("Effect", EnumTypeInfo("TZEVDlgEffect", {"deNone", "deExplode", "deExplodeExt"}), &P::Effect,
                     &P::SetEffect, deNone)
            .Object("Hints", &P::Hints, &P::SetHints)
            .Boolean("CtlXP", &P::CtlXP, &P::SetCtlXP, true)
            .Boolean("ShowHints", &P::ShowHints, &P::SetShowHints, true)
            .Boolean("CaptionFill", &P::CaptionFill, &P::SetCaptionFill, false)
            .Integer("Colors", &P::Colors, &P::SetColors, 32)
            .Ordinal("Position",
                     EnumTypeInfo("TZEVDlgPosition",
                                  {"bpCustom", "bpTopLeft", "bpTopCenter", "bpTopRight", "bpCenterLeft", "bpCenter",
                                   "bpCenterRight", "bpBottomLeft", "bpBottomCenter", "bpBottomRight"}),
                     &P::Position, &P::SetPosition, bpCenter)
            .Ordinal("RelatePos",
                     EnumTypeInfo("TZEVDlgPosRel", {"brScreen", "brScreenWorkArea", "brMainForm", "brActiveWindow"}),
                     &P::RelatePos, &P::SetRelatePos, brScreen)
            .Object("ImageList", &P::ImageList, &P::SetImageList)
            .Stored([](P* c) { return !ZEVIsGlobalIdent(c->ImageList()); })
            .Integer(
                "ImageIndex", &P::ImageIndex, [](P* c, Integer v) { c->SetIndex(0, v); }, 0)
            .Integer(
                "ListIndex", &P::ListIndex, [](P* c, Integer v) { c->SetIndex(1, v); }, 0)
            .List();
    return list;
}

// Starts from the list of TZEVBaseDialog, so the about box carries the shared dialog entries as
// well as its own. The text entries give no default, while the numbers, flags and enums do, for
// example 22 for AppNameSize.
const TPropList& TZEVAboutDlg::PublishedProperties() const {
    using P = TZEVAboutDlg;
    // Also built on the first call; the base list is complete by then, because asking for it
    // builds it.
    static const TPropList list =
        TPublisher<P>(TZEVBaseDialog::PublishedProperties())
            .Str("Appname", &P::Appname, &P::SetAppname)
            .Str("Copyright", &P::Copyright, &P::SetCopyright)
            .Str("Jump", &P::Jump, &P::SetJump)
            .Str("EMail", &P::EMail, &P::SetEMail)
            .Str("Description", &P::Description, &P::SetDescription)
            .Boolean("UseDefault", &P::UseDefault, &P::SetUseDefault, false)
            .Ordinal("IconStyle", EnumTypeInfo("TZEVAboutIconStyle", {"isNone", "isStandard", "isExtended"}),
                     &P::IconStyle, &P::SetIconStyle, isExtended)
            .Integer("AppNameSize", &P::AppNameSize, &P::SetAppNameSize, 22)
            .Ordinal("Style", EnumTypeInfo("TZEVAboutStyle", {"bsStandard", "bsZEV"}), &P::Style, &P::SetStyle, bsZEV)
            .Str("Version", &P::Version, &P::SetVersion)
            .Boolean("UseResInfo", &P::UseResInfo, &P::SetUseResInfo, false)
            .Ordinal("UseResVersionInfoStyle",
                     EnumTypeInfo("TZEVAboutVersionStyle", {"vsProg", "vsFileShort", "vsFileFull", "vsFileBuild"}),
                     &P::UseResVersionInfoStyle, &P::SetUseResVersionInfoStyle, vsProg)
            .List();
    return list;
}
