// The extended chart panel: zoom settings and their rubber band, panning mode, the
// background (colour or gradient, shadow, back image) and the streamed print margins
// and legacy zoom properties.
#include "charts/canvas/DiaProcs.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

// ---- zoom and panning

void TZoomPanning::Activate(Integer X, Integer Y) {
    // Both corners start on the same point, so the rectangle is empty until the second corner
    // moves.
    X0 = X1 = X;
    Y0 = Y1 = Y;
    Active = true;
}

void TZoomPanning::Check() {
    // Puts the corners in ascending order: a drag from 200, 150 to 50, 40 becomes 50, 40, 200,
    // 150. Afterwards the direction of the drag can no longer be read from them.
    if (X0 > X1) SwapInteger(X0, X1);
    if (Y0 > Y1) SwapInteger(Y0, Y1);
}

TDiaZoomPen::TDiaZoomPen(TNotifyEvent ChangeEvent) : TChartPen(std::move(ChangeEvent)) { SetColor(clWhite); }

const TPropList& TDiaZoomPen::PublishedProperties() const {
    // There is no fixed default for the colour: it is stored only when it differs from the pen's
    // own DefaultColor().
    static const TPropList list = TPublisher<TDiaZoomPen>(TChartPen::PublishedProperties())
                                      .Ordinal("Color", ColorTypeInfo(), &TPen::Color, &TPen::SetColor)
                                      .Stored([](TDiaZoomPen* p) { return p->Color() != p->DefaultColor(); })
                                      .List();
    return list;
}

TDiaZoomBrush::TDiaZoomBrush(TNotifyEvent ChangeEvent) : TChartBrush(std::move(ChangeEvent)) {
    SetColor(clWhite);
    SetStyle(bsClear);
}

TDiaZoom::TDiaZoom() = default;
TDiaZoom::~TDiaZoom() = default;

TDiaZoomBrush* TDiaZoom::Brush() {
    // Made at first use, so merely calling this getter makes the FBrush test in
    // PublishedProperties true. Code that only asks whether there is a brush must not come through
    // here; Pen() works the same way.
    if (!FBrush) FBrush = std::make_unique<TDiaZoomBrush>();
    return FBrush.get();
}

void TDiaZoom::SetBrush(TDiaZoomBrush* Value) {
    // Null deletes the brush, and pointers got from Brush() before are then invalid. Any other
    // value is assigned to the zoom's own brush, and the caller keeps the object it passed.
    if (Value == nullptr) FBrush.reset();
    else Brush()->Assign(Value);
}

TDiaZoomPen* TDiaZoom::Pen() {
    if (!FPen) FPen = std::make_unique<TDiaZoomPen>();
    return FPen.get();
}

void TDiaZoom::SetPen(TDiaZoomPen* Value) {
    if (Value == nullptr) FPen.reset();
    else Pen()->Assign(Value);
}

void TDiaZoom::Assign(TPersistent* Source) {
    auto* zoom = dynamic_cast<TDiaZoom*>(Source);
    if (zoom == nullptr) return;
    FAllow = zoom->FAllow;
    FAnimated = zoom->FAnimated;
    FAnimatedSteps = zoom->FAnimatedSteps;
    // Passes the field and not Brush(), so a source without a brush stays without one and this
    // zoom drops its own. The pen below follows the same rule.
    SetBrush(zoom->FBrush.get());
    FDirection = zoom->FDirection;
    FKeyShift = zoom->FKeyShift;
    FMouseButton = zoom->FMouseButton;
    SetPen(zoom->FPen.get());
}

// ---- back image

template <typename T>
void TBackImage::Change(T& Field, T Value) {
    // An equal value ends here, so setting a property to what it already holds causes no
    // notification.
    if (Field == Value) return;
    Field = Value;
    if (OnChange) OnChange(this);
}

void TBackImage::SetInside(bool Value) { Change(FInside, Value); }
void TBackImage::SetLeft(Integer Value) { Change(FLeft, Value); }
void TBackImage::SetMode(TDiaBackImageMode Value) { Change(FMode, Value); }
void TBackImage::SetTop(Integer Value) { Change(FTop, Value); }

void TBackImage::Assign(TPersistent* Source) {
    // The fields are written directly and not through Change(), so copying them does not call
    // OnChange once per field.
    if (auto* image = dynamic_cast<TBackImage*>(Source)) {
        FInside = image->FInside;
        FLeft = image->FLeft;
        FMode = image->FMode;
        FTop = image->FTop;
    }
    // Runs for other sources too; those leave placement, mode and Inside as they were.
    TDiaPicture::Assign(Source);
}

