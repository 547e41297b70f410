#pragma once
// The chart panel: the window control a chart draws on. TCustomDiaPanel owns the chart
// canvas, the 3-D switch and view, the panel's frame pen, shadow and margins, and runs
// the drawing cycle that serves the screen, bitmaps, metafiles, the clipboard and the
// printer; it also tells listeners of mouse and view events. TCustomDiaPanelExtended
// adds the zoom settings and their rubber band, the panning mode, and the background:
// colour or gradient, shadow and back image.
#include <memory>
#include <vector>

#include "charts/canvas/DiaCanvas.h"
#include "charts/canvas/DiaChartBrush.h"
#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/DiaGradient.h"
#include "charts/canvas/DiaPicture.h"
#include "charts/canvas/DiaShadow.h"
#include "charts/canvas/DiaView3DOptions.h"
#include "platform/gfx/Metafile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/Panels.h"

class TCustomDiaPanel;

// Steer every panel: clipping while printing or drawing into a metafile, whether the
// window erases its background, and whether bevels, border width and background are
// printed too.
extern bool DiaClipWhenPrinting;
extern bool DiaClipWhenMetafiling;
extern bool DiaEraseBack;
extern bool PrintDiaPanel;

// A panel that never shows its component name as a caption.
class TCustomPanelNoCaption : public TCustomPanel {
public:
    explicit TCustomPanelNoCaption(TComponent* AOwner);
};

// ---- events and their listeners

class TDiaEvent : public TObject {
public:
    TCustomDiaPanel* Sender = nullptr;   // set by the broadcast
};

enum TDiaMouseEventKind : int { meDown, meUp, meMove };

class TDiaMouseEvent : public TDiaEvent {
public:
    TDiaMouseEventKind Event = meDown;
    TMouseButton Button = mbLeft;
    TShiftState Shift;
    Integer X = 0;
    Integer Y = 0;
};

class TDiaView3DEvent : public TDiaEvent {};

class IDiaEventListener : public virtual IInterface {
public:
    virtual void DiaEvent(TDiaEvent* Event) = 0;

protected:
    ~IDiaEventListener() = default;
};

// Counted references to listeners, in the order they were added.
class TDiaEventListeners {
public:
    // The listener's index, appended when it is not yet in the list.
    Integer Add(IDiaEventListener* Listener);
    IDiaEventListener* Get(Integer Index) const { return FItems[static_cast<std::size_t>(Index)].get(); }
    // The index the listener had, or -1; its reference is released.
    Integer Remove(IDiaEventListener* Listener);
    Integer IndexOf(IDiaEventListener* Listener) const;
    Integer Count() const { return static_cast<Integer>(FItems.size()); }

private:
    std::vector<TInterfaceRef<IDiaEventListener>> FItems;
};

using TDiaPrintEvent = std::function<void(TCustomDiaPanel* Sender, TCanvas* Canvas, TRect& R)>;

enum TDiaUnits : int { muPercent, muPixels };

// Four sides, as margins are held: Left, Top, Right, Bottom.
struct TDiaMargins {
    Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TDiaMargins&) const = default;
};

class TZoomPanning;

class TCustomDiaPanel : public TCustomPanelNoCaption {
public:
    explicit TCustomDiaPanel(TComponent* AOwner);
    ~TCustomDiaPanel() override;

    // ---- overridable operations
    virtual TColor GetBackColor();
    // Draws the content into the drawing's bounds; the base draws nothing.
    virtual void InternalDraw(const TRect& UserRectangle);
    // Owned pens, shadows and pictures report changes here: the panel repaints.
    virtual void CanvasChanged(TObject* Sender);
    // The drawing cycle onto UserCanvas over UserRect.
    virtual void Draw(TCanvas* UserCanvas, const TRect& UserRect);
    // What exports and prints cover unless told otherwise.
    virtual TRect GetRectangle();
    virtual void DrawPanelBevels(TRect Rect);

    // Draws on the window's own canvas over the client rectangle.
    void Draw();
    void NonBufferDraw(TCanvas* ACanvas, const TRect& R);
    void DrawToMetaCanvas(TCanvas* ACanvas, const TRect& R);

    void Invalidate() override;
    void Assign(TPersistent* Source) override;
    void Loaded() override;
    const TPropList& PublishedProperties() const override;

