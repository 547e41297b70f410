/*
 * Cuts a button's bitmap strip into one picture per state, on first request, and keeps the
 * pictures in lists shared by glyphs of the same cell size. GetButtonGlyph picks the cell, takes a
 * list from the cache and adds the picture; FIndexes remembers its slot until Init gives the slots
 * back. A change of bitmap, cell count or style goes through Init, because the stored pictures
 * would no longer match.
 */
#include "controls/base/ZEVGlyph.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"

namespace {

std::unique_ptr<TZEVGlyphCache>& GlyphCacheSlot() {
    // The glyph constructor reaches this static, so it is complete before any glyph is and
    // outlives even glyphs with static storage.
    static std::unique_ptr<TZEVGlyphCache> cache;
    return cache;
}

TZEVGlyphCache* NeedGlyphCache() {
    auto& cache = GlyphCacheSlot();
    if (!cache) cache = std::make_unique<TZEVGlyphCache>();
    return cache.get();
}

void DropGlyphCacheWhenEmpty() {
    auto& cache = GlyphCacheSlot();
    // Other glyphs may still be alive without a list. They hold no pointer into the cache then,
    // and GetButtonGlyph makes a new one when needed.
    if (cache && cache->Empty()) cache.reset();
}

TColor GlyphOpaque(TColor Color) { return static_cast<TColor>(ColorToRGB(Color) & 0xFFFFFF); }

}  // namespace

// ---- glyph list ----

TZEVGlyphList::TZEVGlyphList(Integer Width, Integer Height) : TZEVImageListItem(Width, Height) {
    SetMaskedState(true);
}

Integer TZEVGlyphList::AllocateIndex() {
    Integer index = 0;
    while (index < static_cast<Integer>(FUsed.size()) && FUsed[static_cast<size_t>(index)]) ++index;
    // No slot was free. With slots 0 to 2 in use and three images, index is 3, so a blank is
    // appended and FUsed grows to 4. The base Add is named outright, because this class's own Add
    // would call back into here.
    if (index == static_cast<Integer>(FUsed.size())) {
        if (index >= Count()) TZEVImageListItem::Add(nullptr, nullptr);
        FUsed.resize(static_cast<size_t>(Count()), false);
    }
    FUsed[static_cast<size_t>(index)] = true;
    return index;
}

Integer TZEVGlyphList::Add(TBitmap* Image, TBitmap* Mask) {
    const Integer index = AllocateIndex();
    Replace(index, Image, Mask);
    ++FCount;
    return index;
}

Integer TZEVGlyphList::AddMasked(TBitmap* Image, TColor TransparentColor) {
    const Integer index = AllocateIndex();
    ReplaceMasked(index, Image, TransparentColor);
    ++FCount;
    return index;
}

void TZEVGlyphList::Delete(Integer Index) {
    // A slot freed twice is ignored, which keeps FCount exact; FreeList relies on it to tell
    // whether a list is still in use.
    if (Index < 0 || Index >= static_cast<Integer>(FUsed.size()) || !FUsed[static_cast<size_t>(Index)]) return;
    FUsed[static_cast<size_t>(Index)] = false;
    --FCount;
}

// ---- cache ----

TZEVGlyphList* TZEVGlyphCache::GetList(Integer Width, Integer Height) {
    for (auto& list : FLists)
        if (list->Width() == Width && list->Height() == Height) return list.get();
    // Glyphs keep raw pointers to their list, and these stay valid when the vector grows because
    // each list is allocated on its own.
    FLists.push_back(std::make_unique<TZEVGlyphList>(Width, Height));
    return FLists.back().get();
}

void TZEVGlyphCache::FreeList(TZEVGlyphList* List) {
    if (List == nullptr || List->UsedCount() != 0) return;
    std::erase_if(FLists, [List](const auto& l) { return l.get() == List; });
}

TZEVGlyphCache* ZEVGlyphCache() { return GlyphCacheSlot().get(); }

// ---- glyph ----

TZEVGlyph::TZEVGlyph() : FBitmap(std::make_unique<TBitmap>()) {
    FIndexes.fill(-1);
    NeedGlyphCache();
    FBitmap->OnChange = [this](TObject* Sender) { BitmapChanged(Sender); };
}

TZEVGlyph::~TZEVGlyph() {
    FBitmap->OnChange = nullptr;
    FBitmap.reset();
    // The slots go back before the cache is checked, since a list still in it would keep it alive.
    Init();
    DropGlyphCacheWhenEmpty();
}

void TZEVGlyph::BitmapChanged(TObject*) {
    if (FBitmap->Height() > 0 && !FBitmap->Empty()) FTransparentColor = GlyphOpaque(FBitmap->TransparentColor());
    Init();
    if (OnChange) OnChange(this);
}

