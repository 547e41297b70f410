#include "platform/gfx/Metafile.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/CodePages.h"

namespace {

constexpr int ScreenDpi = 96;

TRect Normalised(int X1, int Y1, int X2, int Y2) {
    return {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

TRect PointsBox(const std::vector<TPoint>& Points) {
    TRect r{0, 0, 0, 0};
    if (Points.empty()) return r;
    r = {Points[0].X, Points[0].Y, Points[0].X + 1, Points[0].Y + 1};
    for (TPoint p : Points) UnionRect(r, r, Rect(p.X, p.Y, p.X + 1, p.Y + 1));
    return r;
}

HBRUSH BrushOf(const TEmfCommand& C) {
    LOGBRUSH lb;
    lb.lbStyle = C.Style;
    lb.lbColor = C.Color;
    lb.lbHatch = C.Hatch;
    return CreateBrushIndirect(&lb);
}

} // namespace

void PlayEnhMetaFile(HDC DC, const TEmfDocument& Document, const TRect& Rect) {
    const TRect& b = Document.Header.Bounds;
    if (!DC || IsRectEmpty(b)) return;
    TPoint corners[2] = {Rect.TopLeft(), Rect.BottomRight()};
    LPtoDP(DC, corners, 2);
    const int level = SaveDC(DC);
    SetMapMode(DC, MM_ANISOTROPIC);
    SetWindowOrgEx(DC, b.Left, b.Top, nullptr);
    SetWindowExtEx(DC, b.Width(), b.Height(), nullptr);
    SetViewportOrgEx(DC, corners[0].X, corners[0].Y, nullptr);
    SetViewportExtEx(DC, corners[1].X - corners[0].X, corners[1].Y - corners[0].Y, nullptr);

    std::map<std::uint32_t, HGDIOBJ> objects;
    auto forget = [&](std::uint32_t index) {
        auto it = objects.find(index);
        if (it == objects.end()) return;
        DeleteObject(it->second);   // freed once no device context holds it
        objects.erase(it);
    };
    for (const TEmfRecord& record : Document.Records) {
        TEmfCommand C;
        try {
            C = DecodeEmfCommand(record);
        } catch (const Exception&) {
            continue;   // a damaged record is left out, as the platform's player does
        }
        switch (C.Type) {
        case EMR_CREATEPEN: forget(C.Index); objects[C.Index] = CreatePen(int(C.Style), C.Width, C.Color); break;
        case EMR_CREATEBRUSHINDIRECT: forget(C.Index); objects[C.Index] = BrushOf(C); break;
        case EMR_EXTCREATEFONTINDIRECTW:
            forget(C.Index);
            objects[C.Index] = CreateFontIndirect(&C.Font);
            break;
        case EMR_SELECTOBJECT:
            if (C.Index & EmfStockObject) SelectObject(DC, GetStockObject(int(C.Index & ~EmfStockObject)));
            else if (objects.count(C.Index)) SelectObject(DC, objects[C.Index]);
            break;
        case EMR_DELETEOBJECT: forget(C.Index); break;
        case EMR_SETTEXTCOLOR: SetTextColor(DC, C.Color); break;
        case EMR_SETBKCOLOR: SetBkColor(DC, C.Color); break;
        case EMR_SETBKMODE: SetBkMode(DC, C.Value); break;
        case EMR_SETPOLYFILLMODE: SetPolyFillMode(DC, C.Value); break;
        case EMR_SETROP2: SetROP2(DC, C.Value); break;
        case EMR_SETSTRETCHBLTMODE: SetStretchBltMode(DC, C.Value); break;
        case EMR_SETTEXTALIGN: SetTextAlign(DC, unsigned(C.Value)); break;
        case EMR_SAVEDC: SaveDC(DC); break;
        case EMR_RESTOREDC: if (C.Value < 0) RestoreDC(DC, C.Value); break;
        case EMR_MOVETOEX: MoveToEx(DC, C.Points[0].X, C.Points[0].Y, nullptr); break;
        case EMR_LINETO: LineTo(DC, C.Points[0].X, C.Points[0].Y); break;
        case EMR_SETPIXELV: SetPixelV(DC, C.Points[0].X, C.Points[0].Y, C.Color); break;
        case EMR_POLYGON:
        case EMR_POLYGON16: Polygon(DC, C.Points.data(), int(C.Points.size())); break;
        case EMR_POLYLINE:
        case EMR_POLYLINE16: Polyline(DC, C.Points.data(), int(C.Points.size())); break;
        case EMR_RECTANGLE: Rectangle(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom); break;
        case EMR_ELLIPSE: Ellipse(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom); break;
        case EMR_ROUNDRECT:
            RoundRect(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom, C.Corner.cx, C.Corner.cy);
            break;
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE: {
            auto draw = C.Type == EMR_ARC ? Arc : C.Type == EMR_CHORD ? Chord : Pie;
            draw(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom, C.Points[0].X, C.Points[0].Y, C.Points[1].X,
                 C.Points[1].Y);
            break;
        }
        case EMR_INTERSECTCLIPRECT: IntersectClipRect(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom); break;
        case EMR_EXCLUDECLIPRECT: ExcludeClipRect(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom); break;
        case EMR_BITBLT: PatBlt(DC, C.Box.Left, C.Box.Top, C.Box.Width(), C.Box.Height(), DWORD(C.Value)); break;
        case EMR_EXTTEXTOUTW: {
            const String text = WideToAnsi(C.Text);
            std::vector<int> dx(C.Dx.begin(), C.Dx.end());
            const bool boxed = (C.Options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
            ExtTextOut(DC, C.Points[0].X, C.Points[0].Y, C.Options, boxed ? &C.Box : nullptr, text.data(),
                       static_cast<unsigned>(text.size()), dx.empty() ? nullptr : dx.data());
            break;
        }
        case EMR_STRETCHDIBITS: {
            try {
                TCodecImage image = DecodeDib(C.Dib.data(), C.Dib.size());
                HDC source = CreateSurfaceDC(&image.Pixels);
                const int top = image.TopDown ? C.Source.Top : image.Height() - C.Source.Bottom;
                StretchBlt(DC, C.Box.Left, C.Box.Top, C.Box.Width(), C.Box.Height(), source, C.Source.Left, top,
                           C.Source.Width(), C.Source.Height(), DWORD(C.Value));
                DeleteDC(source);
            } catch (const Exception&) {
            }
            break;
        }
        default: break;   // records this player does not know are left out
        }
    }
    RestoreDC(DC, level);
    while (!objects.empty()) forget(objects.begin()->first);
}

// ---- TMetafile ----

TMetafile::TMetafile() { FTransparent = true; }

void TMetafile::Assign(TPersistent* Source) {
    if (!Source) {
        Clear();
        return;
    }
    if (auto* other = dynamic_cast<TMetafile*>(Source)) {
        FDocument = other->FDocument;
        FEnhanced = other->FEnhanced;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TMetafile::SetWidth(int Value) {
    TRect& b = FDocument.Header.Bounds;
    b.Right = b.Left + std::max(0, Value);
    FDocument.Header.Frame.Right = FDocument.Header.Frame.Left + b.Width() * 2540 / ScreenDpi;
    Changed(this);
}

void TMetafile::SetHeight(int Value) {
    TRect& b = FDocument.Header.Bounds;
    b.Bottom = b.Top + std::max(0, Value);
    FDocument.Header.Frame.Bottom = FDocument.Header.Frame.Top + b.Height() * 2540 / ScreenDpi;
    Changed(this);
}

void TMetafile::Clear() {
    FDocument = TEmfDocument{};
    Changed(this);
}

void TMetafile::SetDocument(TEmfDocument Document) {
    FDocument = std::move(Document);
    Changed(this);
}

void TMetafile::LoadFromStream(TStream* Stream) {
    TBytes data = ReadRestOfStream(Stream);
    SetDocument(ReadEmf(data.data(), data.size()));
}

void TMetafile::SaveToStream(TStream* Stream) {
    TBytes data = WriteEmf(FDocument);
    Stream->WriteBuffer(data.data(), static_cast<Int64>(data.size()));
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) { PlayEnhMetaFile(ACanvas->Handle(), FDocument, Rect); }

// ---- TMetafileCanvas ----

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice)
    : TMetafileCanvas(AMetafile, ReferenceDevice, "", "") {}

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC, const String& CreatedBy, const String& Description)
    : FMetafile(AMetafile) {
    if (!CreatedBy.empty() || !Description.empty()) {
        FDocument.Header.Description = AnsiToWide(CreatedBy);
        FDocument.Header.Description.push_back(0);
        FDocument.Header.Description += AnsiToWide(Description);
    }
}

TMetafileCanvas::~TMetafileCanvas() {
    // Leave nothing of ours selected, then free what was made.
    TEmfCommand select;
    select.Type = EMR_SELECTOBJECT;
    for (std::uint32_t stock : {BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT}) {
        select.Index = EmfStockObject | stock;
        Add(select);
    }
    for (std::uint32_t index : {FPenObject, FBrushObject, FFontObject})
        if (index) {
            TEmfCommand del;
            del.Type = EMR_DELETEOBJECT;
            del.Index = index;
            Add(del);
        }
    FDocument.Header.Bounds = FCoveredAny ? FCovered : TRect{};
    const TRect& b = FDocument.Header.Bounds;
    FDocument.Header.Frame = {b.Left * 2540 / ScreenDpi, b.Top * 2540 / ScreenDpi, b.Right * 2540 / ScreenDpi,
                              b.Bottom * 2540 / ScreenDpi};
    if (FMetafile) FMetafile->SetDocument(std::move(FDocument));
}

void TMetafileCanvas::Add(const TEmfCommand& Command) { FDocument.Records.push_back(EncodeEmfCommand(Command)); }

void TMetafileCanvas::Cover(const TRect& R) {
    if (IsRectEmpty(R)) return;
    if (FCoveredAny) UnionRect(FCovered, FCovered, R);
    else FCovered = R;
    FCoveredAny = true;
}

std::uint32_t TMetafileCanvas::NewObject() { return FNextObject++; }

// Records the selection of a newly created object and the deletion of the one of its
// kind that it replaces (Current, 0 for none), which becomes the new one.
void TMetafileCanvas::SelectRecorded(std::uint32_t Index, std::uint32_t& Current) {
    TEmfCommand select;
    select.Type = EMR_SELECTOBJECT;
    select.Index = Index;
    Add(select);
    if (Current) {
        TEmfCommand del;
        del.Type = EMR_DELETEOBJECT;
        del.Index = Current;
        Add(del);
    }
    Current = Index;
}

void TMetafileCanvas::UsePen() {
    TEmfCommand pen;
    pen.Type = EMR_CREATEPEN;
    pen.Style = static_cast<std::uint32_t>(Pen()->Style());
    pen.Width = Pen()->Width();
    pen.Color = ColorToRGB(Pen()->Color());
    if (FPenObject && pen.Style == FPenMade.Style && pen.Width == FPenMade.Width && pen.Color == FPenMade.Color) return;
    pen.Index = NewObject();
    Add(pen);
    SelectRecorded(pen.Index, FPenObject);
    FPenMade = pen;
}

void TMetafileCanvas::UseBrush() {
    TEmfCommand brush;
    brush.Type = EMR_CREATEBRUSHINDIRECT;
    const TBrushStyle style = Brush()->Style();
    brush.Style = style == bsSolid ? BS_SOLID : style == bsClear ? BS_NULL : BS_HATCHED;
    brush.Hatch = style >= bsHorizontal ? static_cast<std::uint32_t>(style - bsHorizontal) : 0;
    brush.Color = ColorToRGB(Brush()->Color());
    if (FBrushObject && brush.Style == FBrushMade.Style && brush.Hatch == FBrushMade.Hatch &&
        brush.Color == FBrushMade.Color)
        return;
    brush.Index = NewObject();
    Add(brush);
    SelectRecorded(brush.Index, FBrushObject);
    FBrushMade = brush;
}

void TMetafileCanvas::UseFont() {
    const LOGFONT lf = Font()->LogFont();
    if (!FFontObject || std::memcmp(&lf, &FFontMade, sizeof lf) != 0) {
        TEmfCommand font;
        font.Type = EMR_EXTCREATEFONTINDIRECTW;
        font.Index = NewObject();
        font.Font = lf;
        Add(font);
        SelectRecorded(font.Index, FFontObject);
        FFontMade = lf;
    }
    TEmfCommand c;
    const COLORREF text = ColorToRGB(static_cast<TColor>(Font()->Color()));
    if (text != FTextColor) {
        c.Type = EMR_SETTEXTCOLOR;
        c.Color = FTextColor = text;
        Add(c);
    }
    const int mode = Brush()->Style() == bsClear ? TRANSPARENT : OPAQUE;
    if (mode != FBkMode) {
        c.Type = EMR_SETBKMODE;
        c.Value = FBkMode = mode;
        Add(c);
    }
    const COLORREF back = ColorToRGB(Brush()->Color());
    if (mode == OPAQUE && back != FBkColor) {
        c.Type = EMR_SETBKCOLOR;
        c.Color = FBkColor = back;
        Add(c);
    }
}

void TMetafileCanvas::MoveTo(int X, int Y) {
    TEmfCommand c;
    c.Type = EMR_MOVETOEX;
    c.Points = {{X, Y}};
    Add(c);
    FPos = {X, Y};
}

void TMetafileCanvas::LineTo(int X, int Y) {
    UsePen();
    TEmfCommand c;
    c.Type = EMR_LINETO;
    c.Points = {{X, Y}};
    Add(c);
    const int w = std::max(1, Pen()->Width());
    Cover(Normalised(FPos.X - w, FPos.Y - w, X + w + 1, Y + w + 1));
    FPos = {X, Y};
}

// Grows the picture's bounds by the points' box widened by the pen.
void TMetafileCanvas::CoverStroked(const std::vector<TPoint>& Points) {
    TRect box = PointsBox(Points);
    const int w = std::max(1, Pen()->Width());
    InflateRect(&box, w, w);
    Cover(box);
}

void TMetafileCanvas::Polyline(const std::vector<TPoint>& Points) {
    UsePen();
    TEmfCommand c;
    c.Type = EMR_POLYLINE16;
    c.Points = Points;
    Add(c);
    CoverStroked(Points);
}

void TMetafileCanvas::Polygon(const std::vector<TPoint>& Points) {
    UsePen();
    UseBrush();
    TEmfCommand c;
    c.Type = EMR_POLYGON16;
    c.Points = Points;
    Add(c);
    CoverStroked(Points);
}

void TMetafileCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    UsePen();
    UseBrush();
    TEmfCommand c;
    c.Type = EMR_RECTANGLE;
    c.Box = {X1, Y1, X2, Y2};
    Add(c);
    Cover(Normalised(X1, Y1, X2, Y2));
}

void TMetafileCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    UsePen();
    UseBrush();
    TEmfCommand c;
    c.Type = EMR_ELLIPSE;
    c.Box = {X1, Y1, X2, Y2};
    Add(c);
    Cover(Normalised(X1, Y1, X2, Y2));
}

void TMetafileCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
    UsePen();
    UseBrush();
    TEmfCommand c;
    c.Type = EMR_ROUNDRECT;
    c.Box = {X1, Y1, X2, Y2};
    c.Corner = {X3, Y3};
    Add(c);
    Cover(Normalised(X1, Y1, X2, Y2));
}

