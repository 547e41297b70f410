/*
 * Builds the published-property tables of the library's base controls and of the settings objects
 * they own, together with the type descriptions the entries refer to. A class's table starts from
 * its base class's table and adds its own entries, so asking for a derived table first builds the
 * ones below it. Each table is a function-local static: it is made on the first call, shared by
 * all objects of the class and returned by reference, so nothing in it may depend on one
 * particular object. Values that do depend on the object are fetched through the getters and the
 * small functions that receive it.
 */
#include "controls/base/ZEVPublished.h"

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVBevel.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVControl.h"
#include "controls/base/ZEVCustomControl.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVCustomPanel.h"
#include "controls/base/ZEVDrawEdge.h"
#include "controls/base/ZEVEffects.h"
#include "controls/base/ZEVFaceController.h"
#include "controls/base/ZEVFillObjects.h"
#include "controls/base/ZEVGlyphTextLayout.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Brushes.h"

// The value is an ordinary Integer under its own type name, so colour entries go through Ordinal
// rather than Integer and carry the name TColor with them.
const TTypeInfo* ZEVColorTypeInfo() { return NamedTypeInfo("TColor", TypeInfoOf<Integer>()); }
// Rests on SmallInt, not Integer as the colour does: a cursor number has to fit in 16 signed bits.
const TTypeInfo* ZEVCursorTypeInfo() { return NamedTypeInfo("TCursor", TypeInfoOf<SmallInt>()); }
// The names are given without numbers, so only their position ties them to the enumerators. A name
// inserted or moved here without the same change in the enumeration would make a value read back
// under the wrong name.
const TTypeInfo* ZEVAlignTypeInfo() {
    return EnumTypeInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
}
// Describes one element of the anchors set, not the set itself; the Set entry for Anchors takes
// this element type and a bit mask as its default.
const TTypeInfo* ZEVAnchorKindTypeInfo() { return EnumTypeInfo("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}); }
const TTypeInfo* ZEVBiDiModeTypeInfo() {
    return EnumTypeInfo("TBiDiMode",
                        {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});
}
const TTypeInfo* ZEVDragModeTypeInfo() { return EnumTypeInfo("TDragMode", {"dmManual", "dmAutomatic"}); }
const TTypeInfo* ZEVDragKindTypeInfo() { return EnumTypeInfo("TDragKind", {"dkDrag", "dkDock"}); }
// The left, right or centre choice for text. It is a different type from the nine-place alignment
// described by ZEVLayoutAlignmentTypeInfo, and the two must not be swapped in an entry.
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
// Used both by the bevel and by the edge-drawing control, each with etEtched as its default, so a
// change to this list reaches both tables.
const TTypeInfo* ZEVEdgeStyleTypeInfo() {
    return EnumTypeInfo("TZEVEdgeStyle", {"etRaisedInner", "etRaisedOuter", "etSunkenInner", "etSunkenOuter", "etBump",
                                          "etEtched", "etRaised", "etSunken"});
}
// Shared by the StandardStyle entries of the bevel and of the edge-drawing control. Both leave the
// value out when it is lsSingleLowered.
const TTypeInfo* ZEVBorderStyleTypeInfo() {
    return EnumTypeInfo("TZEVBorderStyle",
                        {"lsNone", "lsSingle", "lsLowered", "lsRaised", "lsRaisedspb", "lsLoweredspb", "lsRaisedExt",
                         "lsLoweredExt", "lsFrameInset", "lsFrameOffset", "lsWindowBorder", "lsSingleRaised",
                         "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered"});
}
// The sides stand in alphabetical order, not clockwise. They are elements of a set, so a side's
// position also decides its bit: with positions 0 to 3, all four sides together make 1 + 2 + 4 + 8
// = 15.
const TTypeInfo* ZEVFrameSideTypeInfo() { return EnumTypeInfo("TZEVFrameSide", {"fsBottom", "fsLeft", "fsRight", "fsTop"}); }
// The name registered for this type is TZEVAlignment, while the function says "Layout" to keep it
// apart from ZEVAlignmentTypeInfo. The places run row by row, from the top left to the bottom
// right.
const TTypeInfo* ZEVLayoutAlignmentTypeInfo() {
    return EnumTypeInfo("TZEVAlignment", {"agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter",
                                          "agCenterRight", "agBottomLeft", "agBottomCenter", "agBottomRight"});
}

String ZEVCaptionOf(TControl* c) { return c->Caption(); }
void ZEVSetCaptionOf(TControl* c, const String& Value) { c->SetCaption(Value); }

// ---- the bases' tables ----------------------------------------------------------------------

// The progress bar and the scroll bar's thumb start with an outer bevel, so that style is
// always stored: a bevel set back to none must read back as none.
const TPropList& TZEVBevel::PublishedProperties() const {
    using P = TZEVBevel;
    // Most entries name a default and are left out of storage while the value equals it. The
    // default of BorderSides is the bit mask of all four sides, so a bevel with a side taken away
    // is stored. A default here has to agree with the value a new bevel starts with; otherwise a
    // value equal to the default would be left out and read back as something else.
    static const TPropList list =
        TPublisher<P>(TZEVObject::PublishedProperties())
            .Ordinal("StyleInner", ZEVBevelStyleTypeInfo(), &P::StyleInner, &P::SetStyleInner, bvNone)
            .Ordinal("StyleOuter", ZEVBevelStyleTypeInfo(), &P::StyleOuter, &P::SetStyleOuter)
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
    // The windowed-control entries are laid over the platform's own list first, then the library's
    // are added. Stored applies to the entry just before it, so Stored(false) concerns About
    // alone: it is published but never written. CtlXP, Transparent and Flat have no default,
    // whereas the moving, sizing, locking and grip switches are left out while false.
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
    // Bevel is given a getter and no setter: the object belongs to the panel and cannot be
    // exchanged through the table, only its own properties can be changed. ImageList and BackFX in
    // the base table do have setters.
    static const TPropList list = TPublisher<P>(TZEVCustomControl::PublishedProperties())
                                      .Object("Bevel", &P::Bevel)
                                      .Boolean("NoHandleUpdate", &P::NoHandleUpdate, &P::SetNoHandleUpdate, false)
                                      .List();
    return list;
}

const TPropList& TZEVControl::PublishedProperties() const {
    using P = TZEVControl;
    // Starts from ZEVPublishControl and not from the windowed variant, because a graphic control
    // has no window: tab order, tab stop and the Ctl3D pair have no place here. As above,
    // Stored(false) belongs to About.
    static const TPropList list = ZEVPublishControl<P>(TGraphicControl::PublishedProperties())
                                      .Str("About", &P::About, &P::SetAbout)
                                      .Stored(false)
                                      .Boolean("CtlXP", &P::CtlXP, &P::SetCtlXP)
                                      .List();
    return list;
}

const TPropList& TZEVBaseControl::PublishedProperties() const {
    using P = TZEVBaseControl;
    // ListIndex has no setter of its own shape here. The class sets it through SetIndex, which
    // takes a selector as well as the value, so the lambda supplies the selector 1 and passes the
    // value on. TZEVCustomControl publishes the same name through a plain setter.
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
    // Transparent has no default and so is stored whether true or false, just as in the table of
    // the windowed controls.
    static const TPropList list = TPublisher<P>(TZEVBaseControl::PublishedProperties())
                                      .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
                                      .List();
    return list;
}

const TPropList& TZEVGraphicControl::PublishedProperties() const {
    using P = TZEVGraphicControl;
    // The last link of the graphic chain: the entries of TZEVBaseGraphicControl, TZEVBaseControl
    // and TZEVControl are already in the list it starts from, and only the read-only Bevel object
    // is new.
    static const TPropList list =
        TPublisher<P>(TZEVBaseGraphicControl::PublishedProperties()).Object("Bevel", &P::Bevel).List();
    return list;
}

const TPropList& TZEVDrawEdge::PublishedProperties() const {
    using P = TZEVDrawEdge;
    // Builds directly on TZEVControl, so the image and back-effect entries of TZEVBaseControl are
    // absent. The two enumerations described inline are needed by this table only, and being
    // inside the static's initializer they are evaluated once. FrameSides defaults to all four
    // sides, so an empty set is a real setting and is stored.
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

// ---- the settings objects the controls own ----------------------------------------------------

const TPropList& TZEV3DCaption::PublishedProperties() const {
    using P = TZEV3DCaption;
    // Every entry added here has a default, so a caption object left at these values stores none
    // of them. Changing a default alters the meaning of data already saved: a value that was left
    // out would then be taken as the new default.
    static const TPropList list =
        TPublisher<P>(TZEVObject::PublishedProperties())
            .Ordinal("Style",
                     EnumTypeInfo("TZEVThreeDStyle", {"tdNone", "tdSunken", "tdRaised", "tdSunkenShadow",
                                                      "tdRaisedShadow", "tdPColorSunken", "tdPColorRaised", "tdShadow",
                                                      "tdOutline", "tdExtrude", "tdExtrudeEnh"}),
                     &P::Style, &P::SetStyle, tdNone)
            .Ordinal("LightColor", ZEVColorTypeInfo(), &P::LightColor, &P::SetLightColor, clBtnHighlight)
            .Ordinal("ShadowColor", ZEVColorTypeInfo(), &P::ShadowColor, &P::SetShadowColor, clBtnShadow)
            .Integer("LightDepth", &P::LightDepth, &P::SetLightDepth, 1)
            .Integer("ShadowDepth", &P::ShadowDepth, &P::SetShadowDepth, 1)
            .Ordinal("Orientation",
                     EnumTypeInfo("TZEVThreeDOrientation", {"toBottomLeft", "toBottomRight", "toTopLeft", "toTopRight"}),
                     &P::Orientation, &P::SetOrientation, toTopLeft)
            .Ordinal("DisabledStyle", EnumTypeInfo("TZEVDisabledStyle", {"dsAuto", "dsStandard", "ds3d", "dsNone"}),
                     &P::DisabledStyle, &P::SetDisabledStyle, dsAuto)
            .Integer("Tracing", &P::Tracing, &P::SetTracing, 0)
            .List();
    return list;
}

const TPropList& TZEVFxCaption::PublishedProperties() const {
    using P = TZEVFxCaption;
    // Adds the angle and position to the caption entries inherited from TZEV3DCaption, whose
    // defaults still hold. All three are left out while they are 0.
    static const TPropList list = TPublisher<P>(TZEV3DCaption::PublishedProperties())
                                      .Integer("Angle", &P::Angle, &P::SetAngle, 0)
                                      .Integer("PosX", &P::PosX, &P::SetPosX, 0)
                                      .Integer("PosY", &P::PosY, &P::SetPosY, 0)
                                      .List();
    return list;
}

namespace {
// The check box and the radio button start their layout with a wider gap, the button groups
// theirs centred on the left: the place and the gap are always stored, so that a layout set
// back to the plain start is read back as it was.
template <typename P>
TPublisher<P> PublishGlyphTextLayout(const TPropList& Base) {
    // The publisher is a named local that the chain below adds to; returning it instead of a
    // finished list lets the caller append more entries before calling List.
    TPublisher<P> p(Base);
    // The accessors are taken from P, so the table is bound to the class it is built for and not
    // to a common base.
    p.Ordinal("Alignment", ZEVLayoutAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment)
        .Ordinal("AlignText2Glyph",
                 EnumTypeInfo("TZEVTextArrange", {"taLeft", "taLeftTop", "taRight", "taRightTop", "taTop", "taTopLeft",
                                                  "taBottom", "taBottomLeft"}),
                 &P::AlignText2Glyph, &P::SetAlignText2Glyph, taRight)
        .Integer("OffsetX", &P::OffsetX, &P::SetOffsetX, 0)
        .Integer("OffsetY", &P::OffsetY, &P::SetOffsetY, 0)
        .Integer("Spacing", &P::Spacing, &P::SetSpacing);
    return p;
}
}  // namespace

const TPropList& TZEVGlyphTextLayout::PublishedProperties() const {
    // The helper returns an unfinished publisher, and List turns it into the table that is kept.
    static const TPropList list =
        PublishGlyphTextLayout<TZEVGlyphTextLayout>(TZEVObject::PublishedProperties()).List();
    return list;
}

const TPropList& TZEVButtonLayout::PublishedProperties() const {
    using P = TZEVButtonLayout;
    // Alignment appears again although the base table already has it: there it has no default,
    // here it is tied to the button layout's accessors and has agCenter as its default. Spacing is
    // not repeated and stays as the base publishes it, without a default.
    static const TPropList list =
        TPublisher<P>(TZEVGlyphTextLayout::PublishedProperties())
            .Ordinal("Alignment", ZEVLayoutAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment, agCenter)
            .Boolean("Arrow", &P::Arrow, &P::SetArrow, false)
            .Ordinal("ArrowColor", ZEVColorTypeInfo(), &P::ArrowColor, &P::SetArrowColor, clBlack)
            .Integer("ArrowIndent", &P::ArrowIndent, &P::SetArrowIndent, 3)
            .Ordinal("ArrowPosition",
                     EnumTypeInfo("TZEVArrowPosition", {"apRightText", "apLeftText", "apRightGlyph", "apLeftGlyph"}),
                     &P::ArrowPosition, &P::SetArrowPosition, apRightText)
            .Integer("ArrowSize", &P::ArrowSize, &P::SetArrowSize, 3)
            .List();
    return list;
}

const TPropList& TZEVGradient::PublishedProperties() const {
    using P = TZEVGradient;
    // TwoColors starts as true, so it is the value false that gets stored, the reverse of
    // PaletteRealize. With the defaults untouched the gradient is vertical, has 16 colours and
    // writes none of these entries.
    static const TPropList list =
        TPublisher<P>(TZEVObject::PublishedProperties())
            .Ordinal("Color", ZEVColorTypeInfo(), &P::Color, &P::SetColor, 0xFF0000)
            .Ordinal("EndColor", ZEVColorTypeInfo(), &P::EndColor, &P::SetEndColor, clBlack)
            .Integer("ColorCount", &P::ColorCount, &P::SetColorCount, 16)
            .Ordinal("Style",
                     EnumTypeInfo("TZEVGradientStyle",
                                  {"gstHorizontal", "gstVertical", "gstSquare", "gstElliptic", "gstTopLeft",
                                   "gstTopRight", "gstBottomLeft", "gstBottomRight", "gstTopLeftDiagonal",
                                   "gstTopRightDiagonal"}),
                     &P::Style, &P::SetStyle, gstVertical)
            .Boolean("PaletteRealize", &P::PaletteRealize, &P::SetPaletteRealize, false)
            .Boolean("TwoColors", &P::TwoColors, &P::SetTwoColors, true)
            .List();
    return list;
}

namespace {
// Shared by the two fill tables below so that their Style entries name the same type and the same
// order of values.
const TTypeInfo* FillStyleTypeInfo() {
    return EnumTypeInfo("TZEVFillStyle", {"sfNone", "sfBrushBitmap", "sfBrush", "sfBitmap", "sfBitmapList", "sfGradient"});
}
}  // namespace

// Owners start their fills with different styles (a scroll bar's track with a brush
// bitmap), so the style is always stored.
const TPropList& TZEVShapeFill::PublishedProperties() const {
    using P = TZEVShapeFill;
    // Bitmap and Gradient are both published whatever the style is, so switching the style does
    // not remove the settings that belong to another one from the table.
    static const TPropList list =
        TPublisher<P>(TZEVObject::PublishedProperties())
            .Ordinal("Style", FillStyleTypeInfo(), &P::Style, &P::SetStyle)
            .Object("Bitmap", &P::Bitmap, &P::SetBitmap)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Ordinal("TileMode", EnumTypeInfo("TZEVTileMode", {"tmNone", "tmCenter", "tmStretch", "tmTile"}),
                     &P::TileMode, &P::SetTileMode, tmTile)
            .List();
    return list;
}

const TPropList& TZEVFillObject::PublishedProperties() const {
    using P = TZEVFillObject;
    // Style is published again through this class's own accessors, again without a default.
    // Options is a set whose default is foFillInner with foGrUseBitmap: at positions 0 and 2 that
    // is 1 + 4 = 5. Adding foQuickDraw gives 7, which differs and is stored.
    static const TPropList list =
        TPublisher<P>(TZEVShapeFill::PublishedProperties())
            .Ordinal("Style", FillStyleTypeInfo(), &P::Style, &P::SetStyle)
            .Object("Brush", &P::Brush, &P::SetBrush)
            .Ordinal("Alignment", ZEVLayoutAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment, agTopLeft)
            .Integer("OffsetX", &P::OffsetX, &P::SetOffsetX, 0)
            .Integer("OffsetY", &P::OffsetY, &P::SetOffsetY, 0)
            .Set("Options", EnumTypeInfo("TZEVFillOption", {"foFillInner", "foQuickDraw", "foGrUseBitmap"}),
                 &P::Options, &P::SetOptions, static_cast<Int64>(TZEVFillOptions{foFillInner, foGrUseBitmap}.bits()))
            .List();
    return list;
}

const TPropList& TZEVShadow::PublishedProperties() const {
    using P = TZEVShadow;
    // The default style is hssSolid, not hssNone, so a shadow that has been switched off is stored
    // explicitly.
    static const TPropList list =
        TPublisher<P>(TZEVObject::PublishedProperties())
            .Ordinal("Color", ZEVColorTypeInfo(), &P::Color, &P::SetColor, clBtnShadow)
            .Integer("Depth", &P::Depth, &P::SetDepth, 6)
            .Ordinal("Style", EnumTypeInfo("TZEVShadowStyle", {"hssNone", "hssSolid", "hssTracing"}), &P::Style,
                     &P::SetStyle, hssSolid)
            .List();
    return list;
}

// The strength is stored when it is not 0.6 to six places; an image list of the global
// container is stored under its own identifier instead.
const TPropList& TZEVAlphaObject::PublishedProperties() const {
    using P = TZEVAlphaObject;
    // Strength has no plain default, so a function decides for the object at hand. The product is
    // cut, not rounded: 0.6000009 becomes 600000 and is left out, while 0.5999999 becomes 599999
    // and is stored. The test runs in double so the scaling adds no coarser error of its own. The
    // second Stored belongs to ImageList, the entry before it, and asks the object for its current
    // list each time.
    static const TPropList list =
        TPublisher<P>(TZEVObject::PublishedProperties())
            .Object("FillObject", &P::FillObject, &P::SetFillObject)
            .Float("Strength", &P::Strength, &P::SetStrength)
            .Stored([](P* c) { return static_cast<Int64>(static_cast<double>(c->Strength()) * 1000000) != 600000; })
            .Object("ImageList", &P::ImageList, &P::SetImageList)
            .Stored([](P* c) { return !ZEVIsGlobalIdent(c->ImageList()); })
            .Integer("ImageIndex", &P::ImageIndex, &P::SetImageIndex, 0)
            .Integer("ListIndex", &P::ListIndex, &P::SetListIndex, 0)
            .List();
    return list;
}

const TPropList& TZEVBitmapEffectObject::PublishedProperties() const {
    using P = TZEVBitmapEffectObject;
    // AlphaBlend is a nested object with settings of its own. The switches and Brightness all have
    // "no effect" as their default, so an untouched effect object writes none of them.
    static const TPropList list = TPublisher<P>(TZEVObject::PublishedProperties())
                                      .Object("AlphaBlend", &P::AlphaBlend, &P::SetAlphaBlend)
                                      .Boolean("FlipVertical", &P::FlipVertical, &P::SetFlipVertical, false)
                                      .Boolean("FlipHorizontal", &P::FlipHorizontal, &P::SetFlipHorizontal, false)
                                      .Boolean("GrayScale", &P::GrayScale, &P::SetGrayScale, false)
                                      .Boolean("Invert", &P::Invert, &P::SetInvert, false)
                                      .Boolean("Buffered", &P::Buffered, &P::SetBuffered, false)
                                      .Integer("Brightness", &P::Brightness, &P::SetBrightness, 0)
                                      .List();
    return list;
}
