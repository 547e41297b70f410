#pragma once
// Data objects: what a drag (or any other exchange of data between two sides) hands
// over. A data object lists the formats it offers (IEnumFORMATETC over FORMATETC
// entries: a clipboard format number, an aspect, an index and the media it can be had
// in) and delivers each as a storage medium (STGMEDIUM), usually a block of global
// memory that the receiver then owns and gives back with ReleaseStgMedium.
//
// Also the block a list of files travels in (CF_HDROP): a DROPFILES header followed by
// the names, each ending in a zero and the list in one more, as 8-bit or UTF-16 text.
#include "platform/ole/StreamOnGlobal.h"
#include "platform/win/ClipboardApi.h"

using CLIPFORMAT = Word;

// {0000010E-0000-0000-C000-000000000046}
constexpr TGUID IID_IDataObject{0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000103-0000-0000-C000-000000000046}
constexpr TGUID IID_IEnumFORMATETC{0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

enum : DWORD { DVASPECT_CONTENT = 1, DVASPECT_THUMBNAIL = 2, DVASPECT_ICON = 4, DVASPECT_DOCPRINT = 8 };
enum : DWORD {
    TYMED_NULL = 0, TYMED_HGLOBAL = 1, TYMED_FILE = 2, TYMED_ISTREAM = 4, TYMED_ISTORAGE = 8, TYMED_GDI = 16,
    TYMED_MFPICT = 32, TYMED_ENHMF = 64,
};
enum : DWORD { DATADIR_GET = 1, DATADIR_SET = 2 };

// The format asked for is not one the object delivers (or not on that medium or aspect).
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);
// The object keeps no advise connections.
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003u);

// A target device description; data objects of this layer never use one.
struct DVTARGETDEVICE;

struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    DVTARGETDEVICE* ptd = nullptr;
    DWORD dwAspect = DVASPECT_CONTENT;
    std::int32_t lindex = -1;
    DWORD tymed = TYMED_NULL;
};
using TFormatEtc = FORMATETC;

struct STGMEDIUM {
    DWORD tymed = TYMED_NULL;
    union {
        HGLOBAL hGlobal = nullptr;
        IStream* pstm;
    };
    // When set, the receiver releases this instead of freeing the medium itself.
    IUnknown* pUnkForRelease = nullptr;
};
using TStgMedium = STGMEDIUM;

// Frees what a medium holds: its block of global memory or its stream, or, when the
// medium names an object for the release, that object's reference instead.
void ReleaseStgMedium(STGMEDIUM* Medium);

class IEnumFORMATETC : public virtual IInterface {
public:
    // Copies up to Count entries from the position into Array; Fetched (when not null)
    // gets how many. S_OK when all Count came, S_FALSE when the list ended first.
    virtual HRESULT Next(ULONG Count, FORMATETC* Array, ULONG* Fetched) = 0;
    virtual HRESULT Skip(ULONG Count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** Enum) = 0;

protected:
    ~IEnumFORMATETC() = default;
};

// The advise interfaces a data object may take or hand out (this layer's objects keep
// no advise connections).
class IAdviseSink;
class IEnumSTATDATA;

class IDataObject : public virtual IInterface {
public:
    // The data in a new medium the caller owns (ReleaseStgMedium gives it back).
    virtual HRESULT GetData(const FORMATETC* Format, STGMEDIUM* Medium) = 0;
    // The data written into a medium the caller provides.
    virtual HRESULT GetDataHere(const FORMATETC* Format, STGMEDIUM* Medium) = 0;
    // S_OK when GetData would deliver Format.
    virtual HRESULT QueryGetData(const FORMATETC* Format) = 0;
    virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* In, FORMATETC* Out) = 0;
    virtual HRESULT SetData(const FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) = 0;
    // A new enumerator (counted) of the formats for Direction (DATADIR_GET or DATADIR_SET).
    virtual HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) = 0;
    virtual HRESULT DAdvise(const FORMATETC* Format, DWORD Flags, IAdviseSink* Sink, DWORD* Connection) = 0;
    virtual HRESULT DUnadvise(DWORD Connection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** Enum) = 0;

protected:
    ~IDataObject() = default;
};

// The header of a CF_HDROP block: pFiles is the byte offset of the first name from the
// block's start; fWide says the names are UTF-16. 20 bytes, little-endian, as the
// block is laid out.
struct DROPFILES {
    DWORD pFiles = 0;
    TPoint pt;          // where the files were dropped (fNC: in the non-client area)
    BOOL fNC = FALSE;
    BOOL fWide = FALSE;
};
static_assert(sizeof(DROPFILES) == 20, "the block's header is 20 bytes");
