// What the labels publish: the caption, its layout and twinkling that all labels share, the
// bevel and effects of the label, the 3-D text and link of the simple label, and the few
// values of the label bound to an edit.
#include "controls/ZEVLabel.h"
#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVBevel.h"
#include "controls/base/ZEVPublished.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Controls.h"

const TTypeInfo* ZEVLabelOptionTypeInfo() {
    return EnumTypeInfo("TZEVLabelOption", {"loPathEllipsis", "loEndEllipsis", "loEditControl"});
}

namespace {
const TTypeInfo* JumpModeTypeInfo() {
    return EnumTypeInfo("TZEVJumpModes", {"jmInternet", "jmApplication", "jmNone", "jmCustom"});
}

// What every label keeps: its caption, how it is laid out, its accelerator's focus control
// and its twinkling.
template <typename T>
TPublisher<T> PublishBaseLabel(const TPropList& Base) {
    TPublisher<T> p(Base);
    p.Str("Caption", &ZEVCaptionOf, &ZEVSetCaptionOf)
        .Ordinal("Alignment", ZEVLayoutAlignmentTypeInfo(), &T::Alignment, &T::SetAlignment)
        .Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize)
        .Object("FocusControl", &T::FocusControl, &T::SetFocusControl)
        .Boolean("FontSmoothing", &T::FontSmoothing, &T::SetFontSmoothing)
        .Boolean("MultiLine", &T::MultiLine, &T::SetMultiLine)
        .Set("Options", ZEVLabelOptionTypeInfo(), &T::Options, &T::SetOptions, 0)
        .Boolean("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar)
        .Boolean("Twinkle", &T::Twinkle, &T::SetTwinkle)
        .Ordinal("TwinkleColor", ZEVColorTypeInfo(), &T::TwinkleColor, &T::SetTwinkleColor)
        .Integer("TwinkleVisible", &T::TwinkleVisible, &T::SetTwinkleVisible)
        .Integer("TwinkleInVisible", &T::TwinkleInVisible, &T::SetTwinkleInVisible)
        .Boolean("UseGlobalTimer", &T::UseGlobalTimer, &T::SetUseGlobalTimer, false);
    return p;
}
}  // namespace

const TPropList& TZEVLabel::PublishedProperties() const {
    using P = TZEVLabel;
    static const TPropList list = PublishBaseLabel<P>(TZEVBaseGraphicControl::PublishedProperties())
                                      .Object("Bevel", &P::Bevel, &P::SetBevel)
                                      .Object("FontFX", &P::FontFX, &P::SetFontFx)
                                      .List();
    return list;
}

const TPropList& TZEVSimpleLabel::PublishedProperties() const {
    using P = TZEVSimpleLabel;
    static const TPropList list =
        PublishBaseLabel<P>(TZEVBaseGraphicControl::PublishedProperties())
            .Object("Action", &P::Action, &P::SetAction)
            .Object("Font3D", &P::Font3D, &P::SetFont3D)
            .Str("Jump", &P::Jump, &P::SetJump)
            .Ordinal("ActiveColor", ZEVColorTypeInfo(), &P::ActiveColor, &P::SetActiveColor, 0x800080)
            .Ordinal("InActiveColor", ZEVColorTypeInfo(), &P::InActiveColor, &P::SetInActiveColor, 0xFF0000)
            .Boolean("JumpUnderline", &P::JumpUnderline, &P::SetJumpUnderLine, true)
            .Ordinal("JumpMode", JumpModeTypeInfo(), &P::JumpMode, &P::SetJumpMode, jmNone)
            .List();
    return list;
}

// The edit that owns the label places it: its size goes through the label's own setters,
// which tell the edit, and the focus control is stored only when it is another control.
const TPropList& TZEVBoundLabel::PublishedProperties() const {
    using P = TZEVBoundLabel;
    static const TPropList list =
        TPublisher<P>(TZEVBaseGraphicControl::PublishedProperties())
            .Str("Caption", &ZEVCaptionOf, &ZEVSetCaptionOf)
            .Ordinal("Alignment", ZEVLayoutAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment, agCenterLeft)
            .Object("FocusControl", &P::FocusControl, &P::SetFocusControl)
            .Stored(&P::IsNotParent)
            .Integer("Width", &P::Width, &P::SetWidth)
            .Integer("Height", &P::Height, &P::SetHeight)
            .List();
    return list;
}
