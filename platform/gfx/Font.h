#pragma once
// TFont: the class library's font description, as controls and canvases hold it. It
// makes its font handle on demand and drops it whenever a property that the handle
// depends on changes.
#include "platform/gfx/FontObject.h"
#include "platform/rtl/Object.h"

enum TFontStyle : int { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch : int { fpDefault, fpVariable, fpFixed };
// The values are the LOGFONT qualities they stand for.
enum TFontQuality : int {
    fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural
};
using TFontCharset = Byte;
using TFontName = String;

class TFont : public TPersistent {
public:
    TFont();
    ~TFont() override;

    void Assign(TPersistent* Source) override;
    // Charset, Color, Height, Name, Pitch, Size (never stored: Height holds it) and Style.
    const TPropList& PublishedProperties() const override;

    // The font handle, made on first use and owned by this font.
    HFONT Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Adopts a handle the program made: the font takes its description and frees it.
    void SetHandle(HFONT Value);

    const TFontName& Name() const { return FName; }
    void SetName(const TFontName& Value);  // an empty name is ignored
    // Size in points and Height in pixels at PixelsPerInch: a positive size is a
    // negative height (the character height); a positive height (the cell height)
    // reads as a negative size.
    int Size() const;
    void SetSize(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    // A colour value: 0x00BBGGRR, or 0x80000000 + a system colour index.
    Cardinal Color() const { return FColor; }
    void SetColor(Cardinal Value);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    // Angle of the text in tenths of a degree, counter-clockwise (escapement and orientation).
    int Orientation() const { return FOrientation; }
    void SetOrientation(int Value);
    TFontQuality Quality() const { return FQuality; }
    void SetQuality(TFontQuality Value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value);

    // The description a handle made now would have.
    LOGFONT LogFont() const;

    TNotifyEvent OnChange;

protected:
    virtual void Changed();

private:
    void ReleaseHandle();
    // Other has the properties a handle is made from (all but the colour) as this font.
    bool SameHandleDescription(const TFont& Other) const;

    HFONT FHandle = nullptr;
    TFontName FName = "MS Sans Serif";
    int FHeight = -11;
    TFontStyles FStyle;
    Cardinal FColor = 0x80000008;  // the window text colour
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    int FOrientation = 0;
    TFontQuality FQuality = fqDefault;
    int FPixelsPerInch = 96;
};
