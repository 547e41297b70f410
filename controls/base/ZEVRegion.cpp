/*
 * Turns a shape setting into a Windows region, cuts the owner's window to it and paints the
 * matching shadow and border. CreateRegion builds FRegion for a rectangle, SetRegion then gives
 * the window a copy of it widened by the shadow, and FreeRegion takes that away again;
 * PaintRegionShape repeats the same offsets and trims so that the drawing follows the cut. User
 * regions and point lists are held as region data in FUserData, not as handles, and a fresh region
 * is made from them whenever one is needed. Mask, shadow, border and points report their changes
 * through handlers hooked up in the constructor.
 */
#include "controls/base/ZEVRegion.h"

#include "controls/base/ZEVClass.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Controls.h"

namespace {

const TTypeInfo* RegionBorderStyleType() {
    static const TTypeInfo* type =
        EnumTypeInfo("TZEVRegionBorderStyle", {"rbNone", "rbLowered", "rbRaised", "rbSingle", "rbSingleRaised",
                                               "rbSingleLowered", "rbRaisedpsb", "rbLoweredpsb"});
    return type;
}

const TTypeInfo* RegionColorType() {
    static const TTypeInfo* type = NamedTypeInfo("TColor", TypeInfoOf<Integer>());
    return type;
}

// A new region of the same pixels; null for none.
HRGN CopyRegion(HRGN Source) {
    if (Source == nullptr) return nullptr;
    // CombineRgn writes into a region that must already exist, hence the empty one. The caller
    // owns the copy and must delete it or hand it on.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, Source, nullptr, RGN_COPY);
    return copy;
}

HRGN RegionOfData(const RGNDATA* Data, Integer Size) {
    // Without data the answer is null, which passes through ShapeRegion into FRegion and makes
    // SetRegion do nothing.
    if (Data == nullptr || Size <= 0) return nullptr;
    return ExtCreateRegion(nullptr, static_cast<DWORD>(Size), Data);
}

} // namespace

// ---- border ----

void TZEVRegionBorder::Assign(TPersistent* Source) {
    // The cast also gives null for a null source, so that case goes to the base class too.
    auto* other = dynamic_cast<TZEVRegionBorder*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    // The fields are written directly instead of through the setters, so one Change covers all
    // four.
    FStyle = other->FStyle;
    FLightColor = other->FLightColor;
    FShadowColor = other->FShadowColor;
    FSingleColor = other->FSingleColor;
    Change();
}

const TPropList& TZEVRegionBorder::PublishedProperties() const {
    using T = TZEVRegionBorder;
    static const TPropList list =
        TPublisher<T>(TZEVObject::PublishedProperties())
            .Ordinal("Style", RegionBorderStyleType(), &T::Style, &T::SetStyle, rbSingle)
            .Ordinal("LightColor", RegionColorType(), &T::LightColor, &T::SetLightColor, Int64(clBtnHighlight))
            .Ordinal("ShadowColor", RegionColorType(), &T::ShadowColor, &T::SetShadowColor, Int64(clBtnShadow))
            .Ordinal("SingleColor", RegionColorType(), &T::SingleColor, &T::SetSingleColor, Int64(clBlack))
            .List();
    return list;
}

// ---- region ----

TZEVRegion::TZEVRegion()
    : FMask(std::make_unique<TZEVRegionMask>()), FShadow(std::make_unique<TZEVRgnShadow>()),
      FPoints(std::make_unique<TZEVPointList>()), FBorder(std::make_unique<TZEVRegionBorder>()) {
    // The handlers capture this, so they are valid only while the region stays where it is. The
    // points get a different one because their change must first rebuild the region data.
    const TNotifyEvent changed = [this](TObject* Sender) { GetChange(Sender); };
    FBorder->OnChange = changed;
    FMask->OnChange = changed;
    FShadow->OnChange = changed;
    FPoints->OnChange = [this](TObject* Sender) { GetPointListChange(Sender); };
}

