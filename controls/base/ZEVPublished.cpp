#include "controls/base/ZEVPublished.h"

#include "controls/base/ZEVBevel.h"
#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVCustomControl.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/ZEVDrawEdge.h"
#include "controls/base/ZEVEffects.h"
#include "controls/base/ZEVFaceController.h"

const TTypeInfo* ZEVColorTypeInfo() { return NamedTypeInfo("TColor", TypeInfoOf<Integer>()); }
const TTypeInfo* ZEVCursorTypeInfo() { return NamedTypeInfo("TCursor", TypeInfoOf<SmallInt>()); }
const TTypeInfo* ZEVAlignTypeInfo() {
    return EnumTypeInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
}
const TTypeInfo* ZEVAnchorKindTypeInfo() { return EnumTypeInfo("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}); }
const TTypeInfo* ZEVBiDiModeTypeInfo() {
    return EnumTypeInfo("TBiDiMode",
                        {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});
}
const TTypeInfo* ZEVDragModeTypeInfo() { return EnumTypeInfo("TDragMode", {"dmManual", "dmAutomatic"}); }
const TTypeInfo* ZEVDragKindTypeInfo() { return EnumTypeInfo("TDragKind", {"dkDrag", "dkDock"}); }
const TTypeInfo* ZEVAlignmentTypeInfo() {
    return EnumTypeInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
}
const TTypeInfo* ZEVBevelStyleTypeInfo() {
    return EnumTypeInfo("TZEVBevelStyle",
                        {"bvNone", "bvLowered", "bvRaised", "bvFrameLowered", "bvFrameRaised", "bvNormal", "bvShadow"});
}
const TTypeInfo* ZEVBevelModeTypeInfo() {
    return EnumTypeInfo("TZEVBevelMode", {"bmCustom", "bmStandard", "bmEdge", "bmWindows"});
}
const TTypeInfo* ZEVEdgeStyleTypeInfo() {
    return EnumTypeInfo("TZEVEdgeStyle", {"etRaisedInner", "etRaisedOuter", "etSunkenInner", "etSunkenOuter", "etBump",
                                          "etEtched", "etRaised", "etSunken"});
}
const TTypeInfo* ZEVBorderStyleTypeInfo() {
    return EnumTypeInfo("TZEVBorderStyle",
                        {"lsNone", "lsSingle", "lsLowered", "lsRaised", "lsRaisedspb", "lsLoweredspb", "lsRaisedExt",
                         "lsLoweredExt", "lsFrameInset", "lsFrameOffset", "lsWindowBorder", "lsSingleRaised",
                         "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered"});
}
const TTypeInfo* ZEVFrameSideTypeInfo() { return EnumTypeInfo("TZEVFrameSide", {"fsBottom", "fsLeft", "fsRight", "fsTop"}); }

// ---- the bases' tables ----------------------------------------------------------------------

const TPropList& TZEVBevel::PublishedProperties() const {
    using P = TZEVBevel;
    static const TPropList list =
        TPublisher<P>(TZEVObject::PublishedProperties())
            .Ordinal("StyleInner", ZEVBevelStyleTypeInfo(), &P::StyleInner, &P::SetStyleInner, bvNone)
            .Ordinal("StyleOuter", ZEVBevelStyleTypeInfo(), &P::StyleOuter, &P::SetStyleOuter, bvNone)
            .Integer("WidthInner", &P::WidthInner, &P::SetWidthInner, 1)
            .Integer("WidthOuter", &P::WidthOuter, &P::SetWidthOuter, 1)
            .Ordinal("BorderColor", ZEVColorTypeInfo(), &P::BorderColor, &P::SetBorderColor, clBtnFace)
            .Set("BorderSides", ZEVFrameSideTypeInfo(), &P::BorderSides, &P::SetBorderSides,
                 static_cast<Int64>(TZEVFrameSides{fsBottom, fsLeft, fsRight, fsTop}.bits()))
            .Integer("BorderWidth", &P::BorderWidth, &P::SetBorderWidth, 0)
            .Integer("BorderInnerWidth", &P::BorderInnerWidth, &P::SetBorderInnerWidth, 0)
            .Ordinal("EdgeStyle", ZEVEdgeStyleTypeInfo(), &P::EdgeStyle, &P::SetEdgeStyle, etEtched)
            .Ordinal("LightColor", ZEVColorTypeInfo(), &P::LightColor, &P::SetLightColor, clBtnHighlight)
            .Ordinal("Mode", ZEVBevelModeTypeInfo(), &P::Mode, &P::SetMode)  // always stored
            .Ordinal("ShadowColor", ZEVColorTypeInfo(), &P::ShadowColor, &P::SetShadowColor, clBtnShadow)
            .Ordinal("StandardStyle", ZEVBorderStyleTypeInfo(), &P::StandardStyle, &P::SetStandardStyle,
                     lsSingleLowered)
            .List();
    return list;
}

// The library's own settings of its windowed controls; the descendants' defaults differ,
// so these are always stored.
const TPropList& TZEVCustomControl::PublishedProperties() const {
    using P = TZEVCustomControl;
    static const TPropList list = ZEVPublishWinControl<P>(TCustomControl::PublishedProperties())
                                      .Str("About", &P::About, &P::SetAbout)
                                      .Stored(false)
                                      .Boolean("CtlXP", &P::CtlXP, &P::SetCtlXP)
                                      .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
                                      .Boolean("Flat", &P::Flat, &P::SetFlat)
                                      .Object("ImageList", &P::ImageList, &P::SetImageList)
                                      .Integer("ImageIndex", &P::ImageIndex, &P::SetImageIndex, 0)
                                      .Integer("ListIndex", &P::ListIndex, &P::SetListIndex, 0)
                                      .Object("BackFX", &P::BackFX, &P::SetBackFX)
                                      .Object("FaceController", &P::FaceController, &P::SetFaceController)
                                      .Boolean("AllowMoving", &P::AllowMoving, &P::SetAllowMoving, false)
                                      .Boolean("AllowSizing", &P::AllowSizing, &P::SetAllowSizing, false)
                                      .Boolean("ControlLocked", &P::ControlLocked, &P::SetControlLocked, false)
                                      .Boolean("SizeGrip", &P::SizeGrip, &P::SetSizeGrip, false)
                                      .List();
    return list;
}

const TPropList& TZEVCustomBevelPanel::PublishedProperties() const {
    using P = TZEVCustomBevelPanel;
    static const TPropList list = TPublisher<P>(TZEVCustomControl::PublishedProperties())
                                      .Object("Bevel", &P::Bevel)
                                      .Boolean("NoHandleUpdate", &P::NoHandleUpdate, &P::SetNoHandleUpdate, false)
                                      .List();
    return list;
}

const TPropList& TZEVControl::PublishedProperties() const {
    using P = TZEVControl;
    static const TPropList list = ZEVPublishControl<P>(TGraphicControl::PublishedProperties())
                                      .Str("About", &P::About, &P::SetAbout)
                                      .Stored(false)
                                      .Boolean("CtlXP", &P::CtlXP, &P::SetCtlXP)
                                      .List();
    return list;
}

const TPropList& TZEVBaseControl::PublishedProperties() const {
    using P = TZEVBaseControl;
    static const TPropList list = TPublisher<P>(TZEVControl::PublishedProperties())
                                      .Object("ImageList", &P::ImageList, &P::SetImageList)
                                      .Integer("ImageIndex", &P::ImageIndex, &P::SetImageIndex, 0)
                                      .Integer("ListIndex", &P::ListIndex, [](P* c, Integer v) { c->SetIndex(1, v); }, 0)
                                      .Object("BackFX", &P::BackFX, &P::SetBackFX)
                                      .List();
    return list;
}

const TPropList& TZEVBaseGraphicControl::PublishedProperties() const {
    using P = TZEVBaseGraphicControl;
    static const TPropList list = TPublisher<P>(TZEVBaseControl::PublishedProperties())
                                      .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
                                      .List();
    return list;
}

const TPropList& TZEVGraphicControl::PublishedProperties() const {
    using P = TZEVGraphicControl;
    static const TPropList list =
        TPublisher<P>(TZEVBaseGraphicControl::PublishedProperties()).Object("Bevel", &P::Bevel).List();
    return list;
}

const TPropList& TZEVDrawEdge::PublishedProperties() const {
    using P = TZEVDrawEdge;
    static const TPropList list =
        TPublisher<P>(TZEVControl::PublishedProperties())
            .Ordinal("DiagonalStyle",
                     EnumTypeInfo("TZEVDiagonalStyle",
                                  {"dsEndBottomLeft", "dsEndBottomRight", "dsEndTopLeft", "dsEndTopRight"}),
                     &P::DiagonalStyle, &P::SetDiagonalStyle, dsEndBottomLeft)
            .Ordinal("EdgeStyle", ZEVEdgeStyleTypeInfo(), &P::EdgeStyle, &P::SetEdgeStyle, etEtched)
            .Boolean("Filled", &P::Filled, &P::SetFilled, false)
            .Set("FrameSides", ZEVFrameSideTypeInfo(), &P::FrameSides, &P::SetFrameSides,
                 static_cast<Int64>(TZEVFrameSides{fsBottom, fsLeft, fsRight, fsTop}.bits()))
            .Boolean("Soft", &P::Soft, &P::SetSoft, false)
            .Ordinal("StandardStyle", ZEVBorderStyleTypeInfo(), &P::StandardStyle, &P::SetStandardStyle,
                     lsSingleLowered)
            .Ordinal("Style", EnumTypeInfo("TZEVDrawEdgeStyle", {"esEdge", "esDiagonal", "esStandard"}), &P::Style,
                     &P::SetStyle, esEdge)
            .List();
    return list;
}
