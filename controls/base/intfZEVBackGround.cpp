/*
 * Answers where a control's background comes from by asking its parent, or the fill component when
 * the parent is a form. The source is looked up afresh on each call, so nothing has to be kept in
 * step when a control changes parent. The palette is fetched only after the check has passed.
 * Updates run the other way, from a container to the controls it lists.
 */
#include "controls/base/intfZEVBackGround.h"

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Forms.h"

namespace {

// The form's fill component: the first component of the form that is not a control and
// offers a background.
IZEVBackground* BackgroundFillOf(TCustomForm* Form) {
    // The order of the components decides: the first that fits wins. Controls are passed over even
    // if they offer a background.
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        TComponent* c = Form->Components(i);
        IZEVBackground* back = nullptr;
        if (dynamic_cast<TControl*>(c) == nullptr && ZEVSupports(c, back)) return back;
    }
    return nullptr;
}

// Who offers the background under the control: its parent, or a form's fill component.
// Form tells whether the parent is a form.
IZEVBackground* BackgroundSourceOf(TControl* Control, bool* Form) {
    *Form = false;
    if (Control == nullptr || Control->Parent() == nullptr) return nullptr;
    if (auto* form = dynamic_cast<TCustomForm*>(Control->Parent())) {
        *Form = true;
        return BackgroundFillOf(form);
    }
    IZEVBackground* back = nullptr;
    ZEVSupports(Control->Parent(), back);
    return back;
}

}  // namespace

TBitmap* ZEVBackBitmap(TControl* Control) {
    bool form = false;
    IZEVBackground* source = BackgroundSourceOf(Control, &form);
    return source != nullptr ? source->BackBitmap() : nullptr;
}

bool ZEVBackBitmapCheck(TControl* Control) {
    IZEVBackground* self = nullptr;
    if (!ZEVSupports(Control, self)) return false;
    bool form = false;
    IZEVBackground* source = BackgroundSourceOf(Control, &form);
    if (source == nullptr) return false;
    // On a form the control's own transparency is not asked; elsewhere it must be set as well.
    if (form) return source->BackBitmapCheck();
    return self->isTransparentSet() && source->BackBitmapCheck();
}

TPoint ZEVBackMapPoint(TControl* Control, const TPoint& P) {
    bool form = false;
    IZEVBackground* source = BackgroundSourceOf(Control, &form);
    if (source == nullptr) return P;
    // A control at (10, 20) maps its point (3, 4) to (13, 24).
    if (form) return {P.X + Control->Left(), P.Y + Control->Top()};
    const TPoint offset = source->BackMapPoint({Control->Left(), Control->Top()});
    return {P.X + offset.X, P.Y + offset.Y};
}

HPALETTE ZEVBackBitmapPalette(TControl* Control) {
    if (!ZEVBackBitmapCheck(Control)) return nullptr;
    TBitmap* bitmap = ZEVBackBitmap(Control);
    return bitmap != nullptr ? bitmap->Palette() : nullptr;
}

void ZEVBackUpdate(TObject* Sender, TControl* Control) {
    IZEVBackground* back = nullptr;
    // Control's list is preferred; Sender's is used only if Control offers no background.
    if (!ZEVSupports(Control, back) && !ZEVSupports(Sender, back)) return;
    for (Integer i = 0; i < back->BackControlCount(); ++i) {
        TControl* user = back->BackControl(i);
        IZEVBackground* userBack = nullptr;
        if (user != Sender && ZEVSupports(user, userBack)) userBack->BackUpdate();
    }
}

void ZEVBackUpdate(TControl* Control) { ZEVBackUpdate(Control, Control); }

bool ZEVBackDrawArea(TControl*, TCanvas*, const TRect&, const TPoint&, Integer) { return false; }
