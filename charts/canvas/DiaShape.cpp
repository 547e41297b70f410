/*
 * Draws a box on a chart panel with its shadow, fill, outline and bevel, and sends exported text
 * to the clipboard, a stream or a file. The drawing calls all end in the DrawRectRotated that
 * takes a panel, which works from back to front: shadow, then picture, gradient or brush, then
 * outline and, on an upright box, bevel, within one blend when the box is see-through. Brush, pen,
 * shadow and font are made at construction, gradient and picture on first request. Colour,
 * transparency on or off, and visibility are set through the parent panel when there is one.
 */
#include "charts/canvas/DiaShape.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/win/Clipboard.h"

// ---- brush, pen and visibility

TDiaCustomShapeBrushPen::TDiaCustomShapeBrushPen(TCustomDiaPanel* AParent, const TBrushMaker& MakeBrush)
    : FParent(AParent) {
    // The maker is handed the change callback and must return a new brush, since FBrush takes
    // ownership of it.
    FBrush.reset(MakeBrush ? MakeBrush(ChangeCallback()) : new TChartBrush(ChangeCallback()));
    FPen = std::make_unique<TChartPen>(ChangeCallback());
}

TDiaCustomShapeBrushPen::~TDiaCustomShapeBrushPen() = default;

void TDiaCustomShapeBrushPen::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TDiaCustomShapeBrushPen*>(Source)) {
        FBrush->Assign(source->FBrush.get());
        FPen->Assign(source->FPen.get());
        FVisible = source->FVisible;
        return;
    }
    TPersistent::Assign(Source);
}

// The panel is handed the field itself, so it can store the value and act on the change; a shape
// without a panel just stores it.
void TDiaCustomShapeBrushPen::SetVisible(bool Value) {
    if (FParent != nullptr) FParent->SetBooleanProperty(FVisible, Value);
    else FVisible = Value;
}

void TDiaCustomShapeBrushPen::Repaint() {
    if (FParent != nullptr) FParent->Invalidate();
}

void TDiaCustomShapeBrushPen::CanvasChanged(TObject*) { Repaint(); }

// ---- the box

TDiaCustomShape::TDiaCustomShape(TCustomDiaPanel* AOwner, const TBrushMaker& MakeBrush)
    : TDiaCustomShapeBrushPen(AOwner, MakeBrush) {
    FShadow = std::make_unique<TDiaShadow>(ChangeCallback());
    // During construction this class's own InitShadow runs, whatever a derived class defines, so a
    // derived class that wants other defaults has to set them in its own constructor.
    InitShadow(FShadow.get());
    FFont = std::make_unique<TDiaFont>(ChangeCallback());
}

TDiaCustomShape::~TDiaCustomShape() = default;

void TDiaCustomShape::InitShadow(TDiaShadow* AShadow) { AShadow->InitValues(clBlack, 3); }

TDiaGradient* TDiaCustomShape::CreateGradient(TNotifyEvent ChangeEvent) { return new TDiaGradient(ChangeEvent); }

void TDiaCustomShape::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TDiaCustomShape*>(Source)) {
        FBevel = source->FBevel;
        FBevelWidth = source->FBevelWidth;
        FColor = source->FColor;
        FFont->Assign(source->FFont.get());
        // The gradient, like the picture below, is copied into an object of this shape's own, or
        // dropped when the source has none, so the two shapes share neither.
        SetGradient(source->FGradient.get());
        FShapeStyle = source->FShapeStyle;
        SetPicture(source->FPicture.get());
        FRoundSize = source->FRoundSize;
        SetShadow(source->FShadow.get());
        FTextFormat = source->FTextFormat;
        FTransparent = source->FTransparent;
        FTransparency = source->FTransparency;
    }
    // Also reached by sources that are not boxes: one that has only brush, pen and visibility
    // still gives those.
    TDiaCustomShapeBrushPen::Assign(Source);
}

void TDiaCustomShape::SetColor(TColor Value) {
    if (FParent != nullptr) FParent->SetColorProperty(FColor, Value);
    else FColor = Value;
}

void TDiaCustomShape::SetTransparent(bool Value) {
    if (FParent != nullptr) FParent->SetBooleanProperty(FTransparent, Value);
    else FTransparent = Value;
}

// Merely asking creates a gradient, so the drawing code tests FGradient directly.
// SetGradient(nullptr) destroys it, and pointers handed out earlier are then invalid.
TDiaGradient* TDiaCustomShape::Gradient() {
    if (!FGradient) FGradient.reset(CreateGradient(ChangeCallback()));
    return FGradient.get();
}

void TDiaCustomShape::SetGradient(TDiaGradient* Value) {
    if (Value == nullptr) FGradient.reset();
    else Gradient()->Assign(Value);
}

