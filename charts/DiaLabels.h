#pragma once
// Small collections of the chart model: a series' point labels, an axis' grid pen and
// custom labels, and named groups of series shown and hidden together.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "charts/DiaEngine.h"
#include "charts/canvas/DiaChartPen.h"
#include "charts/canvas/DiaShape.h"
#include "platform/rtl/Collections.h"

// A series' labels; the list may be shorter than the series, and a missing or empty
// entry both mean no label. A series of many points has few different labels: each
// text is kept once, and a point holds the number of its text.
class TLabelsList {
public:
    explicit TLabelsList(TSeriesHooks* AOwner = nullptr) : FOwner(AOwner) {}

    Integer Count() const { return Integer(FItems.size()); }
    // "" at or beyond the end.
    String GetLabel(Integer Index) const;
    void SetLabel(Integer Index, const String& Text);
    void InsertLabel(Integer Index, const String& Text) {
        // A label of a point added last, with room for it, as most are: put after the
        // others, its text most often the one before's.
        if (size_t(Index) == FItems.size() && FItems.size() < FItems.capacity() && !FItems.empty()) {
            FItems.push_back(FLast != 0 && SameBytes(FTexts[FLast].Text, Text) ? Reuse(FLast) : Acquire(Text));
            return;
        }
        InsertLabelAt(Index, Text);
    }
    // Room for Count labels in all.
    void Reserve(Integer Count) { FItems.reserve(size_t(std::max<Integer>(Count, 0))); }
    void DeleteLabel(Integer Index);
    // The first label equal to Text (ignoring letter case unless CaseSensitive); -1.
    Integer IndexOfLabel(const String& Text, bool CaseSensitive = true) const;
    void Assign(const TLabelsList& Other);
    void Clear();
    void Exchange(Integer A, Integer B) { std::swap(FItems[size_t(A)], FItems[size_t(B)]); }
    // The different texts held (for measuring what the list costs).
    Integer TextCount() const { return Integer(FTexts.size() - 1 - FFree.size()); }

private:
    // A text and how many labels use it; entry 0 is the empty text, never freed.
    struct TText {
        String Text;
        std::uint32_t Uses = 0;
    };
    // Whether two texts hold the same bytes: labels are short words ("OK", a status),
    // compared once per point added, here in place rather than through a call.
    static bool SameBytes(const String& A, const String& B) {
        const std::size_t n = A.size();
        if (n != B.size()) return false;
        const char *a = A.data(), *b = B.data();
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    std::uint32_t Reuse(std::uint32_t Entry) {
        ++FTexts[Entry].Uses;
        return Entry;
    }
    void InsertLabelAt(Integer Index, const String& Text);
    // The number of Text's entry, made or shared, counted as used once more.
    std::uint32_t Acquire(const String& Text);
    void Release(std::uint32_t Entry);

    TSeriesHooks* FOwner;
    std::vector<std::uint32_t> FItems;
    std::vector<TText> FTexts{TText{}};
    std::vector<std::uint32_t> FFree;
    // The entries used last, looked at first when a text comes again.
    static constexpr size_t RecentCount = 8;
    std::uint32_t FRecent[RecentCount] = {};
    size_t FRecentNext = 0;
    std::uint32_t FLast = 0;  // the entry given last
};

// The grid lines of an axis: grey dots, every DrawEvery-th label, centred between
// labels or not, at a depth.
class TAxisGridPen : public TDottedGrayPen {
public:
    explicit TAxisGridPen(TNotifyEvent ChangeEvent = nullptr) : TDottedGrayPen(std::move(ChangeEvent)) {}
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;

    bool Centered() const { return FCentered; }
    void SetCentered(bool Value);
    Integer DrawEvery() const { return FDrawEvery; }
    void SetDrawEvery(Integer Value);
    double ZPosition() const { return FZPosition; }
    void SetZ(double Value);
    // The depth stored against; the axis sets it.
    void SetDefaultZ(double Value) { FDefaultZ = Value; }
    bool IsZStored() const { return FZPosition != FDefaultZ; }

private:
    bool FCentered = false;
    Integer FDrawEvery = 1;
    double FZPosition = 0;
    double FDefaultZ = 0;
};

class TAxisItems;

// A label an axis shows at a value of the user's choosing.
class TAxisItem : public TDiaCustomShape {
public:
    TAxisItem(TAxisItems* AItems, TCustomDiaPanel* AChart);
    const TPropList& PublishedProperties() const override;

