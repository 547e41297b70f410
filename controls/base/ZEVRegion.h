#pragma once
// Shaped windows: a region object turns a shape (rectangle, rounded rectangle, ellipse,
// star, shields, diamond, octagon, comb, half round, rectangles with a nose, think
// bubbles, a polygon of points or stored region data) into the window region of its
// owner control, paints a drop shadow beside it and a border that follows the shape.
// The shape builders and border painters are free functions as well.
#include <memory>
#include <vector>

#include "controls/base/ZEVPointList.h"
#include "controls/base/ZEVRegionMask.h"
#include "controls/base/ZEVRgnShadow.h"
#include "controls/base/Zevbase.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Regions.h"

class TCanvas;
class TWinControl;

enum TZEVRegionBorderStyle : Byte {
    rbNone, rbLowered, rbRaised, rbSingle, rbSingleRaised, rbSingleLowered, rbRaisedpsb, rbLoweredpsb
};
enum TZEVRegionShape : Byte {
    rsRect, rsRoundRect, rsBitmap, rsNoseRect, rsRoundNoseRect, rsElliptic, rsStar, rsRoundShield, rsSharpShield,
    rsDiamond, rsOctagon, rsComb, rsHalfRound, rsUserRegion, rsThinkBubble, rsRoundThinkBubble,
    rsEllipticThinkBubble, rsPointList
};
// Where a nose or a bubble trail sits: the corner, then the edge it leaves from.
enum TZEVExtPos : Byte {
    epLeftTop, epTopLeft, epTopRight, epRightTop, epRightBottom, epBottomRight, epBottomLeft, epLeftBottom
};

// ---- geometry shared by the regions and their borders ----
// The polygons of the shapes in R, in drawing order.
std::vector<TPoint> ZEVDiamondPoints(const TRect& R);
std::vector<TPoint> ZEVStarPoints(const TRect& R);
std::vector<TPoint> ZEVOctagonPoints(const TRect& R);
std::vector<TPoint> ZEVCombPoints(const TRect& R);
// R without Size pixels on the two sides of the corner Pos names.
TRect ZEVShrinkForExt(const TRect& R, Integer Size, TZEVExtPos Pos);
// A nose of NoseSize at Pos: the body left of R, the tip in R's corner and the base on
// the body's edge, Offset from the body's corner.
struct TZEVNose {
    TRect Body;
    TPoint Tip, BaseStart, BaseEnd;
};
TZEVNose ZEVNoseGeometry(const TRect& R, Integer NoseSize, TZEVExtPos Pos, Integer Offset);
// The boxes of the Count + 3 circles of a bubble trail of BubbleSize at Pos of R, the
// smallest first; none for a Count below 1.
std::vector<TRect> ZEVThinkBubbleCircles(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos);

// ---- shape builders: new regions ----
HRGN ZEVCreateDiamondRgn(const TRect& R);
HRGN ZEVCreateStarRgn(const TRect& R);
HRGN ZEVCreateOctagonRgn(const TRect& R);
HRGN ZEVCreateCombRgn(const TRect& R);
// The shields are built at the origin: only R's width and height count.
HRGN ZEVCreateRoundShieldRgn(const TRect& R);
HRGN ZEVCreateSharpShieldRgn(const TRect& R);
HRGN ZEVCreateNoseRectRgn(const TRect& R, Integer NoseSize, TZEVExtPos Pos);
HRGN ZEVCreateRoundNoseRectRgn(const TRect& R, Integer NoseSize, Integer RoundW, Integer RoundH, TZEVExtPos Pos);
HRGN ZEVCreateThinkBubbleRgn(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos);
HRGN ZEVCreateRoundThinkBubbleRgn(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos, Integer RoundW,
                                  Integer RoundH);
HRGN ZEVCreateEllipticThinkBubbleRgn(const TRect& R, Integer BubbleSize, Integer Count, TZEVExtPos Pos);

