#pragma once
// The services library controls offer each other: visual styles, a shared background,
// the states a face controller reads, and moving and sizing by the user. A component
// implements the counting operations without freeing itself; ZEVSupports asks for an
// interface.
#include "platform/gfx/Colors.h"
#include "platform/gfx/GdiObject.h"
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Interfaces.h"

class TBitmap;
class TCanvas;
class TControl;

class IZEVThemes : public virtual IInterface {
public:
    static constexpr TGUID IID{0x5A455601, 0x0001, 0x4C49, {0x42, 0x52, 0x41, 0x52, 0x59, 0x00, 0x00, 0x01}};
    virtual bool GetCtlXP() = 0;
    virtual void SetCtlXP(bool Value) = 0;
    virtual bool ControlSupportsXP() = 0;

protected:
    ~IZEVThemes() = default;
};

class IZEVBackground : public virtual IInterface {
public:
    static constexpr TGUID IID{0x5A455601, 0x0002, 0x4C49, {0x42, 0x52, 0x41, 0x52, 0x59, 0x00, 0x00, 0x02}};
    virtual TBitmap* BackBitmap() = 0;
    virtual bool BackBitmapCheck() = 0;
    virtual bool BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) = 0;
    virtual bool isTransparentSet() = 0;
    virtual TPoint BackMapPoint(const TPoint& Point) = 0;
    virtual HPALETTE BackBitmapPalette() = 0;
    virtual void BackUpdate() = 0;
    virtual TControl* BackControl(Integer Index) = 0;
    virtual Integer BackControlCount() = 0;

protected:
    ~IZEVBackground() = default;
};

class IZEVFaceController : public virtual IInterface {
public:
    static constexpr TGUID IID{0x32BE634B, 0x1A6E, 0x4975, {0x99, 0x75, 0x24, 0x18, 0x36, 0x29, 0x3C, 0x61}};
    virtual bool fcGetFocused() = 0;
    virtual bool fcGetMouseAbove() = 0;
    virtual bool fcGetTransparent() = 0;
    virtual bool fcGetBackCtlXP() = 0;
    virtual bool fcGetBorderCtlXP() = 0;
    virtual bool fcGetBorderCtl3D() = 0;
    virtual bool fcGetEnabled() = 0;
    virtual TColor fcGetBackColor() = 0;

protected:
    ~IZEVFaceController() = default;
};

class IZEVControlPosSize : public virtual IInterface {
public:
    static constexpr TGUID IID{0x5A455601, 0x0004, 0x4C49, {0x42, 0x52, 0x41, 0x52, 0x59, 0x00, 0x00, 0x04}};
    virtual bool get_AllowMoving() = 0;
    virtual void set_AllowMoving(bool Value) = 0;
    virtual bool get_AllowSizing() = 0;
    virtual void set_AllowSizing(bool Value) = 0;
    virtual bool get_ControlLocked() = 0;
    virtual void set_ControlLocked(bool Value) = 0;
    virtual TRect GetMoveRect() = 0;
    virtual void set_OnMove(const TNotifyEvent& Value) = 0;
    virtual TNotifyEvent get_OnMove() = 0;

protected:
    ~IZEVControlPosSize() = default;
};

// Intf gets the interface IID of Object as its QueryInterface answers it (a pointer to
// that interface); false for a missing object or one without the interface.
bool ZEVSupports(TObject* Object, const TGUID& IID, void** Intf);
template <class I>
bool ZEVSupports(TObject* Object, I*& Intf) {
    void* p = nullptr;
    const bool found = ZEVSupports(Object, I::IID, &p);
    Intf = static_cast<I*>(p);
    return found;
}

// How a control that offers visual styles and paints a background for its children
// answers a query for IID: Obj gets that interface of Self (the styles one for
// IInterface), or null with E_NOINTERFACE.
template <class TControlClass>
HRESULT ZEVQueryThemesBackground(TControlClass* Self, const TGUID& IID, void** Obj) {
    if (IID == IZEVThemes::IID)
        *Obj = static_cast<IZEVThemes*>(Self);
    else if (IID == IZEVBackground::IID)
        *Obj = static_cast<IZEVBackground*>(Self);
    else if (IID == IID_IInterface)
        *Obj = static_cast<IInterface*>(static_cast<IZEVThemes*>(Self));
    else {
        *Obj = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}