void TBackImage::Draw(TCustomDiaPanelExtended* Panel, TRect R, Integer Z) {
    // Z is the depth of the plane. Below 1 the picture is drawn flat into R; deeper, an orthogonal
    // view projects R and draws flat there, while other views hand Z to the canvas. R is a copy,
    // so the changes below stay local.
    TGraphic* graphic = Filtered();
    if (graphic == nullptr) return;
    TCanvas3D* canvas = Panel->Canvas();
    // A canvas without 3-D options counts as orthogonal.
    const bool orthogonal = canvas->View3DOptions() == nullptr || canvas->View3DOptions()->Orthogonal();
    // A back wall of the orthogonal view: its projected corners, a pixel lower without 3-D.
    auto projectFlat = [&] {
        R = canvas->CalcRect3D(R, Z);
        if (!Panel->View3D()) ++R.Top;
    };
    if (FMode == pbmStretch) {
        if (Z < 1) {
            canvas->StretchDraw(R, graphic);
        } else if (orthogonal) {
            projectFlat();
            canvas->StretchDraw(R, graphic);
        } else {
            canvas->StretchDraw(R, graphic, Z, cpZ);
        }
        return;
    }
    // Tiled, centred and freely placed pictures can reach beyond R and need the clip; a stretched
    // one fits its rectangle and has already returned.
    const bool clipped = Panel->CanClip();
    if (clipped) {
        if (Z != 0) canvas->ClipCube(R, 0, Panel->Width3D);
        else canvas->ClipRectangle(R);
    }
    // Comes after the clipping, which takes R as it was before projection.
    if (Z > 0 && orthogonal) projectFlat();
    const Integer w = R.Width(), h = R.Height();
    const Integer pw = graphic->Width(), ph = graphic->Height();
    if (FMode == pbmTile) {
        // A picture without width or height would keep the loops from advancing, and they would
        // never end.
        if (pw > 0 && ph > 0) {
            // Tiles start at the top left and the last ones may run over: a width of 250 with a
            // 100 wide picture draws at 0, 100 and 200, and the clip, when there is one, cuts off
            // the last 50.
            for (Integer y = 0; y < h; y += ph)
                for (Integer x = 0; x < w; x += pw) {
                    if (Z > 0 && !orthogonal)
                        canvas->StretchDraw({R.Left + x, R.Top + y, R.Left + x + pw, R.Top + y + ph}, graphic, Z,
                                            cpZ);
                    else
                        canvas->Draw(R.Left + x, R.Top + y, graphic);
                }
        }
    } else {
        // The picture may leave part of R uncovered, so the panel's background goes first, while R
        // is still the whole area.
        Panel->FillPanelRect(R);
        if (FMode == pbmCustom) {
            R.Left += FLeft;
            R.Top += FTop;
            R.Right = R.Left + pw;
            R.Bottom = R.Top + ph;
        } else {
            // The differences are negative for a picture smaller than R: 100 in a width of 300
            // gives dx = -100, which moves both edges inwards by 100. A picture 500 wide gives dx
            // = 100 and sticks out by 100 on each side.
            const Integer dx = (pw - w) / 2, dy = (ph - h) / 2;
            R = {R.Left - dx, R.Top - dy, R.Right + dx, R.Bottom + dy};
        }
        if (Z < 1 || orthogonal) canvas->Draw(R.Left, R.Top, graphic);
        else canvas->StretchDraw(R, graphic, Z, cpZ);
    }
    if (clipped) canvas->UnClipRectangle();
}

// ---- the extended panel

TCustomDiaPanelExtended::TCustomDiaPanelExtended(TComponent* AOwner) : TCustomDiaPanel(AOwner) {
    FAllowPanning = pmBoth;
    // Exists from the start because DrawZoomRectangle and the stream readers use FZoom without a
    // null test; gradient and back image are made on demand.
    FZoom = std::make_unique<TDiaZoom>();
}

TCustomDiaPanelExtended::~TCustomDiaPanelExtended() {
    // The handlers of the gradient and the back image capture this, so both are freed while the
    // panel is still complete.
    FZoom.reset();
    FGradient.reset();
    FBackImage.reset();
}

TDiaGradient* TCustomDiaPanelExtended::Gradient() {
    if (!FGradient) FGradient = std::make_unique<TDiaGradient>([this](TObject* Sender) { CanvasChanged(Sender); });
    return FGradient.get();
}

