/*
 * Applies image filters to bitmaps in place, alone or as a streamed list. Apply with a bitmap
 * alone turns the optional region into a rectangle and calls the virtual Apply with that
 * rectangle, whose base version fills Rows with the bitmap's lines; the convolution then changes
 * pixels through Rows. RowsReady tells the base to keep the Rows it has, which lets a filter make
 * several passes. The list runs its enabled filters in order, each on the result of the one
 * before, and streams its items with their class names so that reading can create the right class.
 */
#include "charts/canvas/DiaFilter.h"

#include <algorithm>
#include <cmath>

#include "charts/canvas/DiaFilters.h"
#include "charts/canvas/Diaconst.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/TypInfo.h"

// ---- the region

void TFilterRegion::SetRectangle(const TRect& R) {
    FLeft = R.Left;
    FTop = R.Top;
    // Equal edges give a size of 0, which TDiaFilter::Apply takes as reaching to the bitmap's edge
    // and not as empty.
    FWidth = R.Right - R.Left;
    FHeight = R.Bottom - R.Top;
}

void TFilterRegion::Assign(TPersistent* Source) {
    if (auto* region = dynamic_cast<TFilterRegion*>(Source)) {
        FLeft = region->FLeft;
        FTop = region->FTop;
        FWidth = region->FWidth;
        FHeight = region->FHeight;
        return;
    }
    TPersistent::Assign(Source);
}

const TPropList& TFilterRegion::PublishedProperties() const {
    static const TPropList list = TPublisher<TFilterRegion>(TPersistent::PublishedProperties())
                                      .Integer("Height", &TFilterRegion::Height, &TFilterRegion::SetHeight, 0)
                                      .Integer("Left", &TFilterRegion::Left, &TFilterRegion::SetLeft, 0)
                                      .Integer("Top", &TFilterRegion::Top, &TFilterRegion::SetTop, 0)
                                      .Integer("Width", &TFilterRegion::Width, &TFilterRegion::SetWidth, 0)
                                      .List();
    return list;
}

// ---- the filter

TDiaFilter::TDiaFilter(TCollection* Collection) : TCollectionItem(Collection) { StartDiaFiltersUnit(); }

TDiaFilter::~TDiaFilter() = default;

void TDiaFilter::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Changed(false);
}

TFilterRegion* TDiaFilter::Region() {
    if (!FRegion) FRegion = std::make_unique<TFilterRegion>();
    return FRegion.get();
}

// Value is copied and stays the caller's; null drops the region, so the filter covers the whole
// bitmap again.
void TDiaFilter::SetRegion(TFilterRegion* Value) {
    if (Value != nullptr) Region()->Assign(Value);
    else FRegion.reset();
}

void TDiaFilter::CalcLines(TBitmap* Bitmap) { DiaCalcLines(Rows, Bitmap); }

void TDiaFilter::Apply(TBitmap* Bitmap) {
    const Integer w = Bitmap->Width(), h = Bitmap->Height();
    TRect r{0, 0, w - 1, h - 1};
    // On a 100 by 80 bitmap, Left 10 with Width 20 gives a right edge of 30, and Width 0 gives 99.
    // Left 120 with Width 5 also gives 99, below Left, so the Apply that takes the rectangle must
    // cope with an empty one.
    if (FRegion) {
        r.Left = FRegion->Left();
        r.Top = FRegion->Top();
        r.Right = FRegion->Width() == 0 ? std::max(r.Left, w - 1) : std::min(w - 1, r.Left + FRegion->Width());
        r.Bottom = FRegion->Height() == 0 ? std::max(r.Top, h - 1) : std::min(h - 1, r.Top + FRegion->Height());
    }
    Apply(Bitmap, r);
}

void TDiaFilter::Apply(TBitmap* Bitmap, const TRect&) {
    // Whoever sets RowsReady vouches that Rows belongs to this bitmap. Otherwise the old lines go
    // first, so an empty bitmap leaves Rows empty, which TConvolveFilter tests before touching
    // pixels.
    if (RowsReady) return;
    Rows.clear();
    if (Bitmap->Width() > 0 && Bitmap->Height() > 0) CalcLines(Bitmap);
}

void TDiaFilter::ApplyTo(TPersistentClass FilterClass, TBitmap* Bitmap) {
    std::unique_ptr<TPersistent> made(FilterClass->Create(nullptr));
    // A class that is not a filter is passed over silently, unlike in TFilterItems::Add; the
    // instance is freed either way.
    if (auto* filter = dynamic_cast<TDiaFilter*>(made.get())) filter->Apply(Bitmap);
}

