#pragma once
// String lists: a resource list whose items hold lists of strings ("ZEVSLL30" files). An
// item's record is its header, then (flag bit 3) the lines as a string-list block,
// compressed when the item is.
#include <memory>

#include "controls/base/ZEVCustomContainer.h"
#include "platform/rtl/StringList.h"

class TZEVStringListItem : public TZEVListItem {
public:
    explicit TZEVStringListItem(TComponent* AOwner);
    ~TZEVStringListItem() override;

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }

    // Lines from a string list; another string item gives its header and its lines.
    void Assign(TPersistent* Source) override;
    bool GetEmpty() override { return FItems->Count() == 0; }
    void FreeData() override { FItems->Clear(); }
    Byte WriteFlag() override;
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;
    const TPropList& PublishedProperties() const override;

private:
    std::unique_ptr<TStringList> FItems;
};

class TZEVStringList : public TZEVCustomContainer {
public:
    explicit TZEVStringList(TComponent* AOwner);

    TZEVStringListItem* GetArrayItem(Integer Index) const {
        return static_cast<TZEVStringListItem*>(GetItem(Index));
    }
    TZEVStringListItem* GetArrayNameItem(const String& Name) const {
        return static_cast<TZEVStringListItem*>(GetItemByName(Name));
    }
    const TPropList& PublishedProperties() const override;
};
