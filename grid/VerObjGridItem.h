#pragma once
// One hidden row of the grid, kept outside the visible cell store: its real row number,
// its height and its cell texts with their objects (the cell records, which the record
// owns until the row is shown again).
#include <memory>

#include "platform/rtl/Collections.h"
#include "platform/rtl/StringList.h"

class TGridItem : public TCollectionItem {
public:
    explicit TGridItem(TCollection* Collection);
    ~TGridItem() override;

    int Idx() const { return FIdx; }
    void SetIdx(int Value) { FIdx = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }  // copies into the owned list
    // Set by the grid when it moves a row's cell records into the record: the record
    // frees those still in it when it goes.
    bool OwnsCellRecords() const { return FOwnsCellRecords; }
    void SetOwnsCellRecords(bool Value) { FOwnsCellRecords = Value; }

private:
    int FIdx = 0;
    int FHeight = 0;
    bool FOwnsCellRecords = false;
    std::unique_ptr<TStringList> FItems;
};