void TDiaFilter::Assign(TPersistent* Source) {
    if (auto* filter = dynamic_cast<TDiaFilter*>(Source)) {
        FEnabled = filter->FEnabled;
        if (filter->FRegion) Region()->Assign(filter->FRegion.get());
        else FRegion.reset();
        return;
    }
    TCollectionItem::Assign(Source);
}

const TPropList& TDiaFilter::PublishedProperties() const {
    static const TPropList list = TPublisher<TDiaFilter>(TCollectionItem::PublishedProperties())
                                      .Boolean("Enabled", &TDiaFilter::Enabled, &TDiaFilter::SetEnabled, true)
                                      .Object("Region", &TDiaFilter::Region, &TDiaFilter::SetRegion)
                                      .Stored(&TDiaFilter::HasRegion)
                                      .List();
    return list;
}

// ---- convolution

namespace {
// The nearest whole number, halves to the even one, as the default rounding of float
// arithmetic gives it: adding and taking away 1.5 x 2^23 drops the fraction. Values
// outside a channel's range are clamped first; they end up 0 or 255 anyway.
inline float RoundHalfEven(float Value) {
    // At this size floats are exactly 1 apart: 2.5 + 12582912 falls between 12582914 and 12582915
    // and goes to the even one, giving 2, while 3.5 gives 4.
    constexpr float shift = 12582912.0f;
    const float clamped = std::min(std::max(Value, -1.0f), 256.0f);
    return (clamped + shift) - shift;
}
} // namespace

void TConvolveFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TDiaFilter::Apply(Bitmap, R);
    if (Rows.empty()) return;
    // Dividing by the sum keeps flat areas at their brightness: nine weights of 1 add up to 9, so
    // nine pixels of 90 sum to 810 and give 90 again.
    float sum = 0;
    for (float w : Weights) sum += w;
    // Weights adding up to 0 cannot be normalised: their plain weighted sum is used.
    WeightScale = sum != 0 ? 1 / sum : 1.0f;
    const Integer left = std::max(0, R.Left), top = std::max(0, R.Top);
    const Integer right = std::min(Bitmap->Width() - 1, R.Right), bottom = std::min(Integer(Rows.size()) - 1, R.Bottom);
    // Only pixels inside the rectangle's border are computed, since each needs all eight
    // neighbours: edges 0 and 9 give w = 8, columns 1 to 8. The border keeps its old pixels.
    const Integer w = right - left - 1, h = bottom - top - 1;
    if (w <= 0 || h <= 0) return;
    // Channel by channel along each row: a pixel's neighbours lie 3 bytes either side.
    // Whole weights (the blur's, the emboss's) add up in integers, the others in floats;
    // either way the sum is scaled and rounded once.
    std::vector<Byte> result(std::size_t(w) * h * 3);
    const float scale = WeightScale;
    // The limit keeps the integer sum within 32 bits: nine weights of 65535 times 255 make
    // 150402825.
    const bool whole = std::all_of(std::begin(Weights), std::end(Weights), [](float W) {
        return W == std::trunc(W) && std::fabs(W) < 65536;
    });
    auto store = [scale](float Sum) { return Byte(std::min(std::max(RoundHalfEven(Sum * scale), 0.0f), 255.0f)); };
    for (Integer y = top + 1; y < bottom; ++y) {
        const Byte* a = reinterpret_cast<const Byte*>(Rows[y - 1]);
        const Byte* m = reinterpret_cast<const Byte*>(Rows[y]);
        const Byte* b = reinterpret_cast<const Byte*>(Rows[y + 1]);
        Byte* out = &result[std::size_t(y - top - 1) * w * 3];
        const Integer from = (left + 1) * 3, to = right * 3;
        if (whole) {
            // Local copies: the bytes written could otherwise be the weights, for all the
            // compiler knows, and every channel would read them again.
            const Integer k0 = Integer(Weights[0]), k1 = Integer(Weights[1]), k2 = Integer(Weights[2]),
                          k3 = Integer(Weights[3]), k4 = Integer(Weights[4]), k5 = Integer(Weights[5]),
                          k6 = Integer(Weights[6]), k7 = Integer(Weights[7]), k8 = Integer(Weights[8]);
            for (Integer i = from; i < to; ++i)
                out[i - from] = store(float(k0 * a[i - 3] + k1 * a[i] + k2 * a[i + 3] + k3 * m[i - 3] + k4 * m[i] +
                                            k5 * m[i + 3] + k6 * b[i - 3] + k7 * b[i] + k8 * b[i + 3]));
        } else {
            const float k0 = Weights[0], k1 = Weights[1], k2 = Weights[2], k3 = Weights[3], k4 = Weights[4],
                        k5 = Weights[5], k6 = Weights[6], k7 = Weights[7], k8 = Weights[8];
            for (Integer i = from; i < to; ++i)
                out[i - from] = store(k0 * a[i - 3] + k1 * a[i] + k2 * a[i + 3] + k3 * m[i - 3] + k4 * m[i] +
                                      k5 * m[i + 3] + k6 * b[i - 3] + k7 * b[i] + k8 * b[i + 3]);
        }
    }
    // Written back only when every sum is done, because rows still to be computed read the old
    // pixels of their neighbours.
    for (Integer y = top + 1; y < bottom; ++y)
        std::copy_n(&result[std::size_t(y - top - 1) * w * 3], w * 3, reinterpret_cast<Byte*>(Rows[y] + left + 1));
}