void TZEVGlyph::SetGlyph(TBitmap* Value) {
    Init();
    FBitmap->Assign(Value);
    if (Value == nullptr || Value->Empty() || Value->Height() < 1) return;
    FTransparentColor = GlyphOpaque(Value->TransparentColor());
    const int w = Value->Width(), h = Value->Height();
    // The height is at least 1 here, so the division is defined. A strip of 80 by 16 gives 5
    // cells, 96 by 16 would give 6 and is taken as 1, and 20 by 16 leaves the count as it was.
    if (w % h == 0) {
        const int cells = w / h;
        SetNumGlyphs(static_cast<TZEVNumGlyphs>(cells > 5 ? 1 : cells));
    }
}

void TZEVGlyph::SetNumGlyphs(TZEVNumGlyphs Value) {
    if (Value == 0 || Value > 5 || Value == FNumGlyphs) return;
    Init();
    FNumGlyphs = Value;
}

void TZEVGlyph::SetStyle(TZEVGlyphStyle Value) {
    if (Value == FStyle) return;
    Init();
    FStyle = Value;
}

void TZEVGlyph::Init() {
    for (Integer& index : FIndexes) {
        if (index >= 0 && FList != nullptr) FList->Delete(index);
        index = -1;
    }
    // FreeList drops the list only when no slot is used, so the slots are freed above first. The
    // pointer is cleared either way, as the next picture may need another cell size.
    if (FList != nullptr) {
        if (TZEVGlyphCache* cache = ZEVGlyphCache()) cache->FreeList(FList);
        FList = nullptr;
    }
}

Integer TZEVGlyph::GetButtonGlyph(TZEVButtonState State) {
    int cell;
    // Both disabled states share cell 1. A state beyond the strip falls back to cell 0, or with
    // gsExplorer to 4 for an open drop-down and 2 otherwise.
    if (State == bsDisabledUp || State == bsDisabledDown) cell = 1;
    else if (State < FNumGlyphs) cell = State;
    else if (FStyle == gsExplorer) cell = State == bsDropDownOpen ? 4 : 2;
    else cell = 0;
    if (FIndexes[static_cast<size_t>(cell)] >= 0) return FIndexes[static_cast<size_t>(cell)];
    if (FBitmap->Empty() || FBitmap->Width() < FNumGlyphs) return -1;
    // Columns left over by the division are not used: 50 pixels in 3 cells give 16 each and leave
    // 2.
    const int w = FBitmap->Width() / FNumGlyphs, h = FBitmap->Height();
    if (FList == nullptr) FList = NeedGlyphCache()->GetList(w, h);
    TBitmap picture;
    picture.SetSize(w, h);
    const TRect whole{0, 0, w, h};
    // With gsExplorer the up picture is a grey version of the first cell, even though the strip
    // has that cell.
    if (cell < FNumGlyphs && !(FStyle == gsExplorer && cell == 0)) {
        picture.Canvas()->CopyRect(whole, FBitmap->Canvas(), {cell * w, 0, (cell + 1) * w, h});
    } else {
        TBitmap up;
        up.SetSize(w, h);
        up.Canvas()->CopyRect(whole, FBitmap->Canvas(), whole);
        if (cell == 0) ZEVBmpCreateGrayscale(&picture, &up);
        else if (cell == 1) ZEVBmpDrawDisabledState(&picture, &up, 0, 0);
        else picture.Assign(&up);
    }
    const Integer index = FList->AddMasked(&picture, FTransparentColor);
    FIndexes[static_cast<size_t>(cell)] = index;
    return index;
}

void TZEVGlyph::GetStateBitmap(TZEVButtonState State, TBitmap* Bitmap) {
    const Integer index = GetButtonGlyph(State);
    if (index < 0 || Bitmap == nullptr) return;
    FList->GetBitmap(index, Bitmap);
}

TZEVTextGlyphRects TZEVGlyph::DrawButtonGlyphAndText(TCanvas* Canvas, const String& Text, TZEV3DCaption* Caption,
                                                     const TRect& R, TZEVButtonState State,
                                                     TZEVGlyphTextLayout* Layout, TZEVDrawTextStyles Styles,
                                                     bool WordWrap, unsigned Format) {
    const Integer index = GetButtonGlyph(State);
    if (index >= 0) {
        TRect source = FList->GetImageRect(index);
        return ZEVDrawTextAndGlyphExt(Canvas, Text, Caption, R, FList->GetImageBitmap()->Canvas(), source,
                                      FList->GetImageMaskBitmap()->Canvas(), FList->TransparentColor(index), Layout,
                                      WordWrap, true, true, Styles, Format);
    }
    TRect none{0, 0, 0, 0};
    return ZEVDrawTextAndGlyphExt(Canvas, Text, Caption, R, nullptr, none, nullptr, FTransparentColor, Layout,
                                  WordWrap, true, true, Styles, Format);
}
