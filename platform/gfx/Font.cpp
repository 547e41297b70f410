#include "platform/gfx/Font.h"

#include <cstring>
#include <typeinfo>

#include "platform/gfx/Colors.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/TypInfo.h"

TFont::TFont() = default;

TFont::~TFont() { ReleaseHandle(); }

// A handle still selected into a device context (a canvas's) lives on until the
// context lets go of it.
void TFont::ReleaseHandle() {
    if (FHandle != nullptr) DeleteObject(FHandle);
    FHandle = nullptr;
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

// Forms store a font by its height; the size in points follows from it and is not stored.
// The colour is published as a TColor, so that a system colour (0x80000000 and up) reads
// back as the negative value the stream holds.
const TPropList& TFont::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TFont>(TPersistent::PublishedProperties())
            .Integer("Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET)
            .Ordinal("Color", NamedTypeInfo("TColor", TypeInfoOf<Integer>()),
                     [](TFont* f) { return static_cast<TColor>(f->Color()); },
                     [](TFont* f, TColor v) { f->SetColor(static_cast<Cardinal>(v)); })
            .Integer("Height", &TFont::Height, &TFont::SetHeight)
            .Str("Name", &TFont::Name, &TFont::SetName)
            .Ordinal("Pitch", EnumTypeInfo("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}), &TFont::Pitch,
                     &TFont::SetPitch, fpDefault)
            .Integer("Size", &TFont::Size, &TFont::SetSize)
            .Stored(false)
            .Set("Style", EnumTypeInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}),
                 &TFont::Style, &TFont::SetStyle, 0)
            .List();
    return list;
}

void TFont::Assign(TPersistent* Source) {
    // Fonts are mostly assigned fonts of this very class: told without a cast search.
    auto* src = Source != nullptr && typeid(*Source) == typeid(TFont) ? static_cast<TFont*>(Source)
                                                                        : dynamic_cast<TFont*>(Source);
    if (src != nullptr) {
        if (src == this) return;
        // Controls and grid cells assign their font to the canvas before every paint:
        // the same description keeps the handle already made from it.
        if (!SameHandleDescription(*src)) ReleaseHandle();
        FName = src->FName;
        FHeight = src->FHeight;
        FStyle = src->FStyle;
        FColor = src->FColor;
        FCharset = src->FCharset;
        FPitch = src->FPitch;
        FOrientation = src->FOrientation;
        FQuality = src->FQuality;
        FPixelsPerInch = src->FPixelsPerInch;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

bool TFont::SameHandleDescription(const TFont& Other) const {
    return FName == Other.FName && FHeight == Other.FHeight && FStyle == Other.FStyle && FCharset == Other.FCharset &&
           FPitch == Other.FPitch && FOrientation == Other.FOrientation && FQuality == Other.FQuality;
}

LOGFONT TFont::LogFont() const {
    LOGFONT lf;
    lf.lfHeight = FHeight;
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.contains(fsItalic);
    lf.lfUnderline = FStyle.contains(fsUnderline);
    lf.lfStrikeOut = FStyle.contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfQuality = static_cast<Byte>(FQuality);
    lf.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    std::strncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
    return lf;
}

HFONT TFont::Handle() {
    if (FHandle == nullptr) {
        LOGFONT lf = LogFont();
        FHandle = CreateFontIndirect(&lf);
    }
    return FHandle;
}

void TFont::SetHandle(HFONT Value) {
    if (Value == FHandle) return;
    ReleaseHandle();
    if (Value != nullptr) {
        const LOGFONT& lf = Value->LogFont;
        FName = lf.lfFaceName;
        FHeight = lf.lfHeight;
        FStyle = {};
        if (lf.lfWeight >= FW_SEMIBOLD) FStyle.include(fsBold);
        if (lf.lfItalic) FStyle.include(fsItalic);
        if (lf.lfUnderline) FStyle.include(fsUnderline);
        if (lf.lfStrikeOut) FStyle.include(fsStrikeOut);
        FCharset = lf.lfCharSet;
        Byte pitch = lf.lfPitchAndFamily & 0x03;
        FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
        FOrientation = lf.lfEscapement;
        FQuality = lf.lfQuality <= CLEARTYPE_NATURAL_QUALITY ? static_cast<TFontQuality>(lf.lfQuality) : fqDefault;
        FHandle = Value;
    }
    Changed();
}

void TFont::SetName(const TFontName& Value) {
    if (Value.empty() || Value == FName) return;
    ReleaseHandle();
    FName = Value;
    Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int Value) {
    if (Value == FHeight) return;
    ReleaseHandle();
    FHeight = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    ReleaseHandle();
    FStyle = Value;
    Changed();
}

void TFont::SetColor(Cardinal Value) {
    if (Value == FColor) return;
    FColor = Value;  // not part of the handle
    Changed();
}

void TFont::SetCharset(TFontCharset Value) {
    if (Value == FCharset) return;
    ReleaseHandle();
    FCharset = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch) return;
    ReleaseHandle();
    FPitch = Value;
    Changed();
}

void TFont::SetOrientation(int Value) {
    if (Value == FOrientation) return;
    ReleaseHandle();
    FOrientation = Value;
    Changed();
}

void TFont::SetQuality(TFontQuality Value) {
    if (Value == FQuality) return;
    ReleaseHandle();
    FQuality = Value;
    Changed();
}

void TFont::SetPixelsPerInch(int Value) {
    if (Value > 0) FPixelsPerInch = Value;  // keeps the height; the size reads anew
}