// ---- border painters ----
// Light pieces in LightColor, shadow pieces in ShadowColor, a single line in
// SingleColor, by Style, with the canvas's pen width; the brush is left as it is (a
// clear brush keeps the inside).
void ZEVFrameRectRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                     TZEVRegionBorderStyle Style);
void ZEVFrameEllipticRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                         TZEVRegionBorderStyle Style);
void ZEVFrameHalfRoundRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                          TZEVRegionBorderStyle Style);
void ZEVFrameDiamondRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                        TZEVRegionBorderStyle Style);
void ZEVFrameStarRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                     TZEVRegionBorderStyle Style);
void ZEVFrameOctagonRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                        TZEVRegionBorderStyle Style);
void ZEVFrameCombRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                     TZEVRegionBorderStyle Style);
void ZEVFrameRoundShieldRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor,
                            TColor SingleColor, TZEVRegionBorderStyle Style);
void ZEVFrameSharpShieldRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor,
                            TColor SingleColor, TZEVRegionBorderStyle Style);
// The shadow pieces are drawn with a pen 4 wide, which stays on the canvas.
void ZEVFrameRoundRectRgn(TCanvas* Canvas, const TRect& R, TColor LightColor, TColor ShadowColor, TColor SingleColor,
                          TZEVRegionBorderStyle Style, Integer RoundW, Integer RoundH);
// Each circle of the trail is framed, then kept out of the canvas's clip; then the body.
void ZEVFrameThinkBubbleRgn(TCanvas* Canvas, const TRect& R, Integer BubbleSize, TZEVRegionBorderStyle Style,
                            TColor SingleColor, TColor ShadowColor, TColor LightColor, TZEVExtPos Pos, Integer Count);
void ZEVFrameRoundThinkBubbleRgn(TCanvas* Canvas, const TRect& R, Integer BubbleSize, TZEVRegionBorderStyle Style,
                                 TColor SingleColor, TColor ShadowColor, TColor LightColor, Integer RoundW,
                                 Integer RoundH, TZEVExtPos Pos, Integer Count);
void ZEVFrameEllipticThinkBubbleRgn(TCanvas* Canvas, const TRect& R, Integer BubbleSize, TZEVRegionBorderStyle Style,
                                    TColor SingleColor, TColor ShadowColor, TColor LightColor, TZEVExtPos Pos,
                                    Integer Count);
// A polygon's segments, each coloured by its direction (down and left in the shadow
// colour, up and right in the light one; rbSingle all in SingleColor).
void ZEVFramePointList(TCanvas* Canvas, const std::vector<TPoint>& Points, TColor LightColor, TColor ShadowColor,
                       TColor SingleColor, TZEVRegionBorderStyle Style);

// The border style and colours of a region.
class TZEVRegionBorder : public TZEVObject {
public:
    TZEVRegionBorder() = default;
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    TZEVRegionBorderStyle Style() const { return FStyle; }
    void SetStyle(TZEVRegionBorderStyle Value) { Store(FStyle, Value); }
    TColor LightColor() const { return FLightColor; }
    void SetLightColor(TColor Value) { Store(FLightColor, Value); }
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { Store(FShadowColor, Value); }
    TColor SingleColor() const { return FSingleColor; }
    void SetSingleColor(TColor Value) { Store(FSingleColor, Value); }

private:
    template <class T>
    void Store(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }

    TZEVRegionBorderStyle FStyle = rbSingle;
    TColor FLightColor = clBtnHighlight;
    TColor FShadowColor = clBtnShadow;
    TColor FSingleColor = clBlack;
};

// The shape of an owner control's window. The owner calls CreateRegion with its client
// rectangle and then SetRegion; FreeRegion when the shape changes or its window goes;
// PaintRegionShape from its painting.
class TZEVRegion : public TZEVObject {
public:
    TZEVRegion();
    ~TZEVRegion() override;

    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;
    void DefineProperties(TFiler* Filer) override;