    // ---- the canvas
    TCanvas3D* Canvas() const { return FCanvas; }
    TCanvas* ControlCanvas() const { return FControlCanvas; }
    // Replaces the drawing canvas (null is ignored); the new one takes the old one's settings.
    void SetInternalCanvas(TCanvas3D* NewCanvas);
    bool Monochrome() const { return FCanvas->Monochrome(); }
    void SetMonochrome(bool Value);
    bool BufferedDisplay() const { return FCanvas->UseBuffer(); }
    void SetBufferedDisplay(bool Value);
    bool CanClip();
    bool IsScreenHighColor();

    // ---- properties
    bool View3D() const { return FView3D; }
    void SetView3D(bool Value);
    TView3DOptions* View3DOptions() const { return FView3DOptions; }
    void SetView3DOptions(TView3DOptions* Value) { FView3DOptions->Assign(Value); }
    TDiaShadow* Shadow() const { return FShadow; }
    void SetShadow(TDiaShadow* Value) { FShadow->Assign(Value); }
    TChartHiddenPen* Border() const { return FBorder; }
    void SetBorder(TChartHiddenPen* Value) { FBorder->Assign(Value); }
    Integer BorderRound() const { return FBorderRound; }
    void SetBorderRound(Integer Value);
    // Index 0 Left, 1 Top, 2 Right, 3 Bottom.
    Integer GetMargin(Integer Index) const;
    void SetMargin(Integer Index, Integer Value);
    Integer MarginLeft() const { return FMargins.Left; }
    Integer MarginTop() const { return FMargins.Top; }
    Integer MarginRight() const { return FMargins.Right; }
    Integer MarginBottom() const { return FMargins.Bottom; }
    TDiaUnits MarginUnits() const { return FMarginUnits; }
    void SetMarginUnits(TDiaUnits Value);
    bool PrintProportional() const { return FPrintProportional; }
    void SetPrintProportional(bool Value) { FPrintProportional = Value; }
    TBorderStyle GetBorderStyle() const;
    void SetTheBorderStyle(TBorderStyle Value);

    // Store the value and repaint when it changed.
    void SetBooleanProperty(bool& Variable, bool Value);
    void SetIntegerProperty(Integer& Variable, Integer Value);
    void SetColorProperty(TColor& Variable, TColor Value);
    void SetDoubleProperty(double& Variable, double Value);
    void SetStringProperty(String& Variable, const String& Value);
    // A hatched brush whose colour is the back colour draws in black (white on black).
    void SetBrushCanvas(TColor AColor, TChartBrush* ABrush, TColor ABackColor);
    // The mouse position in client coordinates.
    TPoint GetCursorPos();

    // ---- export; every object returned belongs to the caller
    TBitmap* DiaCreateBitmap();
    TBitmap* DiaCreateBitmap(TColor AColor, const TRect& R, TPixelFormat APixelFormat);
    void SaveToBitmapFile(const String& FileName);
    void SaveToBitmapFile(const String& FileName, const TRect& R);
    TMetafile* DiaCreateMetafile(bool IsEnhanced, const TRect& R);
    void SaveToMetafile(const String& FileName);
    void SaveToMetafileEnh(const String& FileName);
    void SaveToMetafileRect(bool IsEnhanced, const String& FileName, const TRect& R);
    void CopyToClipboardBitmap();
    void CopyToClipboardBitmap(const TRect& R);
    void CopyToClipboardMetafile(bool IsEnhanced);
    void CopyToClipboardMetafile(bool IsEnhanced, const TRect& R);

    // ---- printing
    // Draws the panel into R of the printer's canvas; the caller runs the document.
    void PrintPartial(const TRect& R);
    void PrintPartialCanvas(TCanvas* PrintCanvas, const TRect& PrintRect);
    // One document holding the panel in R.
    void PrintRect(const TRect& R);
    void Print();
    void PrintPortrait();
    void PrintLandscape();
    void PrintOrientation(TPrinterOrientation AOrientation);
    TRect ChartPrintRect();
    TRect CalcProportionalMargins();
    // Left, Top, Right, Bottom in percent of the page.
    TRect GetPrintMargins() const;
    void SetPrintMargins(const TRect& Value);