TZEVRegion::~TZEVRegion() {
    // Unhooked before it is destroyed, so that nothing the list does while going away can call
    // back into this object. The other three are members destroyed after this body has ended,
    // which is why their handlers are cleared below as well.
    FPoints->OnChange = nullptr;
    FPoints.reset();
    if (FRegion != nullptr) DeleteObject(FRegion);
    // The region in use is a copy the window does not hold: it goes with the object.
    if (FRegionInUse != nullptr) DeleteObject(FRegionInUse);
    FUserData.reset();
    FOwner = nullptr;
    FShadow->OnChange = nullptr;
    FMask->OnChange = nullptr;
    FBorder->OnChange = nullptr;
}

const TPropList& TZEVRegion::PublishedProperties() const {
    using T = TZEVRegion;
    static const TTypeInfo* shapes = EnumTypeInfo(
        "TZEVRegionShape",
        {"rsRect", "rsRoundRect", "rsBitmap", "rsNoseRect", "rsRoundNoseRect", "rsElliptic", "rsStar",
         "rsRoundShield", "rsSharpShield", "rsDiamond", "rsOctagon", "rsComb", "rsHalfRound", "rsUserRegion",
         "rsThinkBubble", "rsRoundThinkBubble", "rsEllipticThinkBubble", "rsPointList"});
    static const TTypeInfo* positions =
        EnumTypeInfo("TZEVExtPos", {"epLeftTop", "epTopLeft", "epTopRight", "epRightTop", "epRightBottom",
                                    "epBottomRight", "epBottomLeft", "epLeftBottom"});
    // Shadow, border and points are not entries here: the points are stored by DefineProperties,
    // and TZEVBorderRegion adds the border.
    static const TPropList list = TPublisher<T>(TZEVObject::PublishedProperties())
                                      .Ordinal("Shape", shapes, &T::Shape, &T::SetRegionShape, rsRoundRect)
                                      .Ordinal("ExtPos", positions, &T::ExtPos, &T::SetNosePos, epLeftTop)
                                      .Integer("RoundX", &T::RoundX, &T::SetRoundX, 20)
                                      .Integer("RoundY", &T::RoundY, &T::SetRoundY, 20)
                                      .Object("Mask", &T::Mask)
                                      .List();
    return list;
}

void TZEVRegion::DefineProperties(TFiler* Filer) {
    TZEVObject::DefineProperties(Filer);
    // The points are stored as one flat list of numbers, X before Y: (1,2) and (3,4) are written
    // as 1, 2, 3, 4. The last argument lets the property be written only when there are points.
    Filer->DefineProperty(
        "PointList",
        [this](TReader* Reader) {
            Reader->ReadListBegin();
            FPoints->BeginUpdate();
            {
                // The update is closed by the scope, so an exception from the reader cannot leave
                // the list locked. The region data is then rebuilt once for the whole list rather
                // than for each point.
                TScopeExit endUpdate([&] { FPoints->EndUpdate(true); });
                while (!Reader->EndOfList()) {
                    const Integer x = Reader->ReadInteger();
                    // A list cut after an X ends without a point.
                    if (Reader->EndOfList()) break;
                    FPoints->AddPoint(x, Reader->ReadInteger());
                }
            }
            Reader->ReadListEnd();
        },
        [this](TWriter* Writer) {
            Writer->WriteListBegin();
            for (Integer i = 0; i < FPoints->Count(); ++i) {
                const TPoint p = FPoints->GetPoint(i);
                Writer->WriteInteger(p.X);
                Writer->WriteInteger(p.Y);
            }
            Writer->WriteListEnd();
        },
        FPoints->Count() > 0);
}

void TZEVRegion::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVRegion*>(Source);
    if (other == nullptr) {
        TZEVObject::Assign(Source);
        return;
    }
    FShape = other->FShape;
    FRoundX = other->FRoundX;
    FRoundY = other->FRoundY;
    // The nested objects are copied by content, not by pointer, so both regions go on owning their
    // own.
    FShadow->Assign(other->FShadow.get());
    FExtPos = other->FExtPos;
    FBorder->Assign(other->FBorder.get());
    FMask->Assign(other->FMask.get());
    Change();
}