void TMetafileCanvas::FillRect(const TRect& R) {
    UseBrush();
    TEmfCommand c;
    c.Type = EMR_BITBLT;
    c.Box = R;
    c.Value = static_cast<std::int32_t>(PATCOPY);
    Add(c);
    Cover(R);
}

void TMetafileCanvas::SetPixels(int X, int Y, TColor Value) {
    TEmfCommand c;
    c.Type = EMR_SETPIXELV;
    c.Points = {{X, Y}};
    c.Color = ColorToRGB(Value);
    Add(c);
    Cover(Rect(X, Y, X + 1, Y + 1));
}

void TMetafileCanvas::TextOut(int X, int Y, const String& Text) {
    UseFont();
    TEmfCommand c;
    c.Type = EMR_EXTTEXTOUTW;
    c.Points = {{X, Y}};
    c.Text = AnsiToWide(Text);
    Add(c);
    const TSize size = ::TextExtent(Font()->Handle(), Text);
    Cover(Rect(X, Y, X + size.cx, Y + size.cy));
}

void TMetafileCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    if (Graphic && !Graphic->Empty()) StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TMetafileCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    TBitmap picture;
    if (auto* bitmap = dynamic_cast<TBitmap*>(Graphic)) picture.Assign(bitmap);
    else picture.Assign(Graphic);   // drawn onto white at its own size
    TCodecImage image = picture.Image();
    if (image.BitsPerPixel == 32) image.BitsPerPixel = 24;
    TEmfCommand c;
    c.Type = EMR_STRETCHDIBITS;
    c.Box = R;
    c.Source = Rect(0, 0, image.Width(), image.Height());
    c.Value = static_cast<std::int32_t>(SRCCOPY);
    c.Dib = EncodeDib(image);
    Add(c);
    Cover(R);
}
