/*
 * Both loading and drawing use a temporary picture that is gone when the method returns. Only the
 * name and size are kept, so a file changed after SetFilename is drawn with its new content while
 * Width and Height still give the size read earlier.
 */
#include "grid/VerObjFilePicture.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Picture.h"

void TFilePicture::SetFilename(const String& Value) {
    FFilename = Value;
    TPicture Picture;
    Picture.LoadFromFile(Value);
    FWidth = Picture.Width();
    FHeight = Picture.Height();
}

void TFilePicture::DrawPicture(TCanvas* Canvas, const TRect& Rect) const {
    if (FFilename.empty()) return;
    TPicture Picture;
    Picture.LoadFromFile(FFilename);
    Canvas->StretchDraw(Rect, Picture.Graphic());
}

void TFilePicture::Assign(TPersistent* Source) {
    if (auto* Other = dynamic_cast<TFilePicture*>(Source)) {
        FFilename = Other->FFilename;
        FWidth = Other->FWidth;
        FHeight = Other->FHeight;
        return;
    }
    // A null source or one of another class fails the cast and is left to the base class.
    TPersistent::Assign(Source);
}
