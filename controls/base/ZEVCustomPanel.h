#pragma once
// The panel chain between the windowed base and the library's panels, group boxes,
// edits, button panel, scroll and track bars:
//   TZEVCustomPanel        an opaque container in the face colour that can copy its
//                          parent's background when transparent;
//   TZEVCustomBevelPanel   a bevel that narrows the area children are aligned in, is
//                          painted in the client area (or given to the window as its
//                          native border in the Windows mode), drives the flat and focus
//                          look, and a sizing grip;
//   TZEVCustomParentPanel  a background buffer (an image-list picture) that transparent
//                          children copy from;
//   TZEVCustomPanelFill    a buffer painted by a fill object, and a caption with a 3-D or
//                          rotated effect.
#include <functional>
#include <memory>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVBevel.h"
#include "controls/base/ZEVCustomControl.h"
#include "controls/base/ZEVFillObjects.h"

class TBitmap;

class TZEVCustomPanel : public TZEVCustomControl {
public:
    explicit TZEVCustomPanel(TComponent* AOwner);

    TBitmap* BackBitmap() override;
    // Measured inside the panel's own border.
    TPoint BackMapPoint(const TPoint& P) override;
    // Copies the parent's background under the panel's area Dest (moved by Src).
    bool BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) override;

protected:
    void WndProc(TMessage& Message) override;
};

class TZEVCustomBevelPanel : public TZEVCustomPanel {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVCustomBevelPanel(TComponent* AOwner);
    ~TZEVCustomBevelPanel() override;

    TZEVBevel* Bevel() const { return FBevel.get(); }
    void SetBevel(TZEVBevel* Value) { FBevel->Assign(Value); }
    // True: a bevel change only repaints, rather than making the window again.
    bool NoHandleUpdate() const { return FNoHandleUpdate; }
    void SetNoHandleUpdate(bool Value) { FNoHandleUpdate = Value; }
    Integer BevelExt() const { return FBevel->Extent(); }
    Integer DblBevelExt() const { return 2 * BevelExt(); }
    TRect BeveledRect() { return FBevel->ClientRect(ClientRect()); }

    bool ControlSupportsXP() override { return false; }
    TZEVBevel* GetBevel() override;
    void GetChange(TObject* Sender) override;
    bool GetEmpty() override;
    // The grip square in the bottom-right corner inside the bevel.
    TRect GetSizeRect() override;
    void DoThemeChanged() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void MouseEnter() override;
    void DoEnter() override;
    void RestoreBorderBack() override;
    void RestoreBorderFront() override;
    bool WindowsMode() const { return FBevel->Mode() == bmWindows; }
    void PaintGrip();

private:
    std::unique_ptr<TZEVBevel> FBevel;
    bool FNoHandleUpdate = false;
};

// Whether a windowed control is a form display, whose background the panels on a form
// it shows take part in; no control is one until form displays exist.
using TZEVFormDisplayTest = std::function<bool(TWinControl* Control)>;
TZEVFormDisplayTest& ZEVFormDisplayTest();

class TZEVCustomParentPanel : public TZEVCustomBevelPanel {
public:
    explicit TZEVCustomParentPanel(TComponent* AOwner);
    ~TZEVCustomParentPanel() override;

    bool FDSupport() const { return FFDSupport; }
    void SetFDSupport(bool Value);
    // Cooperating with a form display: FDSupport, transparent, and the parent's parent is one.
    bool FormDispSupport();
    // Makes or drops the background buffer; without Force (a resize) a buffer that still
    // covers the client area is kept.
    virtual void CreateBack(bool Force);
    virtual void DrawBack(TCanvas*, const TRect&) {}

    bool CheckOptimized() override;
    bool GetEmpty() override;
    void GetChange(TObject* Sender) override;
    void GetIMLChange(TObject* Sender) override;
    bool BackBitmapCheck() override;
    TBitmap* BackBitmap() override;
    TPoint BackMapPoint(const TPoint& P) override;
    bool BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) override;
    void BackUpdate() override;

protected:
    void DoForwardBackFX() override;
    void FillControl() override;
    void Loaded() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    // The form display's background interface, when the panel cooperates with one.
    IZEVBackground* FormDisplayBackground();

    std::unique_ptr<TBitmap> FBack;

private:
    bool FFDSupport = false;
};

class TZEVCustomPanelFill : public TZEVCustomParentPanel {
public:
    explicit TZEVCustomPanelFill(TComponent* AOwner);
    ~TZEVCustomPanelFill() override;

    TZEVAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TZEVAlignment Value);
    TZEVFxCaption* CaptionFx() const { return FCaptionFx.get(); }
    void SetCaptionFx(TZEVFxCaption* Value) { FCaptionFx->Assign(Value); }
    TZEVFillObject* FillObject() const { return FFillObject.get(); }
    void SetFillObject(TZEVFillObject* Value) { FFillObject->Assign(Value); }
    // The bevel is painted without its flat band and inner space.
    bool TransparentBorder() const { return FTransparentBorder; }
    void SetTransparentBorder(bool Value);

    void CreateBack(bool Force) override;
    void GetChange(TObject* Sender) override;
    void GetIMLChange(TObject* Sender) override;
    bool GetEmpty() override;
    TZEVFillObject* GetFillObject() override;
    TZEV3DCaption* GetFont3D() override;

protected:
    virtual void DrawCaption(const TRect& R, TZEVAlignment Alignment);
    void Loaded() override;
    void Paint() override;
    void Resize() override;
    void WndProc(TMessage& Message) override;

private:
    TZEVAlignment FAlignment = agCenter;
    std::unique_ptr<TZEVFxCaption> FCaptionFx;
    std::unique_ptr<TZEVFillObject> FFillObject;
    bool FTransparentBorder = false;
};