void TCustomDiaPanelExtended::SetGradient(TDiaGradient* Value) {
    if (Value == nullptr) {
        // Removal does not pass through the gradient's change handler, so the repaint is requested
        // here.
        FGradient.reset();
        Invalidate();
    } else {
        Gradient()->Assign(Value);
    }
}

TBackImage* TCustomDiaPanelExtended::BackImage() {
    if (!FBackImage) {
        FBackImage = std::make_unique<TBackImage>();
        FBackImage->OnChange = [this](TObject* Sender) { BackImageChanged(Sender); };
    }
    return FBackImage.get();
}

void TCustomDiaPanelExtended::SetBackImage(TBackImage* Value) {
    if (Value == nullptr) {
        FBackImage.reset();
        Invalidate();
    } else {
        BackImage()->Assign(Value);
    }
}

// An image object without a graphic counts as no image, since BackImage() can create an empty one.
bool TCustomDiaPanelExtended::HasBackImage() const { return FBackImage && FBackImage->Graphic() != nullptr; }

bool TCustomDiaPanelExtended::BackImageInside() const { return HasBackImage() && FBackImage->Inside(); }

void TCustomDiaPanelExtended::SetBackImageInside(bool Value) { BackImage()->SetInside(Value); }

// Goes through BackImage(), so even reading the mode creates the image object, unlike
// BackImageInside().
TDiaBackImageMode TCustomDiaPanelExtended::BackImageMode() { return BackImage()->Mode(); }

void TCustomDiaPanelExtended::SetBackImageMode(TDiaBackImageMode Value) { BackImage()->SetMode(Value); }

bool TCustomDiaPanelExtended::BackImageTransp() const {
    return HasBackImage() && FBackImage->Graphic()->Transparent();
}

void TCustomDiaPanelExtended::SetBackImageTransp(bool Value) {
    // Transparency is kept in the graphic itself, so without a graphic the value is dropped; the
    // picture has to be set first.
    if (HasBackImage()) FBackImage->Graphic()->SetTransparent(Value);
}

void TCustomDiaPanelExtended::UndoZoom() {
    // The handler runs while Zoomed is still true.
    if (OnUndoZoom) OnUndoZoom(this);
    Invalidate();
    Zoomed = false;
}

void TCustomDiaPanelExtended::DrawBitmap(const TRect& Rect, Integer Z) {
    if (HasBackImage()) FBackImage->Draw(this, Rect, Z);
}

void TCustomDiaPanelExtended::PaintBack(const TRect& R, TColor AColor, Integer RoundSize) {
    if (Printing && !PrintDiaPanel) return;
    if (AColor == clNone) return;
    TCanvas3D* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(AColor);
    // Without a clear pen the rounded shape would get an outline.
    canvas->Pen()->SetStyle(psClear);
    if (RoundSize != 0) canvas->RoundRect(R, RoundSize, RoundSize);
    else canvas->EraseBackground(R);
}

void TCustomDiaPanelExtended::FillPanelRect(const TRect& Rect) {
    Canvas()->FrontPlaneBegin();
    // A visible gradient bypasses PaintBack, so the tests there for Printing and clNone concern
    // the plain colour only.
    if (FGradient && FGradient->Visible()) FGradient->Draw(Canvas(), Rect, BorderRound());
    else PaintBack(Rect, Color(), BorderRound());
    Canvas()->FrontPlaneEnd();
}

void TCustomDiaPanelExtended::PanelPaint(const TRect& UserRect) {
    Canvas()->FrontPlaneBegin();
    TRect r = UserRect;
    TDiaShadow* shadow = Shadow();
    if (shadow->Visible() && shadow->Size() != 0) {
        const TColor parentColor = Parent() != nullptr ? Parent()->Color() : Color();
        // The strip beside the shadow shows what lies behind the panel, hence the parent's colour
        // and square corners over the whole rectangle.
        PaintBack(r, static_cast<TColor>(ColorToRGB(parentColor)), 0);
        // With hs = 3 the right edge moves in by 7 for the shadow and back out by 1 for the face,
        // 6 in all; hs = -3 does the same at the left. A zero offset takes the else branches,
        // where +1 and -1 cancel out.
        const Integer hs = shadow->HorizSize(), vs = shadow->VertSize();
        // The panel leaves room for its shadow on the side the shadow falls to.
        if (hs > 0) r.Right -= 2 * hs + 1;
        else r.Left += 2 * -hs + 1;
        if (vs > 0) r.Bottom -= 2 * vs + 1;
        else r.Top += 2 * -vs + 1;
        shadow->FullDraw = BorderRound() != 0;
        shadow->Draw(Canvas(), r, BorderRound(), 0);
        if (hs > 0) ++r.Right;
        else --r.Left;
        if (vs > 0) ++r.Bottom;
        else --r.Top;
    }
    FillPanelRect(r);
    if (HasBackImage() && !FBackImage->Inside()) DrawBitmap(r, 0);
    // Bevels come last so that neither the fill nor the image covers them.
    DrawPanelBevels(r);
    Canvas()->FrontPlaneEnd();
}

