#pragma once
// Metafiles: a recording of drawing that plays back onto any canvas, at any size, and
// is kept in the enhanced metafile format (MetafileFormat.h).
//
// TMetafileCanvas records the drawing done through it: its pen, brush and font at each
// call, lines, shapes, text and pictures. The recording goes into the metafile when the
// canvas is destroyed. The calls it records are its own: drawing through a plain
// TCanvas pointer to it finds no device context and raises "Canvas does not allow
// drawing", rather than being lost.
#include <memory>

#include "platform/gfx/Graphic.h"
#include "platform/gfx/MetafileFormat.h"

class TMetafile : public TGraphic {
public:
    TMetafile();

    void Assign(TPersistent* Source) override;
    bool Empty() const override { return FDocument.Records.empty(); }
    // The picture's size in pixels (its bounds) and in hundredths of a millimetre.
    int Width() const override { return FDocument.Header.Bounds.Width(); }
    int Height() const override { return FDocument.Header.Bounds.Height(); }
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    int MMWidth() const { return FDocument.Header.Frame.Width(); }
    int MMHeight() const { return FDocument.Header.Frame.Height(); }
    // Only enhanced metafiles are written; the flag is kept for programs that set it.
    bool Enhanced() const { return FEnhanced; }
    void SetEnhanced(bool Value) { FEnhanced = Value; }
    void Clear();

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

    const TEmfDocument& Document() const { return FDocument; }
    void SetDocument(TEmfDocument Document);

private:
    TEmfDocument FDocument;
    bool FEnhanced = true;
};

class TMetafileCanvas : public TCanvas {
public:
    TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice);
    TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice, const String& CreatedBy, const String& Description);
    ~TMetafileCanvas() override;

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Polyline(const std::vector<TPoint>& Points);
    void Polygon(const std::vector<TPoint>& Points);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void FillRect(const TRect& R);
    void SetPixels(int X, int Y, TColor Value);
    // Text in the font's colour; the background is the brush's unless the brush is clear.
    void TextOut(int X, int Y, const String& Text);
    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);

private:
    void Add(const TEmfCommand& Command);
    void Cover(const TRect& R);            // grows the picture's bounds
    void UsePen();
    void UseBrush();
    void UseFont();
    std::uint32_t NewObject();
    void SelectRecorded(std::uint32_t Index, std::uint32_t& Current);
    void CoverStroked(const std::vector<TPoint>& Points);

    TMetafile* FMetafile;
    TEmfDocument FDocument;
    TRect FCovered;
    bool FCoveredAny = false;
    std::uint32_t FNextObject = 1;
    std::uint32_t FPenObject = 0, FBrushObject = 0, FFontObject = 0;
    TEmfCommand FPenMade, FBrushMade;
    LOGFONT FFontMade;
    COLORREF FTextColor = CLR_INVALID;
    int FBkMode = 0;
    COLORREF FBkColor = CLR_INVALID;
    TPoint FPos;
};

// Plays Document onto DC with its bounds mapped onto Rect.
void PlayEnhMetaFile(HDC DC, const TEmfDocument& Document, const TRect& Rect);
