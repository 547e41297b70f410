// Point labels, the axis grid pen and an axis' custom labels.
#include <algorithm>

#include "charts/DiaLabels.h"
#include "charts/canvas/DiaProcsUnit.h"
#include "platform/gfx/Bitmap.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TypInfo.h"

// ---- labels

String TLabelsList::GetLabel(Integer Index) const {
    if (Index < 0 || Index >= Count()) return "";
    // FItems holds an entry number for each label and FTexts the texts themselves, so equal labels
    // can share one text. Entry 0 is the empty text, which labels without a text point to.
    return FTexts[FItems[size_t(Index)]].Text;
}

// Returns an entry for Text with one use counted for the caller, who must give it back through
// Release. Only the last entry and the few in FRecent are searched, so a text not seen for a while
// may get a second entry; that costs room but does not change the labels.
std::uint32_t TLabelsList::Acquire(const String& Text) {
    if (Text.empty()) return 0;
    // The text of the label before, most often the same, is looked at first.
    if (FLast != 0 && SameBytes(FTexts[FLast].Text, Text)) return Reuse(FLast);
    for (std::uint32_t entry : FRecent) {
        if (entry != 0 && SameBytes(FTexts[entry].Text, Text)) return FLast = Reuse(entry);
    }
    std::uint32_t entry;
    // Freed entries are used again before FTexts grows, which keeps the numbers held in FItems
    // valid without moving anything.
    if (!FFree.empty()) {
        entry = FFree.back();
        FFree.pop_back();
        FTexts[entry].Text = Text;
    } else {
        entry = std::uint32_t(FTexts.size());
        FTexts.push_back(TText{Text, 0});
    }
    FTexts[entry].Uses = 1;
    // FRecent is a ring of the newest entries: the oldest slot is overwritten and the position
    // wraps to 0 at RecentCount.
    FRecent[FRecentNext] = entry;
    FRecentNext = (FRecentNext + 1) % RecentCount;
    return FLast = entry;
}

void TLabelsList::Release(std::uint32_t Entry) {
    // Entry 0 is not counted, as it has to stay for good. Other entries live on until their last
    // use is released.
    if (Entry == 0 || --FTexts[Entry].Uses != 0) return;
    FTexts[Entry].Text = String();
    FFree.push_back(Entry);
    // A freed entry also leaves the ring and FLast, so both refer only to entries in use, with 0
    // for none.
    for (std::uint32_t& recent : FRecent)
        if (recent == Entry) recent = 0;
    if (FLast == Entry) FLast = 0;
}

// Index must not be negative. Setting a text past the end fills the gap with empty labels, while
// an empty text past the end leaves the list as short as it was.
void TLabelsList::SetLabel(Integer Index, const String& Text) {
    if (!Text.empty()) {
        if (Index >= Count()) FItems.resize(size_t(Index) + 1, 0);
        // The new text is acquired before the old one is released. If both are the same, its entry
        // may be kept instead of freed and built again, and a Text that refers to the stored label
        // is still intact when it is read.
        const std::uint32_t entry = Acquire(Text);
        Release(FItems[size_t(Index)]);
        FItems[size_t(Index)] = entry;
    } else if (Index < Count()) {
        Release(FItems[size_t(Index)]);
        FItems[size_t(Index)] = 0;
    }
    if (FOwner != nullptr) FOwner->Repaint();
}

void TLabelsList::InsertLabelAt(Integer Index, const String& Text) {
    // An empty label at the end of an empty list is already what a missing entry says.
    if (Text.empty() && Count() == 0) return;
    // Pads with empty labels up to Index: inserting at 3 into an empty list gives three empty
    // labels and then the text, so Count() becomes 4.
    if (Count() < Index) FItems.resize(size_t(Index), 0);
    // Grown by a quarter, as the series' values are.
    if (FItems.size() == FItems.capacity()) FItems.reserve(FItems.size() + FItems.size() / 4 + 16);
    FItems.insert(FItems.begin() + Index, Acquire(Text));
}

