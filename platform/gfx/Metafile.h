#pragma once
// Metafiles: a recording of drawing that plays back onto any canvas, at any size, and
// is kept in the enhanced metafile format (MetafileFormat.h).
//
// TMetafileCanvas is a canvas on a recording device context (MetafileRecorder.h).
#include <memory>
#include <optional>

#include "platform/gfx/Graphic.h"
#include "platform/gfx/MetafileFormat.h"

class TMetafileRecorder;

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

// A canvas whose device context records: everything drawn on it, through the canvas or
// on its handle with the drawing functions, goes into the metafile when the canvas is
// destroyed, and playing the metafile back draws the same. A metafile that has a size
// when the canvas is made keeps it as the picture's extent; otherwise the extent is
// what the drawing covers.
class TMetafileCanvas : public TCanvas {
public:
    TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice);
    TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice, const String& CreatedBy, const String& Description);
    ~TMetafileCanvas() override;

private:
    TMetafile* FMetafile;
    WideString FDescription;
    std::optional<TRect> FPresetBounds;
    TSize FDevicePixels, FDeviceMillimetres;
    std::unique_ptr<TPixelSurface> FSurface;   // what the context draws on besides recording
    std::unique_ptr<TMetafileRecorder> FRecorder;
    HDC FDC = nullptr;
};

// Plays Document onto DC with its bounds mapped onto Rect.
void PlayEnhMetaFile(HDC DC, const TEmfDocument& Document, const TRect& Rect);
