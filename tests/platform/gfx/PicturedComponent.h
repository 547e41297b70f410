#pragma once
// A component whose published properties hold a bitmap, a picture and an icon, for the
// tests of graphics that travel through component streaming.
#include "platform/gfx/Picture.h"
#include "platform/rtl/Filer.h"

class TPictured : public TComponent {
public:
    using TComponent::TComponent;
    TBitmap* Bitmap() { return &FBitmap; }
    void SetBitmap(TBitmap* Value) { FBitmap.Assign(Value); }
    TPicture* Picture() { return &FPicture; }
    TIcon* Icon() { return &FIcon; }

    const TPropList& PublishedProperties() const override {
        static const TPropList list = TPublisher<TPictured>(TComponent::PublishedProperties())
                                          .Object("Bitmap", &TPictured::Bitmap, &TPictured::SetBitmap)
                                          .Object("Picture", &TPictured::Picture)
                                          .Object("Icon", &TPictured::Icon)
                                          .List();
        return list;
    }

private:
    TBitmap FBitmap;
    TPicture FPicture;
    TIcon FIcon;
};
