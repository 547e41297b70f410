#pragma once
// TCanvas: the class library's drawing surface over a device context, with its pen,
// brush and font realised into the context on demand.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/gfx/Brushes.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Pens.h"

class TGraphic;  // pictures (Graphic.h)
struct TColorFill;  // a rectangle and its colour (Drawing.h)

enum TFillStyle : int { fsSurface, fsBorder };
enum TCanvasStates : int { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStates>;
using TCopyMode = DWORD;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // The device context with the canvas's font, pen and brush selected; a canvas
    // without one asks CreateHandle for it.
    HDC Handle();
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }
    // The device context as it is, with nothing selected into it for the asking.
    HDC CurrentHandle() const { return FHandle; }

    TPen* Pen() { return &FPen; }
    void SetPen(TPen* Value);
    TBrush* Brush() { return &FBrush; }
    void SetBrush(TBrush* Value);
    // The canvas's own font; changing it reselects it before the next text.
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    // ETO_ options every TextOut and TextRect adds (ETO_CLIPPED, ETO_OPAQUE, ETO_RTLREADING).
    int TextFlags() const { return FTextFlags; }
    void SetTextFlags(int Value) { FTextFlags = Value; }

    TPoint PenPos();
    void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor Value);
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    // The clip box in logical coordinates.
    TRect ClipRect();

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Polygon(const TPoint* Points, int Count);
    void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), int(Points.size())); }
    void Polyline(const TPoint* Points, int Count);
    void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), int(Points.size())); }
    void PolyBezier(const std::vector<TPoint>& Points);
    void PolyBezierTo(const std::vector<TPoint>& Points);
    void FillRect(const TRect& R);
    // FillRect whose pixels are set when the canvas next draws or is read (or at
    // MakePendingFill): an opaque text over all of it then fills it only once.
    void FillRectDeferred(const TRect& R);
    void MakePendingFill();
    // FillRect of every rectangle, painted together row after row.
    void FillRects(const std::vector<TRect>& Rects);
    // Each rectangle filled in its own colour, in order, without the canvas's brush.
    void FillRectsInOrder(const TColorFill* Fills, int Count);
    void FrameRect(const TRect& R);
    void DrawFocusRect(const TRect& R);
    void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);

    // Text in the font's colour at (X, Y) by the context's alignment; the pen position
    // moves to the end of the text.
    void TextOut(int X, int Y, const String& Text);
    // Text at (X, Y) clipped to Rect, which is first filled with the brush unless the
    // brush is clear.
    void TextRect(const TRect& Rect, int X, int Y, const String& Text);
    TSize TextExtent(const String& Text);
    int TextWidth(const String& Text) { return TextExtent(Text).cx; }
    int TextHeight(const String& Text) { return TextExtent(Text).cy; }

    // Copies Source of another canvas onto Dest, stretching, with CopyMode.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Copies Source of another canvas onto Dest with the pixels of Color replaced by this
    // canvas's brush.
    void BrushCopy(const TRect& Dest, TCanvas* Source, const TRect& SourceRect, TColor Color);
    // Draws a picture at its own size with its top-left corner at (X, Y), or stretched
    // into R (defined with the pictures, Graphic.cpp).
    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // Lets go of the realised pen, brush and font so the next drawing realises them again.
    void Refresh();

    // Serialises drawing from several threads.
    void Lock();
    void Unlock();
    bool TryLock();
    int LockCount() const { return FLockCount; }

    void Assign(TPersistent* Source) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // Realises what a drawing needs: the handle, the font, the pen, the brush.
    void RequiredState(TCanvasState ReqState);

protected:
    // Makes the device context for a canvas that has none; the default makes none.
    virtual void CreateHandle() {}
    virtual void Changing();
    virtual void Changed();

private:
    void DeselectHandles();
    void PenChanged();
    void BrushChanged();
    void FontChanged();

    HDC FHandle = nullptr;
    TCanvasState FState;
    TPen FPen;
    TBrush FBrush;
    std::unique_ptr<TFont> FFont;
    int FTextFlags = 0;
    TCopyMode FCopyMode = 0x00CC0020;  // SRCCOPY
    std::recursive_mutex FLock;
    int FLockCount = 0;
};
