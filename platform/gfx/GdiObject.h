#pragma once
// Handles of drawing objects. Every pen, brush, font, bitmap, region and palette a
// program creates is a TGdiObject; its handle is a pointer to it, DeleteObject frees it.
#include <atomic>
#include <cstdint>

enum TGdiObjectKind : int { gokPen = 1, gokBrush, gokFont, gokBitmap, gokRegion, gokPalette, gokExtPen };

struct TGdiObject {
    explicit TGdiObject(TGdiObjectKind k) : Kind(k) {}
    virtual ~TGdiObject() = default;
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    const TGdiObjectKind Kind;
    // Kept by the device contexts (DeviceContext.cpp): twice the number of contexts and
    // saved states holding the object, plus one once it was deleted while held; a
    // stock object is never freed.
    std::atomic<int> Holds{0};
    bool Stock = false;
};

struct TPenObject;
struct TBrushObject;
struct TFontObject;
struct TBitmapObject;
struct TRegionObject;
struct TPaletteObject;

using HGDIOBJ = TGdiObject*;
using HPEN = TPenObject*;
using HBRUSH = TBrushObject*;
using HFONT = TFontObject*;
using HBITMAP = TBitmapObject*;
using HRGN = TRegionObject*;
using HPALETTE = TPaletteObject*;
