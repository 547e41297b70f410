/*
 * Plays enhanced metafile records onto a device context and records canvas drawing into a new
 * document. TMetafile holds one TEmfDocument, which loading, assigning or a finished
 * TMetafileCanvas replaces whole; Draw hands it to PlayEnhMetaFile, which decodes the records one
 * by one and repeats them as drawing calls. The canvas draws on a private surface while a recorder
 * attached to its context collects the records, and the metafile receives them only when the
 * canvas is destroyed. The header's Bounds link the two sides: they are the extent that playing
 * stretches onto the target rectangle.
 */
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
#include "platform/gfx/MetafileRecorder.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/gfx/TextOut.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"

namespace {

// Converts between picture pixels and the header's Frame, kept in hundredths of a millimetre: 96
// pixels are 2540 of them, one inch. It is also the resolution assumed when a canvas has no
// reference device.
constexpr int ScreenDpi = 96;

// Makes a new brush on each call; the player stores it in its object table, which has to delete
// it.
HBRUSH BrushOf(const TEmfCommand& C) {
    LOGBRUSH lb;
    lb.lbStyle = C.Style;
    lb.lbColor = C.Color;
    lb.lbHatch = C.Hatch;
    return CreateBrushIndirect(&lb);
}

} // namespace

// Everything done to DC happens between SaveDC and RestoreDC, so the caller gets its mapping, clip
// and selected objects back. Null DC or empty bounds draw nothing; empty bounds would also give a
// window extent of zero to scale by.
void PlayEnhMetaFile(HDC DC, const TEmfDocument& Document, const TRect& Rect) {
    const TRect& b = Document.Header.Bounds;
    if (!DC || IsRectEmpty(b)) return;
    // Rect is in the caller's logical units, so its corners must become device units before the
    // mapping mode changes below.
    TPoint corners[2] = {Rect.TopLeft(), Rect.BottomRight()};
    LPtoDP(DC, corners, 2);
    const int level = SaveDC(DC);
    // Window and viewport together stretch the bounds onto Rect. With bounds 0 to 200 across and
    // Rect at device 100 to 500, a record's x of 50 lands at 50 * 400 / 200 + 100 = 200.
    SetMapMode(DC, MM_ANISOTROPIC);
    SetWindowOrgEx(DC, b.Left, b.Top, nullptr);
    SetWindowExtEx(DC, b.Width(), b.Height(), nullptr);
    SetViewportOrgEx(DC, corners[0].X, corners[0].Y, nullptr);
    SetViewportExtEx(DC, corners[1].X - corners[0].X, corners[1].Y - corners[0].Y, nullptr);

    // The objects this playing has created, by the index the records use for them. Entries are
    // owned here and leave only through forget.
    std::map<std::uint32_t, HGDIOBJ> objects;
    auto forget = [&](std::uint32_t index) {
        auto it = objects.find(index);
        if (it == objects.end()) return;
        DeleteObject(it->second);   // freed once no device context holds it
        objects.erase(it);
    };
    // Stock objects are marked by a flag in the index and never enter the table, so forget cannot
    // delete one. An index with nothing stored gives null.
    auto objectAt = [&](std::uint32_t index) -> HGDIOBJ {
        if (index & EmfStockObject) return GetStockObject(int(index & ~EmfStockObject));
        auto it = objects.find(index);
        return it == objects.end() ? nullptr : it->second;
    };
    // The clip the context had when playing began: the picture's own clips lie inside it.
    const std::shared_ptr<const TRegion> outerClip = DC->State().Clip;
    // A region of the picture's units on this context's device.
    auto deviceRegion = [&](const std::vector<TRect>& Rects) {
        // Clip regions are kept in device units, unlike the records' coordinates, so each corner
        // goes through the current mapping. A mirrored mapping swaps the corners, hence the min
        // and max that put the edges back in order.
        std::vector<TRect> out;
        for (const TRect& r : Rects) {
            TPoint p[2] = {r.TopLeft(), r.BottomRight()};
            LPtoDP(DC, p, 2);
            out.push_back({std::min(p[0].X, p[1].X), std::min(p[0].Y, p[1].Y), std::max(p[0].X, p[1].X),
                           std::max(p[0].Y, p[1].Y)});
        }
        return TRegion::FromRects(out);
    };
    // Runs Draw with a device context on the record's bitmap and the source rectangle's
    // top in that bitmap's rows.
    auto withSource = [](const TEmfCommand& C, auto Draw) {
        // A bitmap that cannot be decoded costs only its own record; playing goes on with the next
        // one.
        try {
            TCodecImage image = DecodeDib(C.Dib.data(), C.Dib.size());
            HDC source = CreateSurfaceDC(&image.Pixels);
            // In a bottom-up bitmap the source rectangle is counted from the bottom row. With 100
            // rows and a source from 10 to 30, the top is row 100 - 30 = 70; a top-down bitmap
            // uses 10 as it stands.
            Draw(source, image.TopDown ? C.Source.Top : image.Height() - C.Source.Bottom);
            DeleteDC(source);
        } catch (const Exception&) {
        }
    };
    for (const TEmfRecord& record : Document.Records) {
        TEmfCommand C;
        try {
            C = DecodeEmfCommand(record);
        } catch (const Exception&) {
            continue;   // a damaged record is left out, as the platform's player does
        }
        switch (C.Type) {
        // Creating at an index already in use replaces the object there, so the old one is
        // forgotten first; overwriting the entry alone would leak it.
        case EMR_CREATEPEN: forget(C.Index); objects[C.Index] = CreatePen(int(C.Style), C.Width, C.Color); break;
        case EMR_CREATEBRUSHINDIRECT: forget(C.Index); objects[C.Index] = BrushOf(C); break;
        case EMR_EXTCREATEFONTINDIRECTW:
            forget(C.Index);
            objects[C.Index] = CreateFontIndirect(&C.Font);
            break;
        case EMR_SELECTOBJECT:
            // An index without an object selects nothing, and the object selected before stays in
            // use.
            if (HGDIOBJ object = objectAt(C.Index)) SelectObject(DC, object);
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
        // Only relative restores are played. A positive value names a saved level by number, and
        // this context's numbering includes the caller's saves and the one made above.
        case EMR_RESTOREDC: if (C.Value < 0) RestoreDC(DC, C.Value); break;
        case EMR_MOVETOEX: MoveToEx(DC, C.Points[0].X, C.Points[0].Y, nullptr); break;
        case EMR_LINETO: LineTo(DC, C.Points[0].X, C.Points[0].Y); break;
        case EMR_SETPIXELV: SetPixelV(DC, C.Points[0].X, C.Points[0].Y, C.Color); break;
        case EMR_POLYGON:
        // The 16-bit forms share the call of the 32-bit ones, as decoding puts both into the same
        // Points list.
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
            // The three calls take the same parameters: the box, then the points that set where
            // the curve starts and ends.
            auto draw = C.Type == EMR_ARC ? Arc : C.Type == EMR_CHORD ? Chord : Pie;
            draw(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom, C.Points[0].X, C.Points[0].Y, C.Points[1].X,
                 C.Points[1].Y);
            break;
        }
        case EMR_INTERSECTCLIPRECT: IntersectClipRect(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom); break;
        case EMR_EXCLUDECLIPRECT: ExcludeClipRect(DC, C.Box.Left, C.Box.Top, C.Box.Right, C.Box.Bottom); break;
        // Played without a source bitmap, so the raster operation in Value works on the brush and
        // the destination alone.
        case EMR_BITBLT: PatBlt(DC, C.Box.Left, C.Box.Top, C.Box.Width(), C.Box.Height(), DWORD(C.Value)); break;
        case EMR_EXTTEXTOUTW: {
            const String text = WideToAnsi(C.Text);
            std::vector<int> dx(C.Dx.begin(), C.Dx.end());
            // The box goes along only when an option uses it. Likewise an empty advance list is
            // passed as null, which leaves the spacing to the font.
            const bool boxed = (C.Options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
            ExtTextOut(DC, C.Points[0].X, C.Points[0].Y, C.Options, boxed ? &C.Box : nullptr, text.data(),
                       static_cast<unsigned>(text.size()), dx.empty() ? nullptr : dx.data());
            break;
        }
        case EMR_STRETCHDIBITS:
            withSource(C, [&](HDC source, int top) {
                StretchBlt(DC, C.Box.Left, C.Box.Top, C.Box.Width(), C.Box.Height(), source, C.Source.Left, top,
                           C.Source.Width(), C.Source.Height(), DWORD(C.Value));
            });
            break;
        case EMR_TRANSPARENTBLT:
            withSource(C, [&](HDC source, int top) {
                TransparentBlt(DC, C.Box.Left, C.Box.Top, C.Box.Width(), C.Box.Height(), source, C.Source.Left, top,
                               C.Source.Width(), C.Source.Height(), C.Color);
            });
            break;
        case EMR_ALPHABLEND:
            withSource(C, [&](HDC source, int top) {
                // The four blend bytes are packed lowest first: 0x01FF0000 gives operation 0,
                // flags 0, constant alpha 255 and alpha format 1.
                const auto v = static_cast<std::uint32_t>(C.Value);
                BLENDFUNCTION blend;
                blend.BlendOp = Byte(v);
                blend.BlendFlags = Byte(v >> 8);
                blend.SourceConstantAlpha = Byte(v >> 16);
                blend.AlphaFormat = Byte(v >> 24);
                AlphaBlend(DC, C.Box.Left, C.Box.Top, C.Box.Width(), C.Box.Height(), source, C.Source.Left, top,
                           C.Source.Width(), C.Source.Height(), blend);
            });
            break;
        case EMR_EXTCREATEPEN: {
            forget(C.Index);
            LOGBRUSH lb;
            // Style already holds the pen's style in this record, so the style of the brush inside
            // the pen comes from Value.
            lb.lbStyle = unsigned(C.Value);
            lb.lbColor = C.Color;
            lb.lbHatch = C.Hatch;
            std::vector<DWORD> dashes(C.Counts.begin(), C.Counts.end());
            objects[C.Index] = ExtCreatePen(C.Style, DWORD(C.Width), &lb, DWORD(dashes.size()),
                                            dashes.empty() ? nullptr : dashes.data());
            break;
        }
        case EMR_CREATEDIBPATTERNBRUSHPT:
            // The old object goes before the tile is decoded. If decoding fails the index stays
            // empty, and selecting it later changes nothing.
            forget(C.Index);
            try {
                TCodecImage tile = DecodeDib(C.Dib.data(), C.Dib.size());
                objects[C.Index] = CreatePatternBrushFromSurface(tile.Pixels, tile.BitsPerPixel == 1);
            } catch (const Exception&) {
            }
            break;
        case EMR_SETARCDIRECTION: SetArcDirection(DC, C.Value); break;
        case EMR_SETBRUSHORGEX: {
            // The picture's origin for patterns lands where its units land on this device.
            TPoint p = C.Points[0];
            LPtoDP(DC, &p, 1);
            SetBrushOrgEx(DC, p.X, p.Y, nullptr);
            break;
        }
        case EMR_EXTFLOODFILL: ExtFloodFill(DC, C.Points[0].X, C.Points[0].Y, C.Color, unsigned(C.Value)); break;
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16: PolyBezier(DC, C.Points.data(), DWORD(C.Points.size())); break;
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYGON16: {
            std::vector<int> counts(C.Counts.begin(), C.Counts.end());
            PolyPolygon(DC, C.Points.data(), counts.data(), int(counts.size()));
            break;
        }
        case EMR_BEGINPATH: BeginPath(DC); break;
        case EMR_ENDPATH: EndPath(DC); break;
        case EMR_CLOSEFIGURE: CloseFigure(DC); break;
        case EMR_FILLPATH: FillPath(DC); break;
        case EMR_STROKEPATH: StrokePath(DC); break;
        case EMR_STROKEANDFILLPATH: StrokeAndFillPath(DC); break;
        case EMR_FLATTENPATH: FlattenPath(DC); break;
        case EMR_ABORTPATH: AbortPath(DC); break;
        case EMR_SELECTCLIPPATH: SelectClipPath(DC, C.Value); break;
        case EMR_EXTSELECTCLIPRGN: {
            TRegionObject rgn;
            if (C.HasRegion) {
                rgn.Region = deviceRegion(C.Rects);
                // RGN_COPY replaces the whole clip, which would let the picture draw outside what
                // the caller allowed, so the region is first cut to the outer clip: 50 to 150
                // inside an outer 0 to 100 leaves 50 to 100.
                if (C.Value == RGN_COPY && outerClip) rgn.Region = TRegion::Combine(rgn.Region, *outerClip, RGN_AND);
                ExtSelectClipRgn(DC, &rgn, C.Value);
            } else if (C.Value == RGN_COPY) {
                // A copy without a region means no clip of the picture's own, which here goes back
                // to the caller's clip, or to none if there was none. Other modes without a region
                // do nothing.
                if (outerClip) rgn.Region = *outerClip;
                SelectClipRgn(DC, outerClip ? &rgn : nullptr);
            }
            break;
        }
        case EMR_FILLRGN:
        case EMR_PAINTRGN:
        case EMR_INVERTRGN: {
            TRegionObject rgn;
            // These calls take regions in logical units and map them themselves, so the rectangles
            // are not converted as they are for clipping.
            rgn.Region = TRegion::FromRects(C.Rects);
            if (C.Type == EMR_FILLRGN) {
                // The index may hold a pen or a font; the cast below is valid only for a brush.
                if (HGDIOBJ brush = objectAt(C.Index); brush && brush->Kind == gokBrush)
                    FillRgn(DC, &rgn, static_cast<HBRUSH>(brush));
            } else if (C.Type == EMR_PAINTRGN) {
                PaintRgn(DC, &rgn);
            } else {
                InvertRgn(DC, &rgn);
            }
            break;
        }
        case EMR_GRADIENTFILL: {
            std::vector<TRIVERTEX> vertices;
            for (const TEmfVertex& v : C.Vertices) {
                TRIVERTEX t;
                t.x = v.X;
                t.y = v.Y;
                t.Red = v.Red;
                t.Green = v.Green;
                t.Blue = v.Blue;
                t.Alpha = v.Alpha;
                vertices.push_back(t);
            }
            // Value is the fill mode and decides how the flat list of vertex indices is grouped:
            // three to a triangle, two to a rectangle. Leftover indices are dropped, so seven make
            // two triangles.
            if (C.Value == GRADIENT_FILL_TRIANGLE) {
                std::vector<GRADIENT_TRIANGLE> mesh;
                for (std::size_t i = 0; i + 2 < C.Mesh.size(); i += 3) mesh.push_back({C.Mesh[i], C.Mesh[i + 1], C.Mesh[i + 2]});
                GradientFill(DC, vertices.data(), DWORD(vertices.size()), mesh.data(), DWORD(mesh.size()), DWORD(C.Value));
            } else {
                std::vector<GRADIENT_RECT> mesh;
                for (std::size_t i = 0; i + 1 < C.Mesh.size(); i += 2) mesh.push_back({C.Mesh[i], C.Mesh[i + 1]});
                GradientFill(DC, vertices.data(), DWORD(vertices.size()), mesh.data(), DWORD(mesh.size()), DWORD(C.Value));
            }
            break;
        }
        default: break;   // records this player does not know are left out
        }
    }
    // Restoring to the saved level also drops saves the records left open. It comes before the
    // objects are deleted so that the context no longer has them selected.
    RestoreDC(DC, level);
    while (!objects.empty()) forget(objects.begin()->first);
}