TBackImage* TDiaCustomShape::Picture() {
    if (!FPicture) {
        FPicture = std::make_unique<TBackImage>();
        FPicture->OnChange = [this](TObject*) { Repaint(); };
    }
    return FPicture.get();
}

void TDiaCustomShape::SetPicture(TBackImage* Value) {
    if (Value == nullptr) FPicture.reset();
    else Picture()->Assign(Value);
    Repaint();
}

// Null removes the shadow. A later value does not bring it back, being copied only into an
// existing one, and SetShadowColor and SetShadowSize then do nothing.
void TDiaCustomShape::SetShadow(TDiaShadow* Value) {
    if (Value == nullptr) FShadow.reset();
    else if (FShadow) FShadow->Assign(Value);
}

void TDiaCustomShape::SetShadowColor(TColor Value) {
    if (FShadow) FShadow->SetColor(Value);
}

void TDiaCustomShape::SetShadowSize(Integer Value) {
    if (FShadow) FShadow->SetSize(Value);
}

void TDiaCustomShape::DefineProperties(TFiler* Filer) {
    TDiaCustomShapeBrushPen::DefineProperties(Filer);
    // Older streams kept the shadow's colour and size on the shape itself.
    Filer->DefineProperty(
        "ShadowColor",
        [this](TReader* Reader) {
            TColor color = clBlack;
            // The colour may come as a name or as a number; an unknown name leaves the shadow as
            // it is. With a null writer the property is read but not written.
            if (Reader->NextValue() == vaIdent) {
                if (!IdentToColor(Reader->ReadIdent(), color)) return;
            } else {
                color = Reader->ReadInteger();
            }
            SetShadowColor(color);
        },
        nullptr, false);
    Filer->DefineProperty(
        "ShadowSize", [this](TReader* Reader) { SetShadowSize(Reader->ReadInteger()); }, nullptr, false);
}

// ---- drawing

TFourPoints RectToFourPoints(const TRect& R, double Angle) {
    Integer cx, cy;
    RectCenter(R, cx, cy);
    // The corners turn about the centre in the order top-left, top-right, bottom-right,
    // bottom-left. For a box 0, 0, 20, 10 with centre 10, 5, a quarter turn (sine 1, cosine 0)
    // takes the top-right corner from 20, 0 to 5, -5: counterclockwise on a screen whose y grows
    // downwards.
    const double a = Angle * DiaPiStep, s = std::sin(a), c = std::cos(a);
    const TPoint corners[4] = {{R.Left - cx, R.Top - cy}, {R.Right - cx, R.Top - cy},
                               {R.Right - cx, R.Bottom - cy}, {R.Left - cx, R.Bottom - cy}};
    TFourPoints result;
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i].X, y = corners[i].Y;
        result[std::size_t(i)] = {RoundInt(x * c + y * s) + cx, RoundInt(-x * s + y * c) + cy};
    }
    return result;
}

void TDiaCustomShape::Draw() { DrawRectRotated(ShapeBounds, 0, 0); }

void TDiaCustomShape::DrawRectRotated(const TRect& Rect, Integer Angle, Integer Z) {
    DrawRectRotated(FParent, Rect, Angle, Z);
}

void TDiaCustomShape::DrawOutline(TCanvas3D* Canvas, const TRect& Rect, Integer Angle, const TFourPoints& Points,
                                  Integer Z) {
    // A turned box goes by its four corners whatever its style; 3 is the index of the last point.
    if (Angle != 0) {
        Canvas->PolygonWithZ(Points.data(), 3, Z);
    } else if (Canvas->SupportsFullRotation()) {
        if (FShapeStyle == fosEllipse) Canvas->EllipseWithZ(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, Z);
        else Canvas->RectangleWithZ(Rect, Z);
    } else if (FShapeStyle == fosEllipse) {
        Canvas->Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    } else if (FShapeStyle == fosRoundRectangle) {
        Canvas->RoundRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, FRoundSize, FRoundSize);
    } else {
        Canvas->Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    }
}

