#pragma once
// Wave lists: a resource list whose items hold sounds ("ZEVWVL30" files). An item's
// record is its header, then (flag bit 3) the wave as an int32 count and the bytes, or
// as a block stream when the item is compressed.
#include <memory>

#include "controls/base/ZEVCustomContainer.h"
#include "controls/base/ZEVWave.h"

class TZEVWaveListItem : public TZEVListItem {
public:
    explicit TZEVWaveListItem(TComponent* AOwner);
    ~TZEVWaveListItem() override;

    TZEVWave* Wave() const { return FWave.get(); }
    // Copies the wave into the item's own.
    void SetWave(TZEVWave* Value) { FWave->Assign(Value); }

    // Another wave item gives its header and a copy of its wave.
    void Assign(TPersistent* Source) override;
    bool GetEmpty() override { return FWave->Empty(); }
    void FreeData() override { FWave->FreeWave(); }
    Byte WriteFlag() override;
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;
    const TPropList& PublishedProperties() const override;

private:
    std::unique_ptr<TZEVWave> FWave;
};

class TZEVWaveList : public TZEVCustomContainer {
public:
    explicit TZEVWaveList(TComponent* AOwner);

    TZEVWaveListItem* GetArrayItem(Integer Index) const { return static_cast<TZEVWaveListItem*>(GetItem(Index)); }
    TZEVWaveListItem* GetArrayNameItem(const String& Name) const {
        return static_cast<TZEVWaveListItem*>(GetItemByName(Name));
    }
    const TPropList& PublishedProperties() const override;
};

// Loads item Index of a wave list file and copies its wave into Wave; the load's answer.
bool ZEVWVLGetItem(const String& FileName, Integer Index, TZEVWave* Wave);
