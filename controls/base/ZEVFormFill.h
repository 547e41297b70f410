#pragma once
// A component that paints its owner form's client background itself: from an item of
// an image list (TZEVBack), or through an owner-draw event. It hooks the form's window
// procedure and answers the erase message; it offers no background bitmap to the
// controls on the form, but tells them to update when the form's area changes.
#include <functional>
#include <memory>

#include "controls/base/ZEVWndProcComponent.h"
#include "controls/base/intfZEVBase.h"

class TCanvas;
class TZEVChangeLink;
class TZEVCustomImageList;

enum TZEVPaintMode : Byte { pcNone, pcControl, pcOwnerDraw };
using TZEVPaintEvent = std::function<void(TObject* Sender, TCanvas* aCanvas, const TRect& Dest)>;

class TZEVCustomFormFill : public TZEVWndProcComponent, public IZEVBackground {
public:
    explicit TZEVCustomFormFill(TComponent* AOwner);
    ~TZEVCustomFormFill() override;
    const TPropList& PublishedProperties() const override;

    // The interfaces are offered without counting: the owner frees the component.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // ---- IZEVBackground: no bitmap of its own; the form's controls are its users ----
    TBitmap* BackBitmap() override { return nullptr; }
    bool BackBitmapCheck() override { return false; }
    bool BackDrawArea(TCanvas*, const TRect&, const TPoint&, Integer) override { return false; }
    bool isTransparentSet() override { return false; }
    TPoint BackMapPoint(const TPoint& Point) override { return Point; }
    HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override;
    TControl* BackControl(Integer Index) override;
    Integer BackControlCount() override;

    bool DefaultFill() const { return FDefaultFill; }
    void SetDefaultFill(bool Value) { FDefaultFill = Value; }
    TZEVCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TZEVCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    Integer ListIndex() const { return FListIndex; }
    // Index 0 ImageIndex, 1 ListIndex; negative or unchanged values are ignored.
    void SetIndex(Integer Index, Integer Value);
    void SetImageIndex(Integer Value) { SetIndex(0, Value); }
    void SetListIndex(Integer Value) { SetIndex(1, Value); }
    // True unless the list holds the picture (ListIndex, ImageIndex).
    bool IMLEmpty();
    TZEVPaintMode PaintMode() const { return FPaintMode; }
    void SetPaintMode(TZEVPaintMode Value);

    void Init() override;
    void RestoreState() override;
    void WndProc(TMessage& Message) override;
    void GetChange(TObject* Sender) override;
    void DefineProperties(TFiler* Filer) override;
    // Repaints the whole form, its background erased.
    void Invalidate();

    TZEVPaintEvent OnPaint;

protected:
    virtual void GetIMLChange(TObject* Sender);
    // Paints the form's client area on DC; true when the erase is done.
    virtual bool PaintClientArea(HDC DC);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool HasControl() const;
    bool IsBusy() const;

private:
    void InvalidateOwner(bool Erase);

    bool FDefaultFill = true;
    TZEVCustomImageList* FImageList = nullptr;
    Integer FImageIndex = 0;
    Integer FListIndex = 0;
    TZEVPaintMode FPaintMode = pcControl;
    std::unique_ptr<TZEVChangeLink> FChangeLink;
};

class TZEVBack : public TZEVCustomFormFill {
public:
    using TZEVCustomFormFill::TZEVCustomFormFill;

protected:
    // The image list's item clipped into the client area in pcControl; otherwise the
    // owner-draw path.
    bool PaintClientArea(HDC DC) override;
};