// ---- TMetafile ----

TMetafile::TMetafile() { FTransparent = true; }

// Copies the document by value, so later changes to either metafile leave the other alone. Null
// empties this one; other kinds of source go to the base class.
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

// Moves only the right edge and takes a negative width as 0. The records are not rescaled:
// doubling the width makes the same drawing fill half of the rectangle it is played into.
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

// Empties records and header alike, so width and height become 0; the Enhanced flag stays as it
// was.
void TMetafile::Clear() {
    FDocument = TEmfDocument{};
    Changed(this);
}

void TMetafile::SetDocument(TEmfDocument Document) {
    FDocument = std::move(Document);
    Changed(this);
}

namespace {

// The pictures of a metafile's records are decoded each time it is drawn: together they
// claim no more than one picture of the file's size could, so a few kilobytes of records
// never stand for hundreds of megabytes or seconds of work a drawing.
void CheckPictureClaims(const TEmfDocument& Document, std::size_t FileBytes) {
    // 64 bits, since a single claim can pass the 32-bit range: 50000 by 50000 is 2.5 billion
    // pixels.
    std::int64_t pixels = 0;
    for (const TEmfRecord& record : Document.Records) {
        TEmfCommand C;
        try {
            C = DecodeEmfCommand(record);
        } catch (const Exception&) {
            continue;   // left out when drawn
        }
        if (C.Dib.empty()) continue;
        try {
            TByteReader R(C.Dib.data(), C.Dib.size());
            // Reads just the header, so a claim is counted without decoding any pixels.
            const TDibHeader H = ReadDibHeader(R);
            pixels += std::int64_t{H.Width} * H.Height;
        } catch (const Exception&) {
            continue;
        }
        // Stands outside the try blocks on purpose: inside one, its exception would be caught and
        // the record merely skipped. Testing after each picture stops at the first one that takes
        // the sum over the limit.
        if (pixels > PictureClaimLimit(FileBytes, AnyCodingPixelsPerByte)) RaiseInvalidGraphic();
    }
    SpendPictureBudget(pixels);
}

}  // namespace

