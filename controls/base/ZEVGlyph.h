#pragma once
// The glyph of a button: a strip of up to five equal state cells (up, disabled,
// mouse-over, option set, down) cut into per-state pictures on demand, the missing ones
// (disabled, mouse-over, pressed) derived from the up picture. The pictures live in
// glyph lists, one per cell size, shared by every glyph of the program through one
// cache that goes away with the last glyph.
#include <array>
#include <memory>
#include <vector>

#include "controls/base/ZEVButtonBase.h"
#include "controls/base/ZEVGraph.h"
#include "controls/base/ZEVImageList.h"
#include "controls/base/Zevutils.h"

class TZEV3DCaption;
class TZEVGlyphTextLayout;

enum TZEVGlyphStyle : Byte { gsStandard, gsExplorer };
using TZEVNumGlyphs = Byte;

// An image list of one cell size whose slots are taken and given back.
class TZEVGlyphList : public TZEVImageListItem {
public:
    TZEVGlyphList(Integer Width, Integer Height);

    // The first free slot, a blank image appended when none is free.
    Integer AllocateIndex();
    Integer Add(TBitmap* Image, TBitmap* Mask);
    Integer AddMasked(TBitmap* Image, TColor TransparentColor);
    // Frees a used slot; its image stays for reuse.
    void Delete(Integer Index);
    // The slots in use.
    Integer UsedCount() const { return FCount; }

private:
    std::vector<bool> FUsed;
    Integer FCount = 0;
};

class TZEVGlyphCache : public TObject {
public:
    // The list of that cell size, made when there is none.
    TZEVGlyphList* GetList(Integer Width, Integer Height);
    // Frees the list when none of its slots is used.
    void FreeList(TZEVGlyphList* List);
    bool Empty() const { return FLists.empty(); }
    Integer Count() const { return static_cast<Integer>(FLists.size()); }

private:
    std::vector<std::unique_ptr<TZEVGlyphList>> FLists;
};

// The program's glyph cache; null while no glyph exists.
TZEVGlyphCache* ZEVGlyphCache();

class TZEVGlyph : public TObject {
public:
    TZEVGlyph();
    ~TZEVGlyph() override;

    TBitmap* Glyph() const { return FBitmap.get(); }
    // A copy of Value; a strip whose width is a whole multiple of its height gives the
    // cell count (1 when that is above 5).
    void SetGlyph(TBitmap* Value);
    TZEVNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    // 0 and values above 5 are ignored.
    void SetNumGlyphs(TZEVNumGlyphs Value);
    TZEVGlyphStyle Style() const { return FStyle; }
    void SetStyle(TZEVGlyphStyle Value);
    TColor TransparentColor() const { return FTransparentColor; }
    // Gives back every cached picture.
    void Init();
    // The state's picture in the glyph list, built on first use; -1 without a glyph.
    Integer GetButtonGlyph(TZEVButtonState State);
    TZEVGlyphList* List() const { return FList; }
    // The state's picture copied into Bitmap; nothing when there is none.
    void GetStateBitmap(TZEVButtonState State, TBitmap* Bitmap);
    // The state's picture and the text laid out in R by the layout.
    TZEVTextGlyphRects DrawButtonGlyphAndText(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption,
                                              const TRect& R, TZEVButtonState State, TZEVGlyphTextLayout* Layout,
                                              TZEVDrawTextStyles Styles, bool WordWrap, unsigned Format);

    TNotifyEvent OnChange;

private:
    void BitmapChanged(TObject* Sender);

    std::unique_ptr<TBitmap> FBitmap;
    TZEVNumGlyphs FNumGlyphs = 1;
    TZEVGlyphStyle FStyle = gsStandard;
    TColor FTransparentColor = clNone;
    std::array<Integer, 9> FIndexes;
    TZEVGlyphList* FList = nullptr;
};