void TDiaCustomShape::DrawRectRotated(TCustomDiaPanel* Panel, const TRect& Rect, Integer Angle, Integer Z) {
    if (FTransparent || Panel == nullptr) return;
    TCanvas3D* canvas = Panel->Canvas();
    const TFourPoints points = RectToFourPoints(Rect, Angle);
    // The upright bounds of the turned corners, for the blend and the shadow, which are given a
    // rectangle.
    const TRect turned = Angle != 0 ? RectFromPolygon(points.data(), 4) : Rect;
    const bool fullRotation = canvas->SupportsFullRotation();

    TDiaBlend* blend = FTransparency > 0 ? canvas->BeginBlending(turned, FTransparency) : nullptr;

    // Painted first so that the box covers it. A clear brush gets no shadow, since it would show
    // through the unfilled box.
    if (FShadow && FShadow->Visible() && FShadow->Size() != 0 && Brush()->Style() != bsClear) {
        // A turned box casts the shadow of the upright box around its corners.
        if (FShapeStyle == fosEllipse) {
            FShadow->DrawEllipse(canvas, turned, Z);
        } else {
            const Integer corner = FShapeStyle == fosRoundRectangle ? FRoundSize : 0;
            if (!fullRotation) canvas->FrontPlaneBegin();
            FShadow->Draw(canvas, turned, corner, Z);
            if (!fullRotation) canvas->FrontPlaneEnd();
        }
        if (FTransparency > 0) {
            // Under a see-through box the shadow shows as a solid copy of the outline.
            Integer h = FShadow->HorizSize(), v = FShadow->VertSize();
            // A visible pen adds its width to both offsets: 3 and 3 with a pen 2 wide become 5 and
            // 5.
            if (std::max(h, v) > 0 && Pen()->Visible()) {
                h += Pen()->Width();
                v += Pen()->Width();
            }
            canvas->Pen()->SetStyle(psClear);
            canvas->Brush()->SetStyle(bsSolid);
            canvas->Brush()->SetColor(FShadow->Color());
            const TRect shifted{Rect.Left + h, Rect.Top + v, Rect.Right + h, Rect.Bottom + v};
            TDiaBlend* shadowBlend =
                FShadow->Transparency() > 0 ? canvas->BeginBlending(shifted, FShadow->Transparency()) : nullptr;
            DrawOutline(canvas, shifted, Angle, RectToFourPoints(shifted, Angle), Z);
            if (shadowBlend != nullptr) canvas->EndBlending(shadowBlend);
        }
    }

    if (FPicture && FPicture->Graphic() != nullptr) {
        const bool clipped = FShapeStyle != fosRectangle;
        // The picture fills a rectangle, so the clip gives it the box's shape. It has to come off
        // before the outline is drawn, or the pen would be cut at the edge.
        if (FShapeStyle == fosEllipse) canvas->ClipEllipse(Rect, false);
        else if (FShapeStyle == fosRoundRectangle) canvas->ClipRectangle(Rect, FRoundSize);
        if (auto* extended = dynamic_cast<TCustomDiaPanelExtended*>(Panel)) {
            FPicture->Draw(extended, Rect, 0);
        } else if (TGraphic* graphic = FPicture->Filtered()) {
            canvas->StretchDraw(Rect, graphic);
        }
        if (clipped) canvas->UnClipRectangle();
        // DrawOutline fills as well as strokes, so any other brush would paint over the picture;
        // the gradient branch clears it for the same reason.
        canvas->Brush()->SetStyle(bsClear);
    } else if (FGradient && FGradient->Visible()) {
        if (Angle != 0) {
            if (fullRotation) FGradient->Draw(canvas, points, Z);
            else FGradient->Draw(static_cast<TDiaCanvas*>(canvas), points);
        } else if (fullRotation) {
            FGradient->Draw(canvas, RectToFourPoints(Rect, 0), Z);
        } else {
            // An ellipse's gradient fills its whole box, as its bevel below frames it.
            FGradient->Draw(canvas, Rect, FShapeStyle == fosRoundRectangle ? FRoundSize : 0);
        }
        canvas->Brush()->SetStyle(bsClear);
    } else {
        canvas->AssignBrush(Brush(), FColor);
    }

    // Set only now, because the shadow steps above may have left the canvas pen clear.
    canvas->AssignVisiblePen(Pen());
    DrawOutline(canvas, Rect, Angle, points, Z);
    if (Angle == 0) {
        TRect r = Rect;
        DrawBevel(canvas, FBevel, r, 0, FBevelWidth);
    }

    if (blend != nullptr) {
        // Filters of a picture without a graphic act on what lies behind the box.
        TFilterItems* filters = Picture()->Filters();
        // The filters have to change the background before EndBlending uses up the blend.
        // Picture() above makes an empty picture when the box has none, so there is always a
        // filter list to ask.
        if (Picture()->Graphic() == nullptr && filters->Count() > 0 && blend->Background() != nullptr)
            filters->ApplyTo(blend->Background());
        canvas->EndBlending(blend);
    }
}

// ---- exporters

void TDiaExportData::CopyToClipboard() { Clipboard()->SetAsText(AsString()); }

void TDiaExportData::SaveToStream(TStream* AStream) {
    const String text = AsString();
    if (!text.empty()) AStream->WriteBuffer(text.data(), Integer(text.size()));
}

void TDiaExportData::SaveToFile(const String& FileName) {
    // The text goes through SaveToStream, so the file gets just what a stream would; an empty text
    // still goes through the replacement, with nothing written.
    ReplaceFileWith(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}
