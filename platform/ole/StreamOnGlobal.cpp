#include "platform/ole/StreamOnGlobal.h"

#include <algorithm>
#include <cstring>

namespace {

class TGlobalStream : public TInterfacedObject, public IStream {
public:
    TGlobalStream(HGLOBAL Block, bool DeleteOnRelease) : FBlock(Block), FDeleteOnRelease(DeleteOnRelease) {}
    ~TGlobalStream() override {
        if (FDeleteOnRelease) GlobalFree(FBlock);
    }

    HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
        if (IID == IID_IStream) {
            *Obj = static_cast<IStream*>(this);
            _AddRef();
            return S_OK;
        }
        return TInterfacedObject::QueryInterface(IID, Obj);
    }

    HRESULT Read(void* Buffer, ULONG Count, ULONG* Done) override {
        if (Buffer == nullptr) return E_POINTER;
        const UInt64 size = GlobalSize(FBlock);
        const ULONG n = FPosition >= size ? 0 : static_cast<ULONG>(std::min<UInt64>(Count, size - FPosition));
        if (n > 0) {
            auto* data = static_cast<const Byte*>(GlobalLock(FBlock));
            std::memcpy(Buffer, data + FPosition, n);
            GlobalUnlock(FBlock);
            FPosition += n;
        }
        if (Done != nullptr) *Done = n;
        return S_OK;
    }

    HRESULT Write(const void* Buffer, ULONG Count, ULONG* Done) override {
        if (Done != nullptr) *Done = 0;
        if (Buffer == nullptr) return E_POINTER;
        if (Count == 0) return S_OK;
        const UInt64 end = FPosition + Count;
        if (end > GlobalSize(FBlock) && GlobalReAlloc(FBlock, static_cast<SIZE_T>(end), GMEM_ZEROINIT) == nullptr)
            return STG_E_MEDIUMFULL;
        auto* data = static_cast<Byte*>(GlobalLock(FBlock));
        std::memcpy(data + FPosition, Buffer, Count);
        GlobalUnlock(FBlock);
        FPosition = end;
        if (Done != nullptr) *Done = Count;
        return S_OK;
    }

    HRESULT Seek(Int64 Move, DWORD Origin, UInt64* NewPosition) override {
        Int64 base = 0;
        switch (Origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<Int64>(FPosition); break;
        case STREAM_SEEK_END: base = static_cast<Int64>(GlobalSize(FBlock)); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        if (Move < 0 && -Move > base) return STG_E_INVALIDFUNCTION;
        FPosition = static_cast<UInt64>(base + Move);
        if (NewPosition != nullptr) *NewPosition = FPosition;
        return S_OK;
    }

    HRESULT SetSize(UInt64 NewSize) override {
        return GlobalReAlloc(FBlock, static_cast<SIZE_T>(NewSize), GMEM_ZEROINIT) != nullptr ? S_OK : STG_E_MEDIUMFULL;
    }

    HRESULT Stat(STATSTG* Stat, DWORD) override {
        if (Stat == nullptr) return E_POINTER;
        Stat->type = STGTY_STREAM;
        Stat->cbSize = GlobalSize(FBlock);
        return S_OK;
    }

    HGLOBAL Block() const { return FBlock; }

private:
    HGLOBAL FBlock;
    bool FDeleteOnRelease;
    UInt64 FPosition = 0;
};

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL Block, BOOL DeleteOnRelease, IStream** Stream) {
    if (Stream == nullptr) return E_INVALIDARG;
    *Stream = nullptr;
    if (Block == nullptr) {
        Block = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (Block == nullptr) return E_OUTOFMEMORY;
    } else if (GlobalFlags(Block) == GMEM_INVALID_HANDLE) {
        return E_INVALIDARG;
    }
    auto* stream = new TGlobalStream(Block, DeleteOnRelease != 0);
    *Stream = static_cast<IStream*>(stream);
    stream->_AddRef();
    return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* Stream, HGLOBAL* Block) {
    auto* stream = dynamic_cast<TGlobalStream*>(Stream);
    if (stream == nullptr || Block == nullptr) return E_INVALIDARG;
    *Block = stream->Block();
    return S_OK;
}
