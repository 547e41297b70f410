// Fuzz target for the drop target's readers of memory another side hands over: the
// input's first byte chooses the format (plain text, a file list, a column number, rich
// text) and the rest is the block. Every read stays within the block (the sanitizer
// watches), a text never runs past it, and a file list names at most as many files as
// the block has bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grid/editors/RuzDD.h"
#include "platform/rtl/StringList.h"

namespace {

class TFuzzData : public TInterfacedObject, public IDataObject {
public:
    CLIPFORMAT Format = 0;
    std::string Bytes;

    struct TOne : public TInterfacedObject, public IEnumFORMATETC {
        CLIPFORMAT Format = 0;
        bool Given = false;
        HRESULT Next(ULONG Count, FORMATETC* Array, ULONG* Fetched) override {
            ULONG n = 0;
            if (Count > 0 && !Given) {
                Array[0] = FORMATETC{Format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
                Given = true;
                n = 1;
            }
            if (Fetched) *Fetched = n;
            return n == Count ? S_OK : S_FALSE;
        }
        HRESULT Skip(ULONG) override { return S_FALSE; }
        HRESULT Reset() override {
            Given = false;
            return S_OK;
        }
        HRESULT Clone(IEnumFORMATETC**) override { return E_NOTIMPL; }
    };

    HRESULT GetData(const FORMATETC* F, STGMEDIUM* M) override {
        if (F->cfFormat != Format) return DV_E_FORMATETC;
        // An exact-size block: a read past its end is a sanitizer report.
        HGLOBAL B = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
        if (B == nullptr) return E_OUTOFMEMORY;
        if (!Bytes.empty()) std::memcpy(GlobalLock(B), Bytes.data(), Bytes.size());
        GlobalUnlock(B);
        M->tymed = TYMED_HGLOBAL;
        M->hGlobal = B;
        M->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(const FORMATETC*) override { return S_OK; }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(const FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** Enum) override {
        auto* One = new TOne;
        One->Format = Format;
        One->_AddRef();
        *Enum = One;
        return S_OK;
    }
    HRESULT DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TInterfaceRef<TFuzzData> Data(new TFuzzData);
    Data->Bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    TEnumFormats Reader(Data.get());  // registers the two named formats
    switch (data[0] % 4) {
        case 0: Data->Format = CF_TEXT; break;
        case 1: Data->Format = CF_HDROP; break;
        case 2: Data->Format = ColClipboardFormat(); break;
        default: Data->Format = RTFClipboardFormat(); break;
    }
    Reader.SetDataObject(Data.get());
    const String Text = Data->Format == CF_TEXT ? Reader.Text() : Reader.RTF();
    if (Text.size() > Data->Bytes.size()) std::abort();
    (void)Reader.Col();
    if (Reader.HasFile()) {
        TStringList Files;
        Reader.SomeFiles(&Files);
        if (std::size_t(Files.Count()) > Data->Bytes.size()) std::abort();
    }
    return 0;
}
