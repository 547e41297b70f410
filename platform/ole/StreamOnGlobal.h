#pragma once
// The interface streams of OLE hand data through, and the stream over a block of global
// memory: what it reads is the block's bytes, what it writes lands in the block, which
// grows as the stream does.
#include "platform/rtl/Interfaces.h"
#include "platform/sys/GlobalMemory.h"

using ULONG = std::uint32_t;

// {0000000C-0000-0000-C000-000000000046}
constexpr TGUID IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

enum : DWORD { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
enum : DWORD { STGTY_STREAM = 2, STATFLAG_DEFAULT = 0, STATFLAG_NONAME = 1 };
constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);

struct STATSTG {
    DWORD type = STGTY_STREAM;
    UInt64 cbSize = 0;
};

class IStream : public virtual IInterface {
public:
    // Up to Count bytes from the position; S_OK also when fewer were there.
    virtual HRESULT Read(void* Buffer, ULONG Count, ULONG* Done) = 0;
    virtual HRESULT Write(const void* Buffer, ULONG Count, ULONG* Done) = 0;
    // STG_E_INVALIDFUNCTION for a position before the start.
    virtual HRESULT Seek(Int64 Move, DWORD Origin, UInt64* NewPosition) = 0;
    virtual HRESULT SetSize(UInt64 NewSize) = 0;
    virtual HRESULT Stat(STATSTG* Stat, DWORD Flags) = 0;

protected:
    ~IStream() = default;
};

// A stream over Block (null: a new empty block), at position 0, with the block's size.
// With DeleteOnRelease the block is freed when the stream's last reference goes.
// E_INVALIDARG for a handle that is not a block; E_OUTOFMEMORY when no block can be had.
HRESULT CreateStreamOnHGlobal(HGLOBAL Block, BOOL DeleteOnRelease, IStream** Stream);
// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for another stream.
HRESULT GetHGlobalFromStream(IStream* Stream, HGLOBAL* Block);