TBlurFilter::TBlurFilter(TCollection* Collection) : TConvolveFilter(Collection) {}

void TBlurFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    std::fill(std::begin(Weights), std::end(Weights), 1.0f);
    // The centre weight sets how much of the pixel itself stays: 1 is an even mean of nine, 8
    // makes it half of the result (8 / 16).
    Weights[4] = float(FAmount);
    TDiaFilter::Apply(Bitmap, R);
    const bool ready = RowsReady;
    // The lines were fetched once above; the flag stops each pass from fetching them again, and
    // each pass blurs the result of the last. Putting the old value back afterwards lets the next
    // bitmap get its own lines.
    RowsReady = true;
    for (Integer i = 0; i < FSteps; ++i) TConvolveFilter::Apply(Bitmap, R);
    RowsReady = ready;
}

String TBlurFilter::Description() const { return DiaMsg_Blur; }

void TBlurFilter::Assign(TPersistent* Source) {
    if (auto* blur = dynamic_cast<TBlurFilter*>(Source)) {
        FAmount = blur->FAmount;
        FSteps = blur->FSteps;
    }
    // Runs for every source, so another kind of filter still hands over its enabled state and
    // region.
    TDiaFilter::Assign(Source);
}

const TPropList& TBlurFilter::PublishedProperties() const {
    static const TPropList list = TPublisher<TBlurFilter>(TDiaFilter::PublishedProperties())
                                      .Integer("Amount", &TBlurFilter::Amount, &TBlurFilter::SetAmount, 1)
                                      .Integer("Steps", &TBlurFilter::Steps, &TBlurFilter::SetSteps, 1)
                                      .List();
    return list;
}

// ---- the list

TFilterItems::TFilterItems(TPersistent* AOwner) : TOwnedCollection(AOwner, ItemClassOf<TDiaFilter>()) {
    StartDiaFiltersUnit();
}

TDiaFilter* TFilterItems::Add(TPersistentClass FilterClass) {
    TPersistent* made = FilterClass->Create(this);
    auto* filter = dynamic_cast<TDiaFilter*>(made);
    if (filter == nullptr) {
        delete made;
        throw EInvalidOperation(FilterClass->ClassName() + " is not a filter");
    }
    return filter;
}

void TFilterItems::ApplyTo(TBitmap* Bitmap) {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Enabled()) Items(i)->Apply(Bitmap);
}

void TFilterItems::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TFilterItems*>(Source);
    if (source == nullptr) {
        TOwnedCollection::Assign(Source);
        return;
    }
    // Without this test Clear would empty the source too.
    if (source == this) return;
    Clear();
    BeginUpdate();
    TScopeExit endUpdate([&] { EndUpdate(); });
    // Created by class name, so each copy has its source's own class and its virtual Assign brings
    // over that class's values too.
    for (int i = 0; i < source->Count(); ++i)
        Add(FindClass(source->Items(i)->ClassName()))->Assign(source->Items(i));
}

void TFilterItems::WriteItems(TWriter* Writer) {
    Writer->WriteCollection(this, [Writer](TCollectionItem* Item) {
        // Written ahead of the item's properties because ReadItems must know the class before it
        // has an item to read them into.
        Writer->WritePropName("ItemClass");
        Writer->WriteString(Item->ClassName());
    });
}

void TFilterItems::ReadItems(TReader* Reader) {
    BeginUpdate();
    TScopeExit endUpdate([&] { EndUpdate(); });
    if (Reader->NextValue() != vaNull) Clear();
    if (Reader->ReadValue() != vaCollection) throw EReadError("Invalid property value");
    while (!Reader->EndOfList()) {
        const TValueType next = Reader->NextValue();
        // An order number is optional in the stream; it is read past and dropped, as the items
        // take the order they are read in.
        if (next == vaInt8 || next == vaInt16 || next == vaInt32) Reader->ReadInteger();   // the item's order
        Reader->ReadListBegin();
        Reader->ReadStr();   // "ItemClass"
        TDiaFilter* item = Add(FindClass(Reader->ReadString()));
        while (!Reader->EndOfList()) Reader->ReadProperty(item);
        Reader->ReadListEnd();
    }
    Reader->ReadListEnd();
}