void TZEVRegion::SetRegionShape(TZEVRegionShape Value) {
    if (Value == FShape) return;
    // The region of the old shape is taken off the window before the shape changes.
    FreeRegion();
    FShape = Value;
    // Must come after FShape is set, because the handler returns at once for any other shape.
    if (Value == rsPointList) GetPointListChange(this);
    Change();
}

void TZEVRegion::SetRound(Integer Index, Integer Value) {
    Integer& field = Index == 0 ? FRoundX : FRoundY;
    // An index such as 5 binds the reference to FRoundY, but the range test returns before
    // anything is written through it.
    if (Index < 0 || Index > 1 || field == Value) return;
    field = Value;
    // The rounding is kept for every shape but reported only for the three that use it.
    if (FShape == rsRoundRect || FShape == rsRoundNoseRect || FShape == rsRoundThinkBubble) Change();
}

void TZEVRegion::SetNosePos(TZEVExtPos Value) {
    if (Value == FExtPos) return;
    FExtPos = Value;
    Change();
}

const RGNDATA* TZEVRegion::UserRegionData() const {
    // The pointer leads into the FUserData buffer and ends with it, at the latest on the next
    // SetUserRgn.
    return FUserData != nullptr ? reinterpret_cast<const RGNDATA*>(FUserData->data()) : nullptr;
}

Integer TZEVRegion::UserRegionDataSize() const {
    return FUserData != nullptr ? static_cast<Integer>(FUserData->size()) : 0;
}

std::vector<TPoint> TZEVRegion::PointVector() const {
    std::vector<TPoint> points;
    for (Integer i = 0; i < FPoints->Count(); ++i) points.push_back(FPoints->GetPoint(i));
    return points;
}

void TZEVRegion::GetPointListChange(TObject*) {
    // An empty list leaves the present region data as it is.
    if (FPoints->Count() == 0 || FShape != rsPointList) return;
    const std::vector<TPoint> points = PointVector();
    // ALTERNATE fills by the even-odd rule, so an outline that crosses itself can leave holes.
    HRGN polygon = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    SetUserRgn(polygon);
    // SetUserRgn has only copied the data out, so the polygon is still owned here.
    if (polygon != nullptr) DeleteObject(polygon);
}

void TZEVRegion::SetUserRgn(HRGN Region) {
    FUserData.reset();
    // The first call, with no buffer, only asks for the size; the second fills the buffer
    // allocated for it. A null region counts as size 0 and the region itself stays the caller's.
    const DWORD size = Region != nullptr ? GetRegionData(Region, 0, nullptr) : 0;
    FUserData = AllocRegionData(static_cast<Integer>(size));
    if (FUserData != nullptr) GetRegionData(Region, size, reinterpret_cast<RGNDATA*>(FUserData->data()));
}

void TZEVRegion::SetUserPolygonRgn(const std::vector<TPoint>& Points) {
    HRGN polygon = CreatePolygonRgn(Points.data(), static_cast<int>(Points.size()), ALTERNATE);
    // The list is refilled quietly: its change would build the same region again.
    FPoints->BeginUpdate();
    FPoints->Clear();
    for (const TPoint& p : Points) FPoints->AddPoint(p);
    FPoints->EndUpdate(false);
    SetUserRgn(polygon);
    if (polygon != nullptr) DeleteObject(polygon);
}

bool TZEVRegion::OwnerDestroying() const {
    return FOwner != nullptr && FOwner->ComponentState().contains(csDestroying);
}

bool TZEVRegion::OwnerDesigning() const {
    return FOwner != nullptr && FOwner->ComponentState().contains(csDesigning);
}