// Takes everything left in the stream. The document is replaced only after reading and checking
// succeed, so a failed load keeps the present picture.
void TMetafile::LoadFromStream(TStream* Stream) {
    TBytes data = ReadRestOfStream(Stream);
    TEmfDocument document = ReadEmf(data.data(), data.size());
    CheckPictureClaims(document, data.size());
    SetDocument(std::move(document));
}

void TMetafile::SaveToStream(TStream* Stream) {
    TBytes data = WriteEmf(FDocument);
    Stream->WriteBuffer(data.data(), static_cast<Int64>(data.size()));
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& Rect) { PlayEnhMetaFile(ACanvas->Handle(), FDocument, Rect); }

// ---- TMetafileCanvas ----

namespace {
// The largest drawing area a metafile canvas keeps pixels for: what its context reports
// and clips to. The recording itself is not limited by it.
constexpr int MaxCanvasSide = 4096;
}  // namespace

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice)
    : TMetafileCanvas(AMetafile, ReferenceDevice, "", "") {}

// AMetafile must outlive the canvas, whose destructor writes to it. Its present contents stay
// until then; here only its bounds are read.
TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice, const String& CreatedBy,
                                 const String& Description)
    : FMetafile(AMetafile) {
    if (!CreatedBy.empty() || !Description.empty()) {
        // The two texts are joined with a zero character between them: "App" and "Plan" give eight
        // characters. With both empty there is no description at all.
        FDescription = AnsiToWide(CreatedBy);
        FDescription.push_back(0);
        FDescription += AnsiToWide(Description);
    }
    // A metafile given a size beforehand keeps it as the picture's extent; otherwise the
    // extent is what the drawing covers.
    if (FMetafile && !IsRectEmpty(FMetafile->Document().Header.Bounds)) FPresetBounds = FMetafile->Document().Header.Bounds;
    TSize device{1024, 768};
    int dpi = ScreenDpi;
    if (ReferenceDevice) {
        device = {GetDeviceCaps(ReferenceDevice, HORZRES), GetDeviceCaps(ReferenceDevice, VERTRES)};
        dpi = ReferenceDevice->Dpi;
    }
    FDevicePixels = device;
    // Pixels to millimetres at 25.4 to the inch, scaled by ten to stay in integers and rounded:
    // 1024 by 768 at 96 dpi gives 271 by 203.
    FDeviceMillimetres = {MulDiv(device.cx, 254, dpi * 10), MulDiv(device.cy, 254, dpi * 10)};
    // Uses the far edges, not width and height, because drawing coordinates count from 0 even when
    // the preset bounds start elsewhere.
    const TSize area = FPresetBounds ? TSize{FPresetBounds->Right, FPresetBounds->Bottom} : device;
    FSurface = std::make_unique<TPixelSurface>(std::clamp(area.cx, 1, MaxCanvasSide), std::clamp(area.cy, 1, MaxCanvasSide));
    FDC = CreateSurfaceDC(FSurface.get());
    FDC->Dpi = dpi;
    FDC->DeviceSize = device;
    FRecorder = std::make_unique<TMetafileRecorder>(FDC);
    // The context keeps plain pointers to the surface and the recorder, which this canvas owns;
    // both must live until the destructor deletes the context. Attaching the recorder before
    // SetHandle means the canvas never works on a context that is not recording.
    FDC->Recorder = FRecorder.get();
    SetHandle(FDC);
}

TMetafileCanvas::~TMetafileCanvas() {
    SetHandle(nullptr);   // the canvas's pen, brush and font leave the context first
    TEmfDocument document;
    document.Header.Description = FDescription;
    document.Records = FRecorder->Finish();
    // With no preset size and nothing drawn the bounds are empty, and the metafile then plays as
    // nothing.
    const TRect b = FPresetBounds ? *FPresetBounds : FRecorder->Covered().value_or(TRect{});
    document.Header.Bounds = b;
    // Uses the same 96 dpi as SetWidth and SetHeight, whatever the reference device's resolution,
    // so the frame stays in step with the bounds.
    document.Header.Frame = {b.Left * 2540 / ScreenDpi, b.Top * 2540 / ScreenDpi, b.Right * 2540 / ScreenDpi,
                             b.Bottom * 2540 / ScreenDpi};
    document.Header.DevicePixels = FDevicePixels;
    document.Header.DeviceMillimetres = FDeviceMillimetres;
    // Detached first, so that deleting the context cannot reach the recorder after it has
    // finished.
    FDC->Recorder = nullptr;
    DeleteDC(FDC);
    if (FMetafile) FMetafile->SetDocument(std::move(document));
}
