#pragma once
// The grid's filter: a list of conditions, each on one column, joined by an operation.
#include "platform/rtl/Collections.h"

enum TFilterOperation : int { foSHORT, foNONE, foAND, foXOR, foOR };

class TFilterData : public TCollectionItem {
public:
    explicit TFilterData(TCollection* Collection) : TCollectionItem(Collection) {}

    SmallInt Column() const { return FColumn; }
    void SetColumn(SmallInt Value) { FColumn = Value; }
    const String& Condition() const { return FCondition; }
    void SetCondition(const String& Value) { FCondition = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
    const String& Prefix() const { return FPrefix; }
    void SetPrefix(const String& Value) { FPrefix = Value; }
    const String& Suffix() const { return FSuffix; }
    void SetSuffix(const String& Value) { FSuffix = Value; }
    TFilterOperation Operation() const { return FOperation; }
    void SetOperation(TFilterOperation Value) { FOperation = Value; }

    void Assign(TPersistent* Source) override;

private:
    SmallInt FColumn = 0;
    String FCondition;
    bool FCaseSensitive = true;
    String FPrefix, FSuffix;
    TFilterOperation FOperation = foSHORT;
};

class TFilter : public TOwnedCollection {
public:
    // AOwner: the grid, which GetOwner answers.
    explicit TFilter(TPersistent* AOwner) : TOwnedCollection(AOwner, ItemClassOf<TFilterData>()) {}

    TFilterData* Add() { return static_cast<TFilterData*>(TCollection::Add()); }
    // A new condition at the end: the index does not place it.
    TFilterData* Insert(int Index);
    TFilterData* Items(int Index) const { return static_cast<TFilterData*>(TCollection::Items(Index)); }
    // The first condition on Column; a new one on Column at the end when there is none.
    TFilterData* GetColFilter(int Column);
};