// Builds a new region that the caller owns, or null when the shape has no data. The fractions of
// the width must match those in PaintNoseFrame and PaintBorder, or the frame no longer follows the
// cut.
HRGN TZEVRegion::ShapeRegion(const TRect& R) {
    const Integer W = R.Right - R.Left;
    switch (FShape) {
    case rsRect: return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
    case rsRoundRect: return CreateRoundRectRgn(R.Left, R.Top, R.Right, R.Bottom, FRoundX, FRoundY);
    case rsElliptic: return CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom);
    // The ellipse is twice as high as R and centred on its top edge: with Top 10 and Bottom 60 it
    // runs from -40 to 60, so only its lower half lies within R.
    case rsHalfRound: return CreateEllipticRgn(R.Left, 2 * R.Top - R.Bottom, R.Right, R.Bottom);
    case rsDiamond: return ZEVCreateDiamondRgn(R);
    case rsStar: return ZEVCreateStarRgn(R);
    case rsOctagon: return ZEVCreateOctagonRgn(R);
    case rsComb: return ZEVCreateCombRgn(R);
    case rsRoundShield: return ZEVCreateRoundShieldRgn(R);
    case rsSharpShield: return ZEVCreateSharpShieldRgn(R);
    // Integer division: a width of 200 gives a nose of 20, a width below 10 gives 0.
    case rsNoseRect: return ZEVCreateNoseRectRgn(R, W / 10, FExtPos);
    case rsRoundNoseRect: return ZEVCreateRoundNoseRectRgn(R, W / 10, FRoundX, FRoundY, FExtPos);
    case rsThinkBubble: return ZEVCreateThinkBubbleRgn(R, W / 6, FBubbleCount, FExtPos);
    case rsRoundThinkBubble: return ZEVCreateRoundThinkBubbleRgn(R, W / 6, FBubbleCount, FExtPos, FRoundX, FRoundY);
    case rsEllipticThinkBubble: return ZEVCreateEllipticThinkBubbleRgn(R, W / 6, FBubbleCount, FExtPos);
    case rsBitmap: return RegionOfData(FMask->RegionData(), FMask->RegionDataSize());
    case rsUserRegion:
        // At design time a plain rectangle stands in, whether or not there is user data.
        if (OwnerDesigning()) return CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
        return RegionOfData(UserRegionData(), UserRegionDataSize());
    case rsPointList: return RegionOfData(UserRegionData(), UserRegionDataSize());
    }
    return nullptr;
}

void TZEVRegion::CreateRegion(const TRect& Rect) {
    if (OwnerDestroying()) return;
    TRect r = Rect;
    // Only the left and top edges move, so the offset makes the rectangle smaller instead of
    // shifting it.
    r.Left += FRegionOffset.X;
    r.Top += FRegionOffset.Y;
    if (FRegion != nullptr) DeleteObject(FRegion);
    FRegion = nullptr;
    // Leaves room for the shadow inside the rectangle: 100 by 50 with depth 6 gives a body of 94
    // by 44.
    if (FShadow->Style() != hssNone) {
        r.Right -= FShadow->Depth();
        r.Bottom -= FShadow->Depth();
    }
    FRegion = ShapeRegion(r);
}

