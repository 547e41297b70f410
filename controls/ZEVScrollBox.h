#pragma once
// The library's scroll box: the platform's scroll box with a library bevel painted in
// its non-client area (or the window's native border, or a one-pixel themed frame),
// transparency over the parent's background with repainting thinned out while it
// scrolls, an option that keeps windows only for the children in view, and the
// library's background for its children.
//   TZEVScrollBoxBevel    its bevel, in the Windows mode (the native border) unless set;
//   TZEVCustomScrollBox   the scroll box.
#include <memory>

#include "controls/base/ZEVBevel.h"
#include "controls/base/Zevbase.h"
#include "controls/base/intfZEVBase.h"
#include "platform/gfx/Themes.h"
#include "platform/ui/controls/ScrollBoxes.h"

class TControlCanvas;

class TZEVScrollBoxBevel : public TZEVBevel {
public:
    // The Windows mode is the window's own border, in the non-client area.
    TZEVScrollBoxBevel() {
        SetSupport(true);
        SetMode(bmWindows);
    }
};

class TZEVCustomScrollBox : public TScrollBox, public IZEVThemes, public IZEVBackground {
public:
    explicit TZEVCustomScrollBox(TComponent* AOwner);
    ~TZEVCustomScrollBox() override;
    const TPropList& PublishedProperties() const override;

    // The interfaces are offered without counting: the owner frees the box.
    HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
    int _AddRef() override { return -1; }
    int _Release() override { return -1; }

    // ---- settings ----
    const TZEVAboutVar& About() const { return FAbout; }
    void SetAbout(const TZEVAboutVar& Value) { FAbout = Value; }
    TZEVScrollBoxBevel* Bevel() const { return FBevel.get(); }
    void SetBevel(TZEVBevel* Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }
    // While a transparent box scrolls it repaints on every Delta-th scroll message; 0 is refused.
    Byte Delta() const { return FDelta; }
    void SetDelta(Byte Value);
    bool SaveResources() const { return FSaveResources; }
    void SetSaveResources(bool Value);
    // The box has no border style of its own: its bevel is its border.
    TBorderStyle BorderStyle() const { return bsNone; }
    TBorderStyle GetBorderStyle() const { return bsNone; }
    void SetBorderStyle(TBorderStyle) {}
    // The window exists and shows both scroll bars.
    bool ScrollBarsVisible();

    // ---- visual styles ----
    bool GetCtlXP() override { return FCtlXP; }
    void SetCtlXP(bool Value) override;
    bool ControlSupportsXP() override { return true; }
    bool CtlXP() const { return FCtlXP; }
    bool UseXP();
    virtual void DoThemeChanged();
    virtual bool IsXPPartiallyTransparent() { return true; }
    virtual bool XPSupportsTransparency();
    virtual void CreateXPThemeHandles();
    virtual void FreeXPThemeHandles();
    HTHEME ThemeHandle() const { return FTheme; }

    // ---- the background offered to children ----
    bool BackBitmapCheck() override;
    TBitmap* BackBitmap() override;
    TPoint BackMapPoint(const TPoint& Point) override;
    bool BackDrawArea(TCanvas* Canvas, const TRect& Dest, const TPoint& Src, Integer Flags) override;
    bool isTransparentSet() override { return FTransparent; }
    HPALETTE BackBitmapPalette() override;
    void BackUpdate() override;
    TControl* BackControl(Integer Index) override { return Controls(Index); }
    Integer BackControlCount() override { return ControlCount(); }

    virtual void GetChange(TObject* Sender);
    // Children out of view give up their windows; those in view get theirs back.
    void DestroyHandleForInvisibleControls();

    TNotifyEvent OnScroll;
    // Called at the end of each paint.
    TNotifyEvent PaintNotify;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    virtual void Paint();
    virtual void GetXPBevelParams(WideString& ClassName, int& Part, int& State);
    // The themed one-pixel frame over R; answers the rectangle inside it.
    TRect BevelXP(TCanvas* Canvas, const TRect& R);
    void PaintBevel();
    // Transparent and a background picture is on offer.
    bool Optimized();

private:
    bool IsBusy() const;
    void Scrolled(TMessage& Message);

    TZEVAboutVar FAbout;
    std::unique_ptr<TZEVScrollBoxBevel> FBevel;
    std::unique_ptr<TControlCanvas> FCanvas;
    bool FCtlXP = true;
    bool FTransparent = false;
    bool FFullRepaint = false;
    Byte FDelta = 1;
    Byte FScrollCounter = 0;
    bool FSaveResources = false;
    bool FPainted = false;
    HTHEME FTheme = nullptr;
};
