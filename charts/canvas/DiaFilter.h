#pragma once
// Image filters: each works in place on a 24-bit bitmap, through the bitmap's rows, over
// the whole bitmap or a region of it. A list of filters applies them in turn. Here are
// the base classes, the 3 x 3 convolution and the blur; the other filters are in
// DiaFilters.h.
#include <memory>

#include "charts/canvas/DiaBlend.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Collections.h"

class TReader;
class TWriter;

// The part of a bitmap a filter works on: Width or Height 0 reaches the last column
// or row.
class TFilterRegion : public TPersistent {
public:
    Integer Left() const { return FLeft; }
    void SetLeft(Integer Value) { FLeft = Value; }
    Integer Top() const { return FTop; }
    void SetTop(Integer Value) { FTop = Value; }
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value) { FWidth = Value; }
    Integer Height() const { return FHeight; }
    void SetHeight(Integer Value) { FHeight = Value; }
    TRect GetRectangle() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    void SetRectangle(const TRect& R);

    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
};

class TDiaFilter : public TCollectionItem {
public:
    // Joins Collection when one is given.
    explicit TDiaFilter(TCollection* Collection);
    ~TDiaFilter() override;

    // Whether a list of filters applies this one.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Made on first access; without one the filter works on the whole bitmap.
    TFilterRegion* Region();
    void SetRegion(TFilterRegion* Value);
    bool HasRegion() const { return FRegion != nullptr; }

    // Applies the filter to its region of Bitmap.
    void Apply(TBitmap* Bitmap);
    // Applies the filter to R (columns and rows Left..Right, Top..Bottom) of Bitmap. The
    // base takes the bitmap's rows (unless they are ready); a filter does nothing
    // without rows.
    virtual void Apply(TBitmap* Bitmap, const TRect& R);
    // The name the filter is shown by.
    virtual String Description() const { return ClassName(); }
    // A filter of FilterClass, outside any list, applied to the whole bitmap.
    static void ApplyTo(TPersistentClass FilterClass, TBitmap* Bitmap);

    // Takes the bitmap's rows, switching it to 24 bits a pixel.
    void CalcLines(TBitmap* Bitmap);

    // From another filter: whether it is enabled and its region (or none).
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

protected:
    bool RowsReady = false;
    TDiaScanLines Rows;

private:
    bool FEnabled = true;
    std::unique_ptr<TFilterRegion> FRegion;
};

// A 3 x 3 weighted mean of each pixel and its neighbours: weights from the top-left to
// the bottom-right, divided by their sum. Border rows and columns of the rectangle keep
// their pixels.
class TConvolveFilter : public TDiaFilter {
public:
    using TDiaFilter::TDiaFilter;
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;

protected:
    float WeightScale = 1.0f / 9;
    float Weights[9] = {};
};

// A blur: every neighbour weighs 1, the pixel itself Amount; Steps passes.
class TBlurFilter : public TConvolveFilter {
public:
    explicit TBlurFilter(TCollection* Collection);
    using TDiaFilter::Apply;
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() const override;

    Integer Amount() const { return FAmount; }
    void SetAmount(Integer Value) { FAmount = Value; }
    Integer Steps() const { return FSteps; }
    void SetSteps(Integer Value) { FSteps = Value; }

    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

private:
    Integer FAmount = 1;
    Integer FSteps = 1;
};

// The filters a picture or an image applies, in order.
class TFilterItems : public TOwnedCollection {
public:
    explicit TFilterItems(TPersistent* AOwner);

    TDiaFilter* Items(int Index) const { return static_cast<TDiaFilter*>(TCollection::Items(Index)); }
    void SetItems(int Index, TDiaFilter* Value) { Items(Index)->Assign(Value); }
    // A new filter of FilterClass at the end of the list.
    TDiaFilter* Add(TPersistentClass FilterClass);
    // Applies every enabled filter in turn.
    void ApplyTo(TBitmap* Bitmap);
    // A copy of another list: filters of the same classes with the same values.
    void Assign(TPersistent* Source) override;

    // The list as the stream property "FilterItems" holds it: a collection whose items
    // name their classes first ("ItemClass"), then their values.
    void WriteItems(TWriter* Writer);
    // Raises the platform's class-not-found error for a class nobody registered.
    void ReadItems(TReader* Reader);
};