void TZEVRegion::CreateSpecialRectRgn(const TRect& Rect) {
    if (OwnerDestroying()) return;
    if (FRegion != nullptr) DeleteObject(FRegion);
    // Takes the rectangle as it is, without offset or shadow trim, and leaves FShape alone. It
    // lasts until the next CreateRegion.
    FRegion = CreateRectRgn(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

void TZEVRegion::SetRegion() {
    // Nothing built (a shape without data): no region is applied.
    if (FRegion == nullptr) return;
    // A copy is worked on because FRegion must survive: DrawShadow needs the body without its
    // shadow.
    HRGN window = CopyRegion(FRegion);
    // Joins the body with itself moved by the depth, so a body of 94 by 44 at depth 6 reaches 100
    // by 50 again.
    if (FShadow->Style() != hssNone && !FShadowOff) {
        HRGN moved = CopyRegion(FRegion);
        OffsetRgn(moved, FShadow->Depth(), FShadow->Depth());
        CombineRgn(window, window, moved, RGN_OR);
        DeleteObject(moved);
    }
    // Made once and then overwritten on each call; FreeRegion reads a non-null handle as a sign
    // that there is something to take off.
    if (FRegionInUse == nullptr) FRegionInUse = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(FRegionInUse, window, nullptr, RGN_COPY);
    if (FOwner != nullptr && FOwner->HandleAllocated()) {
        // The window owns the region it is given.
        SetWindowRgn(FOwner->Handle(), window, TRUE);
        return;
    }
    DeleteObject(window);
}

void TZEVRegion::FreeRegion() {
    if (FRegionInUse == nullptr) return;
    // A null region gives the window its full rectangle back; FALSE skips the immediate redraw.
    if (FOwner != nullptr && FOwner->HandleAllocated()) SetWindowRgn(FOwner->Handle(), nullptr, FALSE);
    if (DeleteObject(FRegionInUse)) FRegionInUse = nullptr;
}

void TZEVRegion::DrawShadow(TCanvas* Canvas, TRect& Rect) {
    if (FShadow->Style() == hssNone) return;
    const Integer depth = FShadow->Depth();
    // Rect is the caller's and stays trimmed, so the border painted next fits the body. The trim
    // also applies when FShadowOff is set, as it does in CreateRegion.
    Rect.Right -= depth;
    Rect.Bottom -= depth;
    if (FShadowOff || FRegion == nullptr) return;
    HRGN area = CopyRegion(FRegion);
    OffsetRgn(area, depth, depth);
    // Removes the body from the shifted copy, so only the visible strip of shadow is filled.
    CombineRgn(area, area, FRegion, RGN_DIFF);
    if (FShadow->Style() == hssSolid) {
        Canvas->Brush()->SetColor(FShadow->Color());
        Canvas->Pen()->SetStyle(psClear);
    } else {
        Canvas->Brush()->SetPattern(&ZEVApplication->GetBrushBitmap(FShadow->Color())->Surface());
        Canvas->Pen()->SetMode(pmMask);
        Canvas->Pen()->SetStyle(psClear);
    }
    FillRgn(Canvas->Handle(), area, Canvas->Brush()->Handle());
    DeleteObject(area);
    // Takes the borrowed pattern off again and leaves the clear brush and solid copying pen that
    // the border is drawn with.
    Canvas->Brush()->SetPattern(nullptr);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetStyle(psSolid);
}

void TZEVRegion::PaintNoseFrame(TCanvas* Canvas, const TRect& R, bool Round) {
    const bool onSide = FExtPos == epLeftTop || FExtPos == epRightTop || FExtPos == epRightBottom ||
                        FExtPos == epLeftBottom;
    // The distance of the nose from the corner: on the left and right sides it runs downwards and
    // so uses FRoundY, on the top and bottom FRoundX.
    const Integer offset = !Round ? 5 : onSide ? FRoundY : FRoundX;
    const TZEVNose nose = ZEVNoseGeometry(R, (R.Right - R.Left) / 10, FExtPos, offset);
    const Integer widen = Round ? 4 : 2;
    // The nose's base is a line, so the margin turns it into an area: from (20,25) to (20,45) with
    // a margin of 2 it becomes 18, 23, 22, 47.
    const TRect gap{std::min(nose.BaseStart.X, nose.BaseEnd.X) - widen,
                    std::min(nose.BaseStart.Y, nose.BaseEnd.Y) - widen,
                    std::max(nose.BaseStart.X, nose.BaseEnd.X) + widen,
                    std::max(nose.BaseStart.Y, nose.BaseEnd.Y) + widen};
    // The body's line stops where the nose joins it; the clip is given back afterwards,
    // so what the owner paints next is not lost.
    HDC dc = Canvas->Handle();
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 1 only when a clip is set; otherwise the saved region holds nothing to
    // restore.
    const bool hadClip = GetClipRgn(dc, saved) == 1;
    ExcludeClipRect(dc, gap.Left, gap.Top, gap.Right, gap.Bottom);
    const TZEVRegionBorder& b = *FBorder;
    if (Round)
        ZEVFrameRoundRectRgn(Canvas, nose.Body, b.LightColor(), b.ShadowColor(), b.SingleColor(), b.Style(), FRoundX,
                             FRoundY);
    else
        ZEVFrameRectRgn(Canvas, nose.Body, b.LightColor(), b.ShadowColor(), b.SingleColor(), b.Style());
    // A null region removes clipping altogether, which is the earlier state when there was no
    // clip. The device context takes a copy, so the saved region can be deleted.
    SelectClipRgn(dc, hadClip ? saved : nullptr);
    DeleteObject(saved);
}

void TZEVRegion::PaintBorder(TCanvas* Canvas, const TRect& R) {
    const TColor c1 = FBorder->LightColor(), c2 = FBorder->ShadowColor(), c3 = FBorder->SingleColor();
    const TZEVRegionBorderStyle style = FBorder->Style();
    const Integer bubble = (R.Right - R.Left) / 6;
    switch (FShape) {
    case rsRect: ZEVFrameRectRgn(Canvas, R, c1, c2, c3, style); break;
    case rsRoundRect: ZEVFrameRoundRectRgn(Canvas, R, c1, c2, c3, style, FRoundX, FRoundY); break;
    case rsElliptic: ZEVFrameEllipticRgn(Canvas, R, c1, c2, c3, style); break;
    case rsHalfRound: ZEVFrameHalfRoundRgn(Canvas, R, c1, c2, c3, style); break;
    case rsStar: ZEVFrameStarRgn(Canvas, R, c1, c2, c3, style); break;
    case rsRoundShield: ZEVFrameRoundShieldRgn(Canvas, R, c1, c2, c3, style); break;
    case rsSharpShield: ZEVFrameSharpShieldRgn(Canvas, R, c1, c2, c3, style); break;
    case rsDiamond: ZEVFrameDiamondRgn(Canvas, R, c1, c2, c3, style); break;
    case rsOctagon: ZEVFrameOctagonRgn(Canvas, R, c1, c2, c3, style); break;
    case rsComb: ZEVFrameCombRgn(Canvas, R, c1, c2, c3, style); break;
    case rsNoseRect: PaintNoseFrame(Canvas, R, false); break;
    case rsRoundNoseRect: PaintNoseFrame(Canvas, R, true); break;
    // The bubble frames take the style first and the colours in reverse order, unlike the frames
    // above.
    case rsThinkBubble: ZEVFrameThinkBubbleRgn(Canvas, R, bubble, style, c3, c2, c1, FExtPos, FBubbleCount); break;
    case rsRoundThinkBubble:
        ZEVFrameRoundThinkBubbleRgn(Canvas, R, bubble, style, c3, c2, c1, FRoundX, FRoundY, FExtPos, FBubbleCount);
        break;
    case rsEllipticThinkBubble:
        ZEVFrameEllipticThinkBubbleRgn(Canvas, R, bubble, style, c3, c2, c1, FExtPos, FBubbleCount);
        break;
    // Drawn from the points as stored, without regard to R.
    case rsPointList: ZEVFramePointList(Canvas, PointVector(), c1, c2, c3, style); break;
    // These shapes come as bare region data, with no outline to trace, so they get no border.
    case rsBitmap:
    case rsUserRegion: break;
    }
}

void TZEVRegion::PaintRegionShape(TCanvas* Canvas, const TRect& Rect) {
    TRect r = Rect;
    r.Left += FRegionOffset.X;
    r.Top += FRegionOffset.Y;
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Pen()->SetWidth(2);
    // Must run before PaintBorder, since it trims r to the body.
    DrawShadow(Canvas, r);
    PaintBorder(Canvas, r);
}

const TPropList& TZEVBorderRegion::PublishedProperties() const {
    using T = TZEVBorderRegion;
    // Border has no setter: its properties can be changed, the object itself cannot be exchanged.
    static const TPropList list =
        TPublisher<T>(TZEVRegion::PublishedProperties()).Object("Border", &T::Border).List();
    return list;
}