    const String& Text() const { return FText; }
    void SetText(const String& Value);
    double Value() const { return FValue; }
    void SetValue(double Value);
    TAxisItems* Items() const { return FItems; }

private:
    bool TransparentStored() const { return FTransparent != FDefaultTransparent; }
    TAxisItems* FItems;
    String FText;
    double FValue = 0;
};

// An axis' custom labels; while Auto the axis makes its own.
class TAxisItems {
public:
    // The axis and its chart.
    TAxisItems(TPersistent* AAxis, TCustomDiaPanel* AChart);
    ~TAxisItems();

    // Turns Auto off.
    TAxisItem* Add(double Value);
    TAxisItem* Add(double Value, const String& Text);
    void CopyFrom(TAxisItems* Other);
    // Auto stays as it is.
    void Clear();
    TAxisItem* Get(Integer Index) const { return FItems[size_t(Index)].get(); }
    Integer Count() const { return Integer(FItems.size()); }
    bool Auto() const { return FAuto; }
    void SetAuto(bool Value) { FAuto = Value; }
    // The look the items share.
    TDiaShape* Format() const { return FFormat.get(); }
    TPersistent* Axis() const { return FAxis; }
    void InvalidateChart();

private:
    TPersistent* FAxis;
    TCustomDiaPanel* FChart;
    bool FAuto = true;
    std::unique_ptr<TDiaShape> FFormat;
    std::vector<std::unique_ptr<TAxisItem>> FItems;
};

// Series of a chart listed by reference; the list owns none of them.
class TCustomSeriesList {
public:
    explicit TCustomSeriesList(TPersistent* AOwner = nullptr) : FOwner(AOwner) {}
    Integer Count() const { return Integer(FItems.size()); }
    TSeriesHooks* Get(Integer Index) const { return FItems[size_t(Index)]; }
    void Add(TSeriesHooks* Series) { FItems.push_back(Series); }
    Integer IndexOf(TSeriesHooks* Series) const;
    TSeriesHooks* First() const { return FItems.front(); }
    TSeriesHooks* Last() const { return FItems.back(); }
    // Replaces the entry at Index.
    void Put(Integer Index, TSeriesHooks* Series) { FItems[size_t(Index)] = Series; }
    void Delete(Integer Index) { FItems.erase(FItems.begin() + Index); }
    void Exchange(Integer A, Integer B) { std::swap(FItems[size_t(A)], FItems[size_t(B)]); }
    void Assign(const TCustomSeriesList& Other) { FItems = Other.FItems; }
    void Clear() { FItems.clear(); }
    TPersistent* Owner() const { return FOwner; }

private:
    TPersistent* FOwner;
    std::vector<TSeriesHooks*> FItems;
};

enum TSeriesGroupActive : int { gaYes, gaNo, gaSome };

class TSeriesGroup : public TCollectionItem {
public:
    // Named "Group" and the collection's count with this group.
    explicit TSeriesGroup(TCollection* Collection);
    void Assign(TPersistent* Source) override;
    const TPropList& PublishedProperties() const override;
    String DisplayName() const override { return FName; }

    void Add(TSeriesHooks* Series) { FSeries.Add(Series); }
    TSeriesGroupActive Active() const;
    // gaSome, or what it already is, changes nothing.
    void SetActive(TSeriesGroupActive Value);
    void Show() { SetActive(gaYes); }
    void Hide() { SetActive(gaNo); }
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    TCustomSeriesList& Series() { return FSeries; }
    void SetSeries(const TCustomSeriesList& List) { FSeries.Assign(List); }
    // The series read by name from a form join the group once their chart has them all:
    // each name is looked up in All (names not found are dropped).
    void ResolvePendingSeries(const TCustomSeriesList& All);

protected:
    // "Series": the names of the group's series, stored when it has any.
    void DefineProperties(TFiler* Filer) override;

private:
    String FName;
    TCustomSeriesList FSeries;
    std::vector<String> FPendingSeries;
};

// A chart's groups of series.
class TSeriesGroups : public TOwnedCollection {
public:
    explicit TSeriesGroups(TPersistent* AOwner) : TOwnedCollection(AOwner, ItemClassOf<TSeriesGroup>()) {}
    TSeriesGroup* Add() { return static_cast<TSeriesGroup*>(TCollection::Add()); }
    TSeriesGroup* Get(Integer Index) const { return static_cast<TSeriesGroup*>(Items(Index)); }
    void Put(Integer Index, TSeriesGroup* Value) { SetItems(Index, Value); }
    // The first group holding Series; -1.
    Integer Contains(TSeriesHooks* Series) const;
    TSeriesGroup* FindByName(const String& Name, bool CaseSensitive = false) const;
};

// Draws the editor bitmap of Element's class at (X, Y).
void DiaDrawBitmapEditor(TCanvas* Canvas, TObject* Element, const String& ParentClassName, Integer X, Integer Y);
