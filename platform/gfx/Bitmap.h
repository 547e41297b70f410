#pragma once
// TBitmap: a picture of pixels with a canvas to draw on. Its rows are also reachable
// in the chosen pixel format through ScanLine, in the platform's bottom-up memory
// order: ScanLine(0) is the top row and lies last in memory, each row below it one
// row's bytes earlier. Drawing on the canvas and writing through ScanLine see each
// other's pixels: the bitmap converts between its drawing surface and its rows
// whenever one is used after the other.
#include <memory>
#include <vector>

#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Graphic.h"

enum TPixelFormat : int { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode : int { tmAuto, tmFixed };

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;

    void Assign(TPersistent* Source) override;
    // Takes Source's picture and settings, as Assign copies them, and leaves Source
    // empty: the pixels move instead of being copied.
    void TakeOver(TBitmap* Source);

    bool Empty() const override;
    int Width() const override;
    int Height() const override;
    void SetWidth(int Value) override { SetSize(Value, Height()); }
    void SetHeight(int Value) override { SetSize(Width(), Value); }
    void SetSize(int AWidth, int AHeight);

    TCanvas* Canvas();
    // The bitmap object; the bitmap keeps owning it.
    HBITMAP Handle();
    void SetHandle(HBITMAP Value);   // takes ownership
    HBITMAP ReleaseHandle();         // gives up ownership; the bitmap becomes empty
    bool HandleAllocated() const { return FHandle != nullptr; }
    // A monochrome bitmap: white where the transparent colour is, black elsewhere.
    HBITMAP MaskHandle();

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat Value);
    bool Monochrome() const { return FPixelFormat == pf1bit; }
    void SetMonochrome(bool Value);
    // The row's pixels in the pixel format; raises "Scan line index out of range".
    void* ScanLine(int Row);

    // tmAuto: the bottom-left pixel's colour (white for a monochrome bitmap); tmFixed:
    // the colour set. The platform marks the answer with 0x02000000.
    TColor TransparentColor();
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);
    // Turns the bitmap into its monochrome mask: white where TransparentColor was.
    void Mask(TColor ATransparentColor);

    HPALETTE Palette() override { return FPalette; }
    void SetPalette(HPALETTE Value) override { FPalette = Value; }
    bool IgnorePalette() const { return FIgnorePalette; }
    void SetIgnorePalette(bool Value) { FIgnorePalette = Value; }
    void Dormant() {}
    void FreeImage() {}

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // Raises EResNotFound "Resource <name> not found" when there is no such bitmap; a
    // null Instance means the system's own pictures.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
    void LoadFromResourceID(HINSTANCE Instance, int ResID);
    // Takes the picture and depth of a decoded image (its pixels themselves when it is
    // passed as a temporary or moved: a decoded picture is never held twice).
    void LoadFromImage(TCodecImage Image);
    // The picture at the bitmap's depth, as a codec writes it.
    TCodecImage Image();

    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

    // The drawing surface, up to date (for the layer's own drawing code).
    const TPixelSurface& Surface();

private:
    friend class TBitmapCanvas;
    void NeedHandle();
    void NewHandle(TBitmapObject* Object);
    int Bits() const;
    void SyncSurface();   // rows written through ScanLine reach the surface
    void SyncRows();      // the surface reaches the rows
    HDC CanvasHandle();   // the device context, surface up to date, for the canvas
    void CanvasChanged();
    void FreeMask();

    TBitmapObject* FHandle = nullptr;
    TBitmapObject* FMask = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    HDC FDC = nullptr;
    TPixelFormat FPixelFormat = pfDevice;
    std::vector<std::uint8_t> FRows;   // bottom-up, DIB layout of the pixel format
    bool FRowsCurrent = false;         // FRows shows the surface
    bool FSurfaceStale = false;        // FRows may hold writes the surface lacks
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
    HPALETTE FPalette = nullptr;
    bool FIgnorePalette = false;
};

// The palette a new bitmap of a paletted depth gets: black and white (1 bit), the 16
// standard colours (4 bits), those plus a 6 x 6 x 6 colour cube and greys (8 bits).
std::vector<std::uint32_t> StandardPalette(int Bits);