    TZEVRegionShape Shape() const { return FShape; }
    void SetRegionShape(TZEVRegionShape Value);
    TZEVExtPos ExtPos() const { return FExtPos; }
    void SetNosePos(TZEVExtPos Value);
    Integer RoundX() const { return FRoundX; }
    Integer RoundY() const { return FRoundY; }
    // Index 0 RoundX, 1 RoundY; only the rounded shapes tell of the change.
    void SetRound(Integer Index, Integer Value);
    void SetRoundX(Integer Value) { SetRound(0, Value); }
    void SetRoundY(Integer Value) { SetRound(1, Value); }
    TZEVRegionMask* Mask() const { return FMask.get(); }
    void SetMask(TZEVRegionMask* Value) { FMask->Assign(Value); }
    TZEVRgnShadow* Shadow() const { return FShadow.get(); }
    void SetShadow(TZEVRgnShadow* Value) { FShadow->Assign(Value); }
    TZEVPointList* Points() const { return FPoints.get(); }
    TZEVRegionBorder* Border() const { return FBorder.get(); }
    void SetBorder(TZEVRegionBorder* Value) { FBorder->Assign(Value); }

    // The control whose window gets the region.
    TWinControl* Owner() const { return FOwner; }
    void SetOwner(TWinControl* Value) { FOwner = Value; }
    Integer BubbleCount() const { return FBubbleCount; }
    void SetBubbleCount(Integer Value) { FBubbleCount = Value; }
    // Added to the rectangle's left and top when the region is built and painted.
    TPoint RegionOffset() const { return FRegionOffset; }
    void SetRegionOffset(TPoint Value) { FRegionOffset = Value; }
    // Keeps the shadow out of the window region and unpainted.
    bool ShadowOff() const { return FShadowOff; }
    void SetShadowOff(bool Value) { FShadowOff = Value; }

    // The region built last (null: none) and the copy applied to the owner (null: none).
    HRGN BuiltRegion() const { return FRegion; }
    HRGN RegionInUse() const { return FRegionInUse; }
    // The data of the user region (null: none) and its size in bytes.
    const RGNDATA* UserRegionData() const;
    Integer UserRegionDataSize() const;

    void GetPointListChange(TObject* Sender);
    // The region's data becomes the user region data.
    void SetUserRgn(HRGN Region);
    // A polygon of the points becomes the user region; they replace the point list.
    void SetUserPolygonRgn(const std::vector<TPoint>& Points);
    // Builds the region of the shape in Rect (less the shadow's depth).
    virtual void CreateRegion(const TRect& Rect);
    void CreateSpecialRectRgn(const TRect& Rect);
    // Gives the owner's window the built region, with its shadow.
    void SetRegion();
    void FreeRegion();
    // Rect loses the shadow's depth at the right and bottom; the shadow is painted.
    void DrawShadow(TCanvas* Canvas, TRect& Rect);
    // The shadow and the border of the shape.
    virtual void PaintRegionShape(TCanvas* Canvas, const TRect& Rect);

private:
    bool OwnerDestroying() const;
    bool OwnerDesigning() const;
    HRGN ShapeRegion(const TRect& R);
    std::vector<TPoint> PointVector() const;
    void PaintBorder(TCanvas* Canvas, const TRect& R);
    void PaintNoseFrame(TCanvas* Canvas, const TRect& R, bool Round);

    TZEVRegionShape FShape = rsRoundRect;
    TZEVExtPos FExtPos = epLeftTop;
    Integer FRoundX = 20, FRoundY = 20;
    std::unique_ptr<TZEVRegionMask> FMask;
    std::unique_ptr<TZEVRgnShadow> FShadow;
    std::unique_ptr<TZEVPointList> FPoints;
    std::unique_ptr<TZEVRegionBorder> FBorder;
    TWinControl* FOwner = nullptr;
    Integer FBubbleCount = 4;
    std::unique_ptr<std::vector<Byte>> FUserData;
    TPoint FRegionOffset{0, 0};
    bool FShadowOff = false;
    HRGN FRegion = nullptr;
    HRGN FRegionInUse = nullptr;
};

// A region that publishes its border.
class TZEVBorderRegion : public TZEVRegion {
public:
    const TPropList& PublishedProperties() const override;
};