// Index must be below Count(). The entry is released before its number is erased, or its use would
// stay counted and the text would not be freed.
void TLabelsList::DeleteLabel(Integer Index) {
    Release(FItems[size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
}

void TLabelsList::Clear() {
    // The storage goes with the labels: that of a long archive is not kept for the next.
    FItems = decltype(FItems)();
    // One element is kept, the empty text at entry 0, which GetLabel and Acquire rely on.
    FTexts = decltype(FTexts)(1);
    FFree = decltype(FFree)();
    std::fill(std::begin(FRecent), std::end(FRecent), 0);
    FRecentNext = 0;
    FLast = 0;
}

// Gives the first match or -1. An empty Text finds the first label without a text, as entry 0
// compares equal to it.
Integer TLabelsList::IndexOfLabel(const String& Text, bool CaseSensitive) const {
    const String wanted = CaseSensitive ? Text : AnsiUpperCase(Text);
    for (Integer t = 0; t < Count(); ++t) {
        const String& text = FTexts[FItems[size_t(t)]].Text;
        if ((CaseSensitive ? text : AnsiUpperCase(text)) == wanted) return t;
    }
    return -1;
}

void TLabelsList::Assign(const TLabelsList& Other) {
    // Without this test, assigning a list to itself would clear the labels before they are copied.
    if (&Other == this) return;
    Clear();
    for (Integer t = 0; t < Other.Count(); ++t) InsertLabel(t, Other.GetLabel(t));
}

// ---- grid pen

void TAxisGridPen::Assign(TPersistent* Source) {
    if (auto* source = dynamic_cast<TAxisGridPen*>(Source)) {
        FCentered = source->FCentered;
        FDrawEvery = source->FDrawEvery;
        FZPosition = source->FZPosition;
    }
    TDottedGrayPen::Assign(Source);
}

// Notifies only on a real change, so setting the same value again causes no redraw; the two
// setters below do the same.
void TAxisGridPen::SetCentered(bool Value) {
    if (FCentered == Value) return;
    FCentered = Value;
    NotifyChange();
}

void TAxisGridPen::SetDrawEvery(Integer Value) {
    if (FDrawEvery == Value) return;
    FDrawEvery = Value;
    NotifyChange();
}

void TAxisGridPen::SetZ(double Value) {
    if (FZPosition == Value) return;
    FZPosition = Value;
    NotifyChange();
}

const TPropList& TAxisGridPen::PublishedProperties() const {
    using P = TAxisGridPen;
    static const TPropList list = TPublisher<P>(TDottedGrayPen::PublishedProperties())
                                      .Boolean("Centered", &P::Centered, &P::SetCentered, false)
                                      .Integer("DrawEvery", &P::DrawEvery, &P::SetDrawEvery, 1)
                                      .Float("ZPosition", &P::ZPosition, &P::SetZ)
                                      .Stored(&P::IsZStored)
                                      .List();
    return list;
}

// ---- axis items

TAxisItem::TAxisItem(TAxisItems* AItems, TCustomDiaPanel* AChart) : TDiaCustomShape(AChart), FItems(AItems) {
    FDefaultTransparent = true;
    FTransparent = true;
}

void TAxisItem::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    // An item may exist without a list, and then there is no chart to redraw.
    if (FItems != nullptr) FItems->InvalidateChart();
}

void TAxisItem::SetValue(double Value) {
    if (FValue == Value) return;
    FValue = Value;
    if (FItems != nullptr) FItems->InvalidateChart();
}

const TPropList& TAxisItem::PublishedProperties() const {
    using P = TAxisItem;
    static const TPropList list =
        TPublisher<P>(TPersistent::PublishedProperties())
            .Ordinal("Bevel", EnumTypeInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}), &P::Bevel,
                     &P::SetBevel, bvNone)
            .Integer("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 2)
            .Ordinal("Color", ColorTypeInfo(), &P::Color, &P::SetColor, clWhite)
            .Object("Font", &P::Font, &P::SetFont)
            .Object("Gradient", &P::Gradient, &P::SetGradient)
            .Stored(&P::HasGradient)
            .Object("Picture", &P::Picture, &P::SetPicture)
            .Stored(&P::HasPicture)
            .Object("Shadow", &P::Shadow, &P::SetShadow)
            .Ordinal("ShapeStyle",
                     EnumTypeInfo("TChartObjectShapeStyle", {"fosRectangle", "fosRoundRectangle", "fosEllipse"}),
                     &P::ShapeStyle, &P::SetShapeStyle, fosRectangle)
            .Str("Text", &P::Text, &P::SetText)
            .Integer("Transparency", &P::Transparency, &P::SetTransparency, 0)
            .Boolean("Transparent", &P::Transparent, &P::SetTransparent)
            .Stored(&P::TransparentStored)
            .Float("Value", &P::Value, &P::SetValue)
            .List();
    return list;
}

TAxisItems::TAxisItems(TPersistent* AAxis, TCustomDiaPanel* AChart) : FAxis(AAxis), FChart(AChart) {
    FFormat = std::make_unique<TDiaShape>(AChart);
    FFormat->SetTransparent(true);
}

TAxisItems::~TAxisItems() = default;

void TAxisItems::InvalidateChart() {
    if (FChart != nullptr) FChart->Invalidate();
}

// Adding an item by hand turns FAuto off. The list owns the item, and the returned pointer stays
// good while the list grows, because only the owning pointers move; it ends with Clear.
TAxisItem* TAxisItems::Add(double Value) {
    FAuto = false;
    auto item = std::make_unique<TAxisItem>(this, FChart);
    item->SetTransparent(true);
    item->SetValue(Value);
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

TAxisItem* TAxisItems::Add(double Value, const String& Text) {
    TAxisItem* item = Add(Value);
    item->SetText(Text);
    return item;
}

// Only value and text are copied for each item, so their own fonts or colours are not; the shared
// FFormat is. Other must be a different list, since Clear would empty it before the loop. Copying
// at least one item also turns FAuto off through Add.
void TAxisItems::CopyFrom(TAxisItems* Other) {
    FFormat->Assign(Other->FFormat.get());
    Clear();
    for (const auto& item : Other->FItems) Add(item->Value(), item->Text());
}

// Frees the items, so pointers handed out by Add are no longer valid. FAuto keeps its value.
void TAxisItems::Clear() {
    FItems.clear();
    InvalidateChart();
}

// The bitmap is a local filled by DiaGetBitmapEditor and lives only until the drawing is done, so
// the caller has nothing to free.
void DiaDrawBitmapEditor(TCanvas* Canvas, TObject* Element, const String& ParentClassName, Integer X, Integer Y) {
    TBitmap bitmap;
    DiaGetBitmapEditor(Element, ParentClassName, &bitmap);
    Canvas->Draw(X, Y, &bitmap);
}