    // ---- events
    TDiaEvent* BroadcastDiaEvent(TDiaEvent* Event);
    void BroadcastMouseEvent(TDiaMouseEventKind Kind, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void RemoveListener(IDiaEventListener* Listener);
    TDiaEventListeners* Listeners() const { return FListeners.get(); }

    TDiaPrintEvent OnBeforePrint;

    // ---- state of the drawing in progress, read by what draws on the panel
    bool DepthPerSeries = true;
    bool AllowRepaint = true;
    bool CancelMouse = false;
    TRect ChartBounds;
    Integer ChartWidth = 0;
    Integer ChartHeight = 0;
    Integer ChartXCenter = 0;
    Integer ChartYCenter = 0;
    Integer Height3D = 0;
    Integer Width3D = 0;
    TCursor SavedCursor = crDefault;
    TZoomPanning* Panning() const { return FPanning; }
    bool Printing = false;
    Integer PrintResolution = 0;
    bool CustomChartRect = false;
    TRect ChartRect;

protected:
    void DefineProperties(TFiler* Filer) override;
    void AssignTo(TPersistent* Dest) override;
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void Resize() override;

    // The chart rectangle from the margins, frame and shadow, unless it is the user's.
    void CalcChartRect();
    void ReCalcWidthHeight();
    void SetControlRounded();

    TDiaMargins FPrintMargins{15, 15, 15, 15};

private:
    void ReadBorderStyle(TReader* Reader);
    // Rescales R from the target into the panel's logical print size.
    void CalcMetaBounds(TRect& R, const TRect& AChartRect, Integer& WinWidth, Integer& WinHeight,
                        Integer& ViewWidth, Integer& ViewHeight);

    std::unique_ptr<TDiaEventListeners> FListeners;
    TCanvas* FControlCanvas = nullptr;
    bool FView3D = true;
    TView3DOptions* FView3DOptions = nullptr;
    TCanvas3D* FCanvas = nullptr;
    TDiaMargins FMargins{3, 4, 3, 4};
    TDiaUnits FMarginUnits = muPercent;
    bool FPrintProportional = true;
    TZoomPanning* FPanning = nullptr;
    TDiaShadow* FShadow = nullptr;
    TChartHiddenPen* FBorder = nullptr;
    Integer FBorderRound = 0;
    bool FRounding = false;
};

// Horizontal by vertical size of the canvas's device in millimetres; 0 when it has no height.
double ScreenRatio(TCanvas* ACanvas);
// A raised or lowered bevel Width lines wide (or rounded by RoundSize); R becomes the
// rectangle inside it.
void DrawBevel(TCanvas3D* ACanvas, TBevelCut Bevel, TRect& R, Integer RoundSize, Integer Width);

// ---- zoom and panning

// The state of one drag.
class TZoomPanning : public TPersistent {
public:
    // Starts a drag at (X, Y).
    void Activate(Integer X, Integer Y);
    // Swaps the corners so that (X0, Y0) is the upper left one.
    void Check();

    bool Active = false;
    Integer X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

class TDiaZoomPen : public TChartPen {
public:
    explicit TDiaZoomPen(TNotifyEvent ChangeEvent = nullptr);
    TColor DefaultColor() const { return FDefaultColor; }
    const TPropList& PublishedProperties() const override;

private:
    TColor FDefaultColor = clWhite;
};

class TDiaZoomBrush : public TChartBrush {
public:
    explicit TDiaZoomBrush(TNotifyEvent ChangeEvent = nullptr);
    const TPropList& PublishedProperties() const override;
};

enum TDiaZoomDirection : int { tzdHorizontal, tzdVertical, tzdBoth };

class TDiaZoom : public TZoomPanning {
public:
    TDiaZoom();
    ~TDiaZoom() override;

