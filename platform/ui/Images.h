#pragma once
// The image control: a picture drawn at its natural size, centred, stretched to the
// control or scaled keeping its proportions, with its transparent colour left out
// when Transparent is on.
#include "platform/gfx/Picture.h"
#include "platform/ui/Controls.h"

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* Picture() const { return FPicture; }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // Sizes the control to the picture.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override;
    // The rectangle the picture is drawn in (client coordinates).
    TRect DestRect();

protected:
    void Paint() override;

private:
    void PictureChanged();

    TPicture* FPicture;
    bool FStretch = false, FCenter = false, FProportional = false, FTransparent = false, FAutoSize = false;
};