void TCustomDiaPanelExtended::DrawZoomRectangle() {
    const TColor back = static_cast<TColor>(ColorToRGB(GetBackColor()));
    // The complement of the background makes the inverting pen show its true colour there. On
    // C0C0C0 the mask is 3F3F3F, a white pen becomes C0C0C0, and not-xor with the background gives
    // white again.
    const TColor mask = static_cast<TColor>(0xFFFFFF - back);
    TCanvas3D* canvas = Canvas();
    if (FZoom->HasBrush()) SetBrushCanvas(FZoom->Brush()->Color() ^ mask, FZoom->Brush(), back);
    else canvas->Brush()->SetStyle(bsClear);
    TDiaZoomPen* pen = FZoom->Pen();
    // With not-xor, drawing the same rectangle a second time restores the pixels beneath it.
    pen->SetMode(pmNotXor);
    canvas->AssignVisiblePenColor(pen, static_cast<TColor>(pen->Color() ^ mask));
    if (!FZoom->HasBrush() || FZoom->Brush()->Style() == bsClear) canvas->SetBackMode(cbmTransparent);
    canvas->Rectangle(FZoom->X0, FZoom->Y0, FZoom->X1, FZoom->Y1);
}

void TCustomDiaPanelExtended::Assign(TPersistent* Source) {
    if (auto* panel = dynamic_cast<TCustomDiaPanelExtended*>(Source)) {
        // Fields and not getters, so the source creates nothing, and a part it lacks is removed
        // here too.
        SetBackImage(panel->FBackImage.get());
        SetGradient(panel->FGradient.get());
        FAllowPanning = panel->FAllowPanning;
        SetZoom(panel->FZoom.get());
    }
    TCustomDiaPanel::Assign(Source);
}

void TCustomDiaPanelExtended::DefineProperties(TFiler* Filer) {
    TCustomDiaPanel::DefineProperties(Filer);
    // These three names have a reader but no writer: old streams still load into FZoom, and saving
    // goes through the published Zoom object instead.
    Filer->DefineProperty("AllowZoom", [this](TReader* Reader) { FZoom->SetAllow(Reader->ReadBoolean()); }, nullptr,
                          false);
    Filer->DefineProperty("AnimatedZoom", [this](TReader* Reader) { FZoom->SetAnimated(Reader->ReadBoolean()); },
                          nullptr, false);
    Filer->DefineProperty("AnimatedZoomSteps",
                          [this](TReader* Reader) { FZoom->SetAnimatedSteps(Reader->ReadInteger()); }, nullptr, false);
    // Reader and writer must keep the same order, Left, Top, Right, Bottom, because the list holds
    // bare numbers.
    const auto readMargins = [this](TReader* Reader) {
        Reader->ReadListBegin();
        FPrintMargins.Left = Reader->ReadInteger();
        FPrintMargins.Top = Reader->ReadInteger();
        FPrintMargins.Right = Reader->ReadInteger();
        FPrintMargins.Bottom = Reader->ReadInteger();
        Reader->ReadListEnd();
    };
    const auto writeMargins = [this](TWriter* Writer) {
        Writer->WriteListBegin();
        Writer->WriteInteger(FPrintMargins.Left);
        Writer->WriteInteger(FPrintMargins.Top);
        Writer->WriteInteger(FPrintMargins.Right);
        Writer->WriteInteger(FPrintMargins.Bottom);
        Writer->WriteListEnd();
    };
    // Written only when a margin differs from 15, so a stream without the entry stands for the
    // default margins.
    Filer->DefineProperty("PrintMargins", readMargins, writeMargins,
                          !(FPrintMargins == TDiaMargins{15, 15, 15, 15}));
}