    // From another zoom only: all but MinimumPixels and UpLeftZooms.
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    bool Allow() const { return FAllow; }
    void SetAllow(bool Value) { FAllow = Value; }
    bool Animated() const { return FAnimated; }
    void SetAnimated(bool Value) { FAnimated = Value; }
    Integer AnimatedSteps() const { return FAnimatedSteps; }
    void SetAnimatedSteps(Integer Value) { FAnimatedSteps = Value; }
    // Made on first use: white, clear.
    TDiaZoomBrush* Brush();
    void SetBrush(TDiaZoomBrush* Value);
    bool HasBrush() const { return FBrush != nullptr; }
    TDiaZoomDirection Direction() const { return FDirection; }
    void SetDirection(TDiaZoomDirection Value) { FDirection = Value; }
    TShiftState KeyShift() const { return FKeyShift; }
    void SetKeyShift(TShiftState Value) { FKeyShift = Value; }
    Integer MinimumPixels() const { return FMinimumPixels; }
    void SetMinimumPixels(Integer Value) { FMinimumPixels = Value; }
    TMouseButton MouseButton() const { return FMouseButton; }
    void SetMouseButton(TMouseButton Value) { FMouseButton = Value; }
    // Made on first use: white.
    TDiaZoomPen* Pen();
    void SetPen(TDiaZoomPen* Value);
    bool HasPen() const { return FPen != nullptr; }
    bool UpLeftZooms() const { return FUpLeftZooms; }
    void SetUpLeftZooms(bool Value) { FUpLeftZooms = Value; }

private:
    bool FAllow = true;
    bool FAnimated = false;
    Integer FAnimatedSteps = 8;
    std::unique_ptr<TDiaZoomBrush> FBrush;
    TDiaZoomDirection FDirection = tzdBoth;
    TShiftState FKeyShift;
    Integer FMinimumPixels = 16;
    TMouseButton FMouseButton = mbLeft;
    std::unique_ptr<TDiaZoomPen> FPen;
    bool FUpLeftZooms = false;
};

// ---- back image

enum TDiaBackImageMode : int { pbmStretch, pbmTile, pbmCenter, pbmCustom };

class TCustomDiaPanelExtended;

class TBackImage : public TDiaPicture {
public:
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;
    // Draws the filtered graphic into R at depth Z (0: the panel background).
    void Draw(TCustomDiaPanelExtended* Panel, TRect R, Integer Z);

    bool Inside() const { return FInside; }
    void SetInside(bool Value);
    Integer Left() const { return FLeft; }
    void SetLeft(Integer Value);
    TDiaBackImageMode Mode() const { return FMode; }
    void SetMode(TDiaBackImageMode Value);
    Integer Top() const { return FTop; }
    void SetTop(Integer Value);

private:
    template <typename T>
    void Change(T& Field, T Value);
    bool FInside = false;
    Integer FLeft = 0;
    TDiaBackImageMode FMode = pbmStretch;
    Integer FTop = 0;
};

// ---- the extended panel

enum TPanningMode : int { pmNone, pmHorizontal, pmVertical, pmBoth };

class TCustomDiaPanelExtended : public TCustomDiaPanel {
public:
    explicit TCustomDiaPanelExtended(TComponent* AOwner);
    ~TCustomDiaPanelExtended() override;

    virtual void FillPanelRect(const TRect& Rect);
    // The panel background: parent colour and shadow, fill, back image, bevels.
    virtual void PanelPaint(const TRect& UserRect);
    // Fires OnUndoZoom, repaints and clears Zoomed.
    virtual void UndoZoom();

    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    TPanningMode AllowPanning() const { return FAllowPanning; }
    void SetAllowPanning(TPanningMode Value) { FAllowPanning = Value; }
    TDiaGradient* Gradient();
    void SetGradient(TDiaGradient* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    TDiaZoom* Zoom() const { return FZoom.get(); }
    void SetZoom(TDiaZoom* Value) { FZoom->Assign(Value); }
    TBackImage* BackImage();
    void SetBackImage(TBackImage* Value);
    bool HasBackImage() const;
    bool BackImageInside() const;
    void SetBackImageInside(bool Value);
    TDiaBackImageMode BackImageMode();
    void SetBackImageMode(TDiaBackImageMode Value);
    bool BackImageTransp() const;
    void SetBackImageTransp(bool Value);
    bool AllowZoom() const { return FZoom->Allow(); }
    void SetAllowZoom(bool Value) { FZoom->SetAllow(Value); }
    bool AnimatedZoom() const { return FZoom->Animated(); }
    void SetAnimatedZoom(bool Value) { FZoom->SetAnimated(Value); }
    Integer AnimatedZoomSteps() const { return FZoom->AnimatedSteps(); }
    void SetAnimatedZoomSteps(Integer Value) { FZoom->SetAnimatedSteps(Value); }

    void DrawBitmap(const TRect& Rect, Integer Z);
    // The rubber band, drawn so that a second identical call restores the pixels.
    void DrawZoomRectangle();
    void PaintBack(const TRect& R, TColor AColor, Integer RoundSize);

    bool Zoomed = false;
    TNotifyEvent OnAfterDraw;
    TNotifyEvent OnScroll;
    TNotifyEvent OnUndoZoom;
    TNotifyEvent OnZoom;

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void BackImageChanged(TObject* Sender) { CanvasChanged(Sender); }

    TPanningMode FAllowPanning = pmBoth;
    std::unique_ptr<TDiaGradient> FGradient;
    std::unique_ptr<TDiaZoom> FZoom;
    std::unique_ptr<TBackImage> FBackImage;
};
