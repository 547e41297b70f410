// What the form's background filler and the form's title-bar styler publish.
#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVCont.h"
#include "controls/base/ZEVCustomImageList.h"
#include "controls/base/ZEVFormFill.h"
#include "controls/base/ZEVFormStyler.h"
#include "controls/base/ZEVPublished.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/TypInfo.h"

namespace {
// The names stand in the order of TZEVPaintMode, from pcNone as 0 to pcOwnerDraw as 2, and must
// change together with it. Both components below use this list.
const TTypeInfo* PaintModeTypeInfo() { return EnumTypeInfo("TZEVPaintMode", {"pcNone", "pcControl", "pcOwnerDraw"}); }
}  // namespace

// An image list of the global container is stored under its own identifier instead.
const TPropList& TZEVCustomFormFill::PublishedProperties() const {
    using P = TZEVCustomFormFill;
    // Built on the first call and shared by every instance, hence the member pointers and a Stored
    // test that is handed the component. The defaults repeat the field initialisers of the class
    // (true, 0, 0, pcControl); keep the two in step, or a value left out as default would load as
    // another.
    static const TPropList list =
        TPublisher<P>(TZEVWndProcComponent::PublishedProperties())
            .Str("About", &P::About, &P::SetAbout)
            .Stored(false)
            .Boolean("DefaultFill", &P::DefaultFill, &P::SetDefaultFill, true)
            .Boolean("Enabled", &P::Enabled, &P::SetEnabled, true)
            .Object("ImageList", &P::ImageList, &P::SetImageList)
            .Stored([](P* c) { return !ZEVIsGlobalIdent(c->ImageList()); })
            .Integer("ImageIndex", &P::ImageIndex, &P::SetImageIndex, 0)
            .Integer("ListIndex", &P::ListIndex, &P::SetListIndex, 0)
            .Ordinal("PaintMode", PaintModeTypeInfo(), &P::PaintMode, &P::SetPaintMode, pcControl)
            .List();
    return list;
}

const TPropList& TZEVFormStyler::PublishedProperties() const {
    using P = TZEVFormStyler;
    // The Options default is passed as a bit mask. Four flags are on; fsUseFontColor,
    // fsInactiveGradient and fsDrawCaptionEvent are off. With the flags numbered from 0 in the
    // order of the names, the mask is 1 + 2 + 32 + 64 = 99.
    static const TPropList list =
        TPublisher<P>(TZEVWndProcComponent::PublishedProperties())
            .Str("About", &P::About, &P::SetAbout)
            .Stored(false)
            .Ordinal("Alignment", ZEVAlignmentTypeInfo(), &P::Alignment, &P::SetAlignment, taLeftJustify)
            .Integer("Colors", &P::Colors, &P::SetColors, 32)
            .Boolean("Enabled", &P::Enabled, &P::SetEnabled, true)
            .Object("Font", &P::Font, &P::SetFont)
            .Object("Font3D", &P::Font3D, &P::SetFont3D)
            .Ordinal("PaintMode", PaintModeTypeInfo(), &P::PaintMode, &P::SetPaintMode, pcControl)
            .Set("Options",
                 EnumTypeInfo("TZEVFormStyleOption",
                              {"fsAdjustRect", "fsUseDefaultFont", "fsUseFontColor", "fsInactiveGradient",
                               "fsDrawCaptionEvent", "fsUseFormCaption", "fsCheckSystemGradient"}),
                 &P::Options, &P::SetOptions,
                 static_cast<Int64>(
                     TZEVFormStyleOptions{fsAdjustRect, fsUseDefaultFont, fsUseFormCaption, fsCheckSystemGradient}
                         .bits()))
            .List();
    return list;
}
