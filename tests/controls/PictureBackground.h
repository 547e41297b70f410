// A container that offers a plain teal picture under its children, as the library's
// panels offer theirs: the transparent controls' tests look for it behind them.
#pragma once

#include "controls/base/intfZEVBackGround.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Controls.h"

class PictureUnderChildren : public TCustomControl, public IZEVBackground {
public:
    explicit PictureUnderChildren(TComponent* AOwner) : TCustomControl(AOwner) {
        Picture.SetSize(600, 400);
        Picture.Canvas()->Brush()->SetColor(clTeal);
        Picture.Canvas()->FillRect({0, 0, 600, 400});
    }
    TBitmap Picture;

    // Answers for IZEVBackground alone and sets Obj to null for any other id. No reference is
    // counted: _AddRef and _Release give a fixed -1, so the container lives as long as its owner
    // keeps it.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
        *Obj = IID == IZEVBackground::IID ? static_cast<IZEVBackground*>(this) : nullptr;
        return *Obj != nullptr ? S_OK : E_NOINTERFACE;
    }
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }
    TBitmap* BackBitmap() override { return &Picture; }
    bool BackBitmapCheck() override { return true; }
    // Declines to draw; the picture is to be had from BackBitmap.
    bool BackDrawArea(TCanvas*, const TRect&, const TPoint&, Integer) override { return false; }
    bool isTransparentSet() override { return false; }
    // The container and its picture share one origin, so the point 10, 20 in the container is
    // pixel 10, 20 of the picture.
    TPoint BackMapPoint(const TPoint& P) override { return P; }
    HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override {}
    TControl* BackControl(Integer Index) override { return Controls(Index); }
    Integer BackControlCount() override { return ControlCount(); }
};
