#pragma once
// The base of the library's windowed controls (panels, group boxes, check boxes, edits,
// track and scroll bars) over the platform's custom control: transparency over the
// parent's background, the per-control visual-style switch with its theme handles and
// the themed edit frame, a flat look (a quiet face-coloured border unless focused or
// under the mouse), moving and sizing by the user, the image-list link and background
// effect, an update counter, the face-controller hooks, and the focus and mouse events
// that follow the platform's own.
#include <memory>

#include "controls/base/ZEVEffects.h"
#include "controls/base/Zevbase.h"
#include "controls/base/intfZEVBase.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/Controls.h"

class TZEV3DCaption;
class TZEVBevel;
class TZEVChangeLink;
class TZEVCustomImageList;
class TZEVFaceController;
class TZEVFillObject;

class TZEVCustomControl : public TCustomControl,
                          public IZEVThemes,
                          public IZEVFaceController,
                          public IZEVBackground,
                          public IZEVControlPosSize {
public:
    const TPropList& PublishedProperties() const override;
    explicit TZEVCustomControl(TComponent* AOwner);
    ~TZEVCustomControl() override;

    // The interfaces are offered without counting: the owner frees the control.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // ---- visual styles ----
    bool GetCtlXP() override { return FCtlXP; }
    void SetCtlXP(bool Value) override;
    bool ControlSupportsXP() override { return false; }
    bool CtlXP() const { return FCtlXP; }
    // Styles are drawn when the class supports them, the application's switch is on,
    // a theme is active and the border switch (the face controller's, or CtlXP) is on.
    bool UseXP();
    virtual void DoThemeChanged();
    virtual bool IsXPPartiallyTransparent() { return true; }
    // The visual style paints the parent's background under a transparent control that
    // finds no background bitmap above it.
    virtual bool XPSupportsTransparency();
    virtual void CreateXPThemeHandles();
    virtual void FreeXPThemeHandles();
    virtual WideString GetXPMainThemeClass() { return u"EDIT"; }
    HTHEME ThemeHandle() const { return FTheme; }
    HTHEME GripThemeHandle() const { return FGripTheme; }

    // ---- moving and sizing by the user ----
    bool get_AllowMoving() override { return FAllowMoving; }
    void set_AllowMoving(bool Value) override { FAllowMoving = Value; }
    bool get_AllowSizing() override { return FAllowSizing; }
    void set_AllowSizing(bool Value) override { FAllowSizing = Value; }
    bool get_ControlLocked() override { return FControlLocked; }
    void set_ControlLocked(bool Value) override { FControlLocked = Value; }
    void set_OnMove(const TNotifyEvent& Value) override { OnMove = Value; }
    TNotifyEvent get_OnMove() override { return OnMove; }
    bool AllowMoving() const { return FAllowMoving; }
    void SetAllowMoving(bool Value) { FAllowMoving = Value; }
    bool AllowSizing() const { return FAllowSizing; }
    void SetAllowSizing(bool Value) { FAllowSizing = Value; }
    bool ControlLocked() const { return FControlLocked; }
    void SetControlLocked(bool Value) { FControlLocked = Value; }
    bool SizeGrip() const { return FSizeGrip; }
    // The window is made again (unless loading): the grip has a theme handle of its own.
    void SetShowGrip(bool Value);
    void SetSizeGrip(bool Value) { SetShowGrip(Value); }
    // The area in which a press starts moving, and the grip square.
    TRect GetMoveRect() override { return ClientRect(); }
    virtual TRect GetSizeRect() { return ClientRect(); }
    virtual void DoMove();

    // ---- what a face controller asks ----
    bool fcGetFocused() override { return Focused(); }
    bool fcGetMouseAbove() override { return FMouseAbove; }
    bool fcGetTransparent() override { return FTransparent; }
    bool fcGetBackCtlXP() override { return FCtlXP; }
    bool fcGetBorderCtlXP() override { return FCtlXP; }
    bool fcGetBorderCtl3D() override { return Ctl3D(); }
    bool fcGetEnabled() override { return Enabled(); }
    TColor fcGetBackColor() override { return Color(); }

    // ---- what painting uses: the face controller's answer first ----
    virtual TFont* GetFont();
    virtual TZEV3DCaption* GetFont3D();
    virtual bool GetTransparent();
    virtual bool GetBackCtlXP();
    virtual TColor GetBackColor();
    virtual TZEVFillObject* GetFillObject();
    virtual TZEVBitmapEffectObject* GetBackFX();
    virtual bool GetBorderCtlXP();
    virtual bool GetBorderCtl3D();
    virtual TZEVBevel* GetBevel();

    // ---- settings ----
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TZEVCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TZEVCustomImageList* Value);
    Integer ImageIndex() const { return FImageIndex; }
    Integer ListIndex() const { return FListIndex; }
    // Index 0 ImageIndex, 1 ListIndex; a negative or unchanged value is ignored.
    void SetIndex(Integer Index, Integer Value);
    void SetImageIndex(Integer Value) { SetIndex(0, Value); }
    void SetListIndex(Integer Value) { SetIndex(1, Value); }
    // True unless the list holds the picture (ListIndex, ImageIndex).
    bool IMLEmpty();
    TZEVBitmapEffectObject* BackFX() const { return FBackFX.get(); }
    void SetBackFXObject(TZEVBitmapEffectObject* Value) { FBackFX->Assign(Value); }
    void SetBackFX(TZEVBitmapEffectObject* Value) { SetBackFXObject(Value); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool FocusedLook() const { return FFocusedLook; }
    // Clearing it on a flat control restores the quiet border.
    void SetFocusedLook(bool Value);
    // The control hands its background effect on to its children.
    bool PassBackFX() const { return FPassBackFX; }
    void SetPassBackFX(bool Value);
    TZEVFaceController* FaceController() const { return FFaceController; }
    void SetFaceController(TZEVFaceController* Value);
    bool MouseAbove() const { return FMouseAbove; }
    void ForceMouseAbove() { FMouseAbove = true; }
    void SetMouseAbove() { FMouseAbove = true; }
    void ForceMouseNotAbove() { FMouseAbove = false; }
    const TZEVAboutVar& About() const { return FAbout; }
    void SetAbout(const TZEVAboutVar& Value) { FAbout = Value; }

    // ---- changes ----
    virtual void GetChange(TObject* Sender);
    virtual void GetIMLChange(TObject* Sender) { GetChange(Sender); }
    // True: the control has nothing of its own to paint.
    virtual bool GetEmpty() { return true; }
    virtual bool GetReadOnly() { return false; }
    void BeginUpdate() { ++FUpdateCount; }
    // The counter never goes below 0; at 0 with DoChange the control repaints.
    virtual void EndUpdate(bool DoChange);
    bool IsUpdating() const { return FUpdateCount > 0; }

    // ---- the background offered to children ----
    TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    bool BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) override;
    bool isTransparentSet() override { return FTransparent; }
    TPoint BackMapPoint(const TPoint& Point) override { return Point; }
    HPALETTE BackBitmapPalette() override;
    // The effect buffer is dropped, the control repaints at once and its background
    // users among the children follow.
    void BackUpdate() override;
    TControl* BackControl(Integer Index) override { return Controls(Index); }
    Integer BackControlCount() override { return ControlCount(); }

    // R's corners from client to screen coordinates.
    void GetScreenRect(TRect& R);
    // Invalidates the control's bounds on its parent.
    void InvalidateFrame();
    void DefineProperties(TFiler* Filer) override;

    TNotifyEvent OnAfterEnter;
    TNotifyEvent OnAfterExit;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TNotifyEvent OnMove;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;

    virtual void DoForwardBackFX() {}
    virtual void DoFlatChanged() {}
    // Whether the control copies its background from a bitmap above it.
    virtual bool CheckOptimized();
    virtual void FillControl();
    virtual void MouseEnter();
    virtual void MouseExit();
    // The quiet border of a flat control, and the highlighted one.
    virtual void RestoreBorderBack();
    virtual void RestoreBorderFront();
    virtual void GetXPBevelParams(WideString& ClassName, int& Part, int& State);
    void BevelXP(TCanvas* Canvas, const TRect& R);
    // R repainted with the background (a copy of the parent's, or Color).
    void RepBack(const TRect& R);
    void DrawDashedFrame();
    // The window's own border frames of RestoreBorderFront and RestoreBorderBack.
    void PaintFrontFrame();
    void PaintBackFrame();
    // The list is stored as a reference only when it is not the global container's.
    bool HasControl() const;
    bool IsBusy() const;
    bool Hot() const { return FHot; }

private:
    void HitTest(TMessage& Message);
    void RaiseToTop();

    TZEVAboutVar FAbout;
    bool FBringToFront = true;
    bool FThemeErased = false;
    bool FHot = false;
    bool FPassBackFX = false;
    bool FMouseAbove = false;
    bool FFocusedLook = false;
    bool FFlat = false;
    bool FTransparent = false;
    TZEVCustomImageList* FImageList = nullptr;
    Integer FImageIndex = 0;
    Integer FListIndex = 0;
    std::unique_ptr<TZEVChangeLink> FChangeLink;
    bool FAllowMoving = false;
    bool FAllowSizing = false;
    bool FSizeGrip = false;
    bool FMoving = false;
    bool FControlLocked = false;
    Byte FSizingBorder = 4;
    TZEVFaceController* FFaceController = nullptr;
    std::unique_ptr<TZEVBitmapEffectObject> FBackFX;
    Integer FUpdateCount = 0;
    bool FCtlXP = true;
    HTHEME FTheme = nullptr;
    HTHEME FGripTheme = nullptr;
};
