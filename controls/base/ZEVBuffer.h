#pragma once
// Buffers of untyped items (blocks of memory, or objects an event frees), with their
// stream form: an int32 23, the text "@ZEVBufferStream-V0.1@" and a zero byte, then
// (int32 size, bytes) per item in the buffer's order. TZEVDynLIFOBuffer is the stack an
// edit keeps its undo steps in; with a maximum it drops its oldest item (circle mode) or
// refuses new ones.
#include <functional>

#include "controls/base/Zevbase.h"
#include "platform/rtl/Streams.h"

using TZEVGetItemSizeEvent = std::function<void(TObject* Sender, void* Item, Integer& Size)>;
using TZEVDestroyItemEvent = std::function<void(TObject* Sender, void* Item)>;

class TZEVBuffer : public TZEVObject {
public:
    TZEVBuffer() = default;

    // Walking the items in the buffer's order: a node is the buffer's own handle of an item.
    virtual void* FirstNode() = 0;
    virtual void* NextNode(void* Node) = 0;
    virtual void* GetItem(void* Node) = 0;
    virtual bool EOFBuffer(void* Node) = 0;
    virtual bool isEmpty() = 0;
    virtual bool isFull() = 0;
    // Stores the item and takes it over; false when the buffer refuses it (the caller keeps it).
    virtual bool Put(void* Item) = 0;
    // Takes the next item out; the caller owns it. Null when empty.
    virtual void* Get() = 0;
    virtual void Clear() = 0;

    // Another header text leaves the buffer as it was; a short item raises the stream
    // read error (the items read so far stay).
    virtual void LoadFromStream(TStream* Stream);
    virtual void SaveToStream(TStream* Stream);
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);

    // The size the item-size event reports for the node's item; 0 without a handler.
    Integer GetItemSize(void* Node);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() {
        if (FUpdateCount > 0) --FUpdateCount;
    }
    bool Updating() const { return FUpdateCount > 0; }

    Integer Count() const { return FCount; }
    // The most items the buffer holds; -1 for no limit.
    Integer MaxEntries() const { return FMaxEntries; }
    void SetMaxEntries(Integer Value) { FMaxEntries = Value; }

    TZEVGetItemSizeEvent OnGetItemSize;
    TZEVDestroyItemEvent OnDestroyItem;

protected:
    Integer FCount = 0;
    Integer FMaxEntries = -1;

private:
    Integer FUpdateCount = 0;
};

struct TZEVDynNode {
    TZEVDynNode* Next = nullptr;  // the next older node
    void* Item = nullptr;
};
using PZEVDynNode = TZEVDynNode*;

class TZEVDynLIFOBuffer : public TZEVBuffer {
public:
    TZEVDynLIFOBuffer() = default;
    ~TZEVDynLIFOBuffer() override;

    // The oldest node first, then each one put after it.
    void* FirstNode() override;
    void* NextNode(void* Node) override;
    void* GetItem(void* Node) override { return Node != nullptr ? static_cast<PZEVDynNode>(Node)->Item : nullptr; }
    bool EOFBuffer(void* Node) override { return Node == nullptr; }
    bool isEmpty() override { return FTop == nullptr; }
    bool isFull() override { return FMaxEntries >= 0 && FCount >= FMaxEntries; }
    bool Put(void* Item) override;
    void* Get() override;
    void Clear() override;
    // Frees one item: through the destruction event when there is one, else as a block
    // of memory.
    void clearItem(void* Item);

    // In circle mode a full buffer drops its oldest item for a new one.
    bool Circle() const { return FCircle; }
    void SetCircle(bool Value) { FCircle = Value; }

private:
    PZEVDynNode FTop = nullptr;
    PZEVDynNode FCurrent = nullptr;
    bool FCircle = true;
};
