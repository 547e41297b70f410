/*
 * Stores a buffer's items as a headed byte stream, reads them back, and implements the linked
 * stack that holds them. Saving walks from the oldest item to the newest and loading calls Put in
 * that same order, so the newest ends on top again. Nodes don't record an item's length, so
 * OnGetItemSize has to be set before saving or the items are written with size 0. The buffer owns
 * what it holds and releases it through clearItem, while Get hands ownership to the caller.
 */
#include "controls/base/ZEVBuffer.h"

#include <cstdlib>
#include <cstring>

#include "controls/base/ZEVStreams.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"

namespace {
const char BufferHeader[] = "@ZEVBufferStream-V0.1@";
constexpr Integer BufferHeaderLength = sizeof BufferHeader;  // with its zero byte: 23
} // namespace

// ---- TZEVBuffer ----

void TZEVBuffer::LoadFromStream(TStream* Stream) {
    const Integer length = stReadInteger(Stream);
    if (length < 0 || length > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
    String header(static_cast<std::size_t>(length), '\0');
    Stream->ReadBuffer(header.data(), length);
    const std::size_t zero = header.find('\0');
    if (zero != String::npos) header.resize(zero);
    if (header != BufferHeader) return;

    // Reached only when the header matched, so other data leaves the old items in place. Items are
    // then read up to the end of the stream, so nothing else may follow them.
    Clear();
    while (Stream->Position() < Stream->Size()) {
        const Integer size = stReadInteger(Stream);
        if (size < 0 || size > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
        // One byte is asked for when size is 0, since malloc(0) may return null and would look
        // like a lack of memory. The block pairs with the std::free in clearItem.
        void* block = std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
        if (block == nullptr) throw EOutOfMemory("Out of memory");
        try {
            Stream->ReadBuffer(block, size);
        } catch (...) {
            std::free(block);
            throw;
        }
        if (!Put(block)) std::free(block);  // a full buffer that keeps its items refuses it
    }
}

void TZEVBuffer::SaveToStream(TStream* Stream) {
    stWriteInteger(Stream, BufferHeaderLength);
    Stream->WriteBuffer(BufferHeader, BufferHeaderLength);
    for (void* node = FirstNode(); !EOFBuffer(node); node = NextNode(node)) {
        void* item = GetItem(node);
        const Integer size = item != nullptr ? GetItemSize(node) : 0;
        stWriteInteger(Stream, size);
        Stream->WriteBuffer(item, size);
    }
}

void TZEVBuffer::LoadFromFile(const String& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TZEVBuffer::SaveToFile(const String& FileName) {
    ReplaceFileWith(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

Integer TZEVBuffer::GetItemSize(void* Node) {
    Integer size = 0;
    if (OnGetItemSize) OnGetItemSize(this, GetItem(Node), size);
    return size;
}

// ---- TZEVDynLIFOBuffer ----

TZEVDynLIFOBuffer::~TZEVDynLIFOBuffer() { Clear(); }

void* TZEVDynLIFOBuffer::FirstNode() {
    PZEVDynNode node = FTop;
    while (node != nullptr && node->Next != nullptr) node = node->Next;
    return node;
}

// Links run only from newer to older, so the newer neighbour is found by scanning from the top.
// After A, B and C are put, the walk gives A, B, C; no node links to C, which ends it.
void* TZEVDynLIFOBuffer::NextNode(void* Node) {
    for (PZEVDynNode node = FTop; node != nullptr; node = node->Next)
        if (node->Next == Node) return node;
    return nullptr;
}

bool TZEVDynLIFOBuffer::Put(void* Item) {
    if (isFull()) {
        // Without circle mode (or with room for nothing) the caller keeps the item.
        if (!FCircle || FMaxEntries == 0) return false;
        // With a single entry there is no node above the oldest, and before->Next->Next below
        // would go through null.
        if (FMaxEntries == 1) {
            Clear();
        } else {
            PZEVDynNode before = FTop;  // the node above the oldest
            while (before->Next->Next != nullptr) before = before->Next;
            clearItem(before->Next->Item);
            if (FCurrent == before->Next) FCurrent = nullptr;
            delete before->Next;
            before->Next = nullptr;
            --FCount;
        }
    }
    FTop = new TZEVDynNode{FTop, Item};
    ++FCount;
    return true;
}

void* TZEVDynLIFOBuffer::Get() {
    if (FTop == nullptr) return nullptr;
    PZEVDynNode node = FTop;
    void* item = node->Item;
    FTop = node->Next;
    if (FCurrent == node) FCurrent = nullptr;
    delete node;
    --FCount;
    return item;
}

void TZEVDynLIFOBuffer::Clear() {
    while (FTop != nullptr) {
        PZEVDynNode node = FTop;
        FTop = node->Next;
        clearItem(node->Item);
        delete node;
    }
    FCount = 0;
    FCurrent = nullptr;
}

void TZEVDynLIFOBuffer::clearItem(void* Item) {
    if (OnDestroyItem)
        OnDestroyItem(this, Item);
    else
        std::free(Item);
}
