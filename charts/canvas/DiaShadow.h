#pragma once
// The drop shadow that chart shapes and fonts publish: an offset copy of the shape in a
// shadow colour, hard-edged or smooth (blurred and multiplied onto the canvas's
// off-screen bitmap), optionally translucent.
#include "charts/canvas/DiaBlend.h"
#include "charts/canvas/DiaCanvas.h"
#include "platform/gfx/Surface.h"

class TDiaShadow : public TPersistent {
public:
    // ChangeEvent is the owner's change notification.
    explicit TDiaShadow(TNotifyEvent ChangeEvent = nullptr);
    ~TDiaShadow() override;

    // From another shadow every value but Clip comes over, without notifications.
    void Assign(TPersistent* Source) override;
    // The owner's own colour and size, as defaults; no notification.
    void InitValues(TColor AColor, Integer ASize);
    // The owner's own visibility, as default; no notification.
    void InitVisible(bool Value) { FVisible = FDefaultVisible = Value; }
    void Changed();

    // A smooth shadow touches only the pixels the device context shows.
    bool Clip() const { return FClip; }
    void SetClip(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Offsets in pixels: negative ones go left, or up.
    Integer HorizSize() const { return FHorizSize; }
    void SetHorizSize(Integer Value);
    Integer VertSize() const { return FVertSize; }
    void SetVertSize(Integer Value);
    // Blurred, where the canvas allows it.
    bool Smooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    // Extra blur.
    Integer SmoothBlur() const { return FSmoothBlur; }
    void SetSmoothBlur(Integer Value);
    TDiaTransparency Transparency() const { return FTransparency; }
    void SetTransparency(TDiaTransparency Value);   // at most 100
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // The larger offset; setting it sets both.
    Integer Size() const;
    void SetSize(Integer Value);

    // Sets the canvas up for the shadow of R at depth Z, starting a blend when the shadow
    // is translucent; false when there is nothing to draw.
    bool PrepareCanvas(TCanvas3D* ACanvas, const TRect& R, Integer Z);
    // Ends the blend PrepareCanvas started.
    void FinishBlending(TCanvas3D* ACanvas);
    // Whether the canvas can take a smooth shadow: a chart canvas drawing into its
    // off-screen bitmap, not into a metafile.
    static bool ValidCanvas(TCanvas3D* ACanvas);

    void Draw(TCanvas3D* ACanvas, const TRect& R) { Draw(ACanvas, R, 0, 0); }
    // The shadow of a rectangle at depth Z, rounded by RoundSize when that is 1 or more.
    void Draw(TCanvas3D* ACanvas, const TRect& R, Integer RoundSize, Integer Z);
    // The shadow of a polygon (High is the index of its last point).
    void Draw(TCanvas3D* ACanvas, const TPoint* Points, Integer High);
    void DrawEllipse(TCanvas3D* ACanvas, const TRect& R, Integer Z);
    // The smooth shadow of a shape whose unshifted bounds are R: the polygon Points
    // (relative to R's top-left), an ellipse, a rounded rectangle or a rectangle.
    void DrawSmooth(TCanvas3D* ACanvas, const TRect& R, bool IsPolygon, bool IsEllipse, Integer RoundSize,
                    const TPoint* Points, Integer High);
    // The picture of that shadow (DiaShadowPicture).
    TPixelSurface SmoothPicture(const TRect& R, bool IsPolygon, bool IsEllipse, Integer RoundSize,
                                const TPoint* Points, Integer High) const;

    const TPropList& PublishedProperties() const override;

    // Computes a smooth shadow over the whole shape, not only where the shape leaves it
    // visible.
    bool FullDraw = false;
    TNotifyEvent OnChange;

private:
    template <typename T>
    void Change(T& Field, T Value);

    bool FClip = false;
    TColor FColor = clSilver;
    Integer FHorizSize = 0;
    bool FSmooth = true;
    Integer FSmoothBlur = 0;
    TDiaTransparency FTransparency = 0;
    Integer FVertSize = 0;
    bool FVisible = true;
    TColor FDefaultColor = clSilver;
    Integer FDefaultSize = 0;
    bool FDefaultVisible = true;
    TDiaBlend* FBlend = nullptr;
};

// The blur and multiply of a smooth shadow. Shape is the shadow's shape in its colour
// on white, W x H, inset by the offsets; its blurred colours multiply the pixels of
// Background from (X, Y) on. HorizSize and VertSize are the offsets and the blur radii;
// Smoothness widens the blur. Unless FullDraw, only the right and bottom fringes are
// computed, where a rectangular shape drawn over the shadow leaves it visible. With
// Clip only pixels the canvas's device context shows are touched. Without a background
// the blurred colours go into Shape itself.
void DiaShadowSmooth(TBitmap* Shape, TBitmap* Background, Integer X, Integer Y, Integer W, Integer H,
                     Integer HorizSize, Integer VertSize, double Smoothness, bool FullDraw, TCanvas3D* ACanvas,
                     bool Clip);
// What DiaShadowSmooth multiplies a background with, as a picture of Shape's size: the
// blurred colour at each pixel it computes, white (which changes nothing) at the others.
// Multiplying a background by it at (X, Y), moved left (up) by twice a negative offset,
// gives what DiaShadowSmooth gives.
TPixelSurface DiaShadowPicture(TBitmap* Shape, Integer HorizSize, Integer VertSize, double Smoothness,
                               bool FullDraw);
