#pragma once
// The library's windowless controls stand on this chain over the platform's graphic
// control: TZEVControl (theme switch, mouse enter and exit, an update counter, a bounds
// event, the background services), TZEVBaseControl (a picture of an image list and the
// bitmap effects), TZEVBaseGraphicControl (transparency) and TZEVGraphicControl (a
// bevel). TZEVContainerComponent is the non-visual twin of the image-list link.
#include <memory>

#include "controls/base/ZEVBevel.h"
#include "controls/base/ZEVEffects.h"
#include "controls/base/intfZEVBase.h"
#include "platform/ui/Controls.h"

class TZEVChangeLink;
class TZEVCustomImageList;

enum TZEVBoundsChangeState : Byte { bcSize, bcPos };
using TZEVBoundsChangeStates = TSet<TZEVBoundsChangeState>;
using TZEVOnBoundsChangeEvent = std::function<void(TObject* Sender, TZEVBoundsChangeStates State)>;

class TZEVControl : public TGraphicControl, public IZEVThemes, public IZEVBackground {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

    // The interfaces are offered without counting: the owner frees the control.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // IZEVThemes
    bool GetCtlXP() override { return FCtlXP; }
    void SetCtlXP(bool Value) override;
    bool ControlSupportsXP() override { return false; }
    bool CtlXP() const { return FCtlXP; }
    // Styles are drawn when the class supports them and both switches are on.
    bool UseXP();
    virtual void DoThemeChanged();

    // IZEVBackground: what the container offers under this control.
    TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    // Copies the background area under Src onto the canvas at Dest.
    bool BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) override;
    bool isTransparentSet() override { return false; }
    TPoint BackMapPoint(const TPoint& Point) override;
    HPALETTE BackBitmapPalette() override { return nullptr; }
    void BackUpdate() override {}
    TControl* BackControl(Integer) override { return nullptr; }
    Integer BackControlCount() override { return 0; }

    // The counter brackets changes; the change at the outermost EndUpdate repaints.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate(bool DoChange);
    bool IsUpdating() const { return FUpdateCount > 0; }
    // A setting changed: repaints unless updating, loading, reading or being destroyed.
    virtual void GetChange(TObject* Sender);
    // True: the control has nothing of its own to paint.
    virtual bool GetEmpty() { return true; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    const TZEVAboutVar& About() const { return FAbout; }
    void SetAbout(const TZEVAboutVar& Value) { FAbout = Value; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TZEVOnBoundsChangeEvent OnBoundsChange;

protected:
    virtual void BoundsChange(TZEVBoundsChangeStates State);
    virtual void MouseEnter();
    virtual void MouseExit();
    void WndProc(TMessage& Message) override;
    void DrawDashedFrame();
    void FillControl();
    void SetCtlXPField(bool Value) { FCtlXP = Value; }

private:
    TZEVAboutVar FAbout;
    Integer FUpdateCount = 0;
    bool FCtlXP = false;
};

class TZEVBaseControl : public TZEVControl {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVBaseControl(TComponent* AOwner);
    ~TZEVBaseControl() override;

    TZEVCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TZEVCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    Integer ListIndex() const { return FListIndex; }
    // Index 0 ImageIndex, 1 ListIndex; a negative or unchanged value is ignored.
    void SetIndex(Integer Index, Integer Value);
    void SetImageIndex(Integer Value) { FImageIndex = Value; }
    // True unless the list holds the picture (ListIndex, ImageIndex).
    bool IMLEmpty();
    TZEVBitmapEffectObject* BackFX() const { return FBackFX.get(); }
    void SetBackFX(TZEVBitmapEffectObject* Value) { FBackFX->Assign(Value); }
    // R's corners from client to screen coordinates.
    void GetScreenRect(TRect& R);

    void BackUpdate() override;
    void Loaded() override;
    // "Internal": a list of the global container, streamed as its identifier.
    void DefineProperties(TFiler* Filer) override;

protected:
    // Whether a background change must repaint the control.
    virtual bool CheckOptimized() { return false; }
    virtual void GetIMLChange(TObject* Sender) { GetChange(Sender); }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The list is stored as a reference only when it is not the global container's.
    bool HasControl() const;

private:
    TZEVCustomImageList* FImageList = nullptr;
    Integer FImageIndex = 0;
    Integer FListIndex = 0;
    std::unique_ptr<TZEVChangeLink> FChangeLink;
    std::unique_ptr<TZEVBitmapEffectObject> FBackFX;
};

class TZEVBaseGraphicControl : public TZEVBaseControl {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVBaseGraphicControl(TComponent* AOwner);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool isTransparentSet() override { return FTransparent; }
    void GetChange(TObject*) override { InvalidateControl(); }
    // Transparent off and the control opaque, without telling anyone.
    void DisableTransMode();

protected:
    using TControl::InvalidateControl;
    // A transparent control is invalidated, so that its parent paints under it first; an
    // opaque one is painted at once.
    void InvalidateControl();
    bool CheckOptimized() override;
    void Paint() override;
    void WndProc(TMessage& Message) override;

private:
    bool FTransparent = true;
};

class TZEVGraphicControl : public TZEVBaseGraphicControl {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVGraphicControl(TComponent* AOwner);
    ~TZEVGraphicControl() override;

    TZEVBevel* Bevel() const { return FBevel.get(); }
    void SetBevel(TZEVBevel* Value);
    Integer BevelExt() const { return FBevel->Extent(); }
    Integer DblBevelExt() const { return 2 * BevelExt(); }
    TRect BeveledRect() { return FBevel->ClientRect(ClientRect()); }

protected:
    void Paint() override;

private:
    std::unique_ptr<TZEVBevel> FBevel;
};

class TZEVContainerComponent : public TZEVCustomComponent {
public:
    explicit TZEVContainerComponent(TComponent* AOwner);
    ~TZEVContainerComponent() override;

    TZEVCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TZEVCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    Integer ListIndex() const { return FListIndex; }
    void SetIndex(Integer Index, Integer Value);
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual void GetIMLChange(TObject*) {}
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool HasControl() const;

private:
    TZEVCustomImageList* FImageList = nullptr;
    Integer FImageIndex = 0;
    Integer FListIndex = 0;
    std::unique_ptr<TZEVChangeLink> FChangeLink;
};
