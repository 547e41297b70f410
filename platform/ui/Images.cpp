/*
 * Draws a picture in a rectangle worked out at each paint from the picture's size, the client area
 * and the layout flags. Picture changes arrive through OnChange, and the transparency and
 * auto-size setters take the same path, which updates the graphic and perhaps the bounds before
 * repainting.
 */
#include "platform/ui/Images.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture) {
    SetControlStyle(ControlStyle() + TControlStyleSet{csReplicatable});
    SetBounds(Left(), Top(), 105, 105);
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TImage::~TImage() {
    // Detached first, so that no change notice can reach this control while the picture is being
    // destroyed.
    FPicture->OnChange = nullptr;
    delete FPicture;
}

void TImage::SetStretch(bool Value) {
    FStretch = Value;
    Invalidate();
}
void TImage::SetCenter(bool Value) {
    FCenter = Value;
    Invalidate();
}
void TImage::SetProportional(bool Value) {
    FProportional = Value;
    Invalidate();
}
void TImage::SetTransparent(bool Value) {
    FTransparent = Value;
    PictureChanged();
}
void TImage::SetAutoSize(bool Value) {
    FAutoSize = Value;
    PictureChanged();
}

void TImage::PictureChanged() {
    if (TGraphic* g = FPicture->Graphic()) {
        g->SetTransparent(FTransparent);
        if (FAutoSize && g->Width() > 0 && g->Height() > 0) SetBounds(Left(), Top(), g->Width(), g->Height());
    }
    Invalidate();
}

TRect TImage::DestRect() {
    int w = FPicture->Width(), h = FPicture->Height();
    const int cw = ClientWidth(), ch = ClientHeight();
    // Proportional alone only shrinks a picture that is too large; with Stretch it also enlarges.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            const double aspect = static_cast<double>(w) / h;
            // Fits the longer side first, then refits if the other overflows: 200x100 in a 100x40
            // area becomes 100x50, then 80x40.
            if (w > h) {
                w = cw;
                h = static_cast<int>(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = static_cast<int>(ch * aspect);
                }
            } else {
                h = ch;
                w = static_cast<int>(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = static_cast<int>(cw / aspect);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    TRect r(0, 0, w, h);
    // For a picture larger than the area the offsets are negative, cutting both sides evenly.
    if (FCenter) OffsetRect(&r, (cw - w) / 2, (ch - h) / 2);
    return r;
}

void TImage::Paint() {
    TGraphic* g = FPicture->Graphic();
    if (g == nullptr || g->Empty()) return;
    Canvas()->StretchDraw(DestRect(), g);
}
