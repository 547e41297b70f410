// Drag and drop between windows: the drop target, the data object reader, the drop
// source and the data object of a started drag.
#include "grid/editors/RuzDD.h"

#include <cstring>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/win/SystemInfo.h"

namespace {

struct TDDUnitState {
    bool RTFAware = false;
    Word RTFFormat = 0;
    Word ColFormat = 0;
};

// The state is created on first use, so it is ready whichever part of the program asks first. The
// accessors below and each reader's constructor work on this one instance.
TDDUnitState& DDState() {
    static TDDUnitState State;
    return State;
}

// A new movable, shareable block holding Size bytes of Data (zeroed beyond), or null.
HGLOBAL DDBlock(const void* Data, size_t DataSize, size_t Size) {
    // GMEM_ZEROINIT supplies the terminator of text blocks: "abc" comes with DataSize 3 and Size
    // 4, and the fourth byte is already zero. Size must be at least DataSize. The caller owns the
    // returned block.
    HGLOBAL Block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, Size);
    if (Block == nullptr) return nullptr;
    void* P = GlobalLock(Block);
    if (P == nullptr) {
        GlobalFree(Block);
        return nullptr;
    }
    if (DataSize > 0) std::memcpy(P, Data, DataSize);
    GlobalUnlock(Block);
    return Block;
}

// The bytes of a locked block, released when it goes.
class TDDLocked {
public:
    // A block that cannot be locked gives null data and size 0, and the destructor then leaves out
    // the unlock.
    explicit TDDLocked(HGLOBAL Block)
        : FBlock(Block), FData(static_cast<const Byte*>(GlobalLock(Block))), FSize(FData ? GlobalSize(Block) : 0) {}
    ~TDDLocked() {
        if (FData != nullptr) GlobalUnlock(FBlock);
    }
    // A copy would unlock the same block a second time, so copying is ruled out.
    TDDLocked(const TDDLocked&) = delete;
    TDDLocked& operator=(const TDDLocked&) = delete;
    const Byte* Data() const { return FData; }
    size_t Size() const { return FSize; }

private:
    // The order of these fields matters: they are initialised as declared, and FSize looks at
    // FData to see whether the lock succeeded.
    HGLOBAL FBlock;
    const Byte* FData;
    size_t FSize;
};

DWORD DDEffect(bool Accept, DWORD KeyState, DWORD Allowed) {
    return Accept ? DWORD(StandardEffect(KeysToShiftState(KeyState), int(Allowed))) : DROPEFFECT_NONE;
}

HRESULT DDRun(TRUZDropSource* Source, const String& Text, const String& RTF, int Col, int OkEffects, int& Effect) {
    TInterfaceRef<IDataObject> Data(new TSourceDataObject(Text, RTF, Col));
    // Keeps Source alive until NoEffect() has been read, which happens after DoDragDrop has
    // returned.
    TInterfaceRef<IDropSource> Keep(Source);
    DWORD Out = DROPEFFECT_NONE;
    HRESULT Result = DoDragDrop(Data.get(), Source, DWORD(OkEffects), &Out);
    Effect = int(Out);
    // NoEffect() tells what the last GiveFeedback call reported. A button released where nothing
    // took the drag would otherwise look like a completed drop. Without a Source the result of
    // DoDragDrop stands.
    if (Source != nullptr && Source->NoEffect()) Result = DRAGDROP_S_CANCEL;
    return Result;
}

}  // namespace

void SetRTFAware(bool Value) { DDState().RTFAware = Value; }
bool RTFAware() { return DDState().RTFAware; }
Word RTFClipboardFormat() { return DDState().RTFFormat; }
Word ColClipboardFormat() { return DDState().ColFormat; }

// With Allowed 3 (copy 1 and move 2) the result is 2 without Ctrl and 1 with it; with Allowed 1 it
// is 1 either way.
int StandardEffect(TShiftState Shift, int Allowed) {
    if (Shift.contains(ssCtrl)) return DROPEFFECT_COPY;
    return (Allowed & DROPEFFECT_MOVE) != 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// ---- the reader ----

TEnumFormats::TEnumFormats(IDataObject* DataObject) : FFiles(new TStringList) {
    try {
        SetDataObject(DataObject);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the list has to
        // be freed here.
        delete FFiles;
        throw;
    }
    // Registering a name again yields the same number, so each new reader just rewrites equal
    // values. If the clipboard cannot be opened, the numbers keep what they had; while they are 0,
    // HasFormat answers false for them.
    if (OpenClipboard(nullptr)) {
        DDState().RTFFormat = Word(RegisterClipboardFormat("Rich Text Format"));
        DDState().ColFormat = Word(RegisterClipboardFormat("Grid Column"));
        CloseClipboard();
    }
}

TEnumFormats::~TEnumFormats() {
    // Passing null gives back the medium, the data object and the enumerator in one go.
    SetDataObject(nullptr);
    delete FFiles;
}

void TEnumFormats::ReleaseMedium() {
    if (FMedium.tymed != TYMED_NULL) ReleaseStgMedium(&FMedium);
    // Clearing the record makes a second call harmless, because the tymed test then skips the
    // release.
    FMedium = STGMEDIUM{};
}

// The reader holds a count on the data object and owns one on the enumerator, a raw pointer that
// must be released by hand on each change. The medium goes first because it came from the previous
// object.
void TEnumFormats::SetDataObject(IDataObject* DataObject) {
    ReleaseMedium();
    FDataObject = TInterfaceRef<IDataObject>(DataObject);
    if (DataObject == nullptr) {
        if (FEnum != nullptr) FEnum->_Release();
        FEnum = nullptr;
        return;
    }
    if (FEnum != nullptr) FEnum->_Release();
    FEnum = nullptr;
    if (DataObject->EnumFormatEtc(DATADIR_GET, &FEnum) != S_OK || FEnum == nullptr) {
        // Both members are emptied before the throw, so that a reader which already existed is
        // left in the same state as after SetDataObject(nullptr).
        FEnum = nullptr;
        FDataObject = TInterfaceRef<IDataObject>();
        throw EAssertionFailed("Cannot get the format enumerator (RuzDD)");
    }
    Reset();
}

bool TEnumFormats::Reset() {
    // After a reset there is no current entry, so Handle returns null until Next has succeeded.
    FValid = false;
    return FEnum != nullptr && FEnum->Reset() == S_OK;
}

bool TEnumFormats::Next() {
    ULONG Fetched = 0;
    // FValid guards FEntry: only a call that really delivered one entry makes its contents usable
    // by Handle.
    FValid = FEnum != nullptr && FEnum->Next(1, &FEntry, &Fetched) == S_OK && Fetched == 1;
    return FValid;
}

// Searches from the first entry every time, so calls may come in any order. On success the
// enumerator rests on the match, which is what Handle and SomeFiles then read. Format 0 means a
// name not registered yet and never matches.
bool TEnumFormats::HasFormat(Word cf) {
    if (cf == 0 || !Reset()) return false;
    while (Next())
        if (FEntry.cfFormat == cf) return true;
    return false;
}

HGLOBAL TEnumFormats::Handle(DWORD Tymed) {
    ReleaseMedium();
    // An entry may offer several media at once. With tymed 5 (global memory 1 and stream 4) and
    // Tymed 1 the test passes, and the request is narrowed to 1 so that the object has no choice
    // left.
    if (!FValid || (FEntry.tymed & Tymed) != Tymed || !FDataObject) return nullptr;
    FORMATETC F = FEntry;
    F.tymed = Tymed;
    STGMEDIUM M;
    if (FDataObject->GetData(&F, &M) != S_OK) return nullptr;
    // Stored only after success, since M is not filled in before. It is kept even when the medium
    // is of another kind and null is returned, so that ReleaseMedium can free it. The caller must
    // not free the handle.
    FMedium = M;
    return M.tymed == TYMED_HGLOBAL ? M.hGlobal : nullptr;
}

int TEnumFormats::SomeInt(Word cf) {
    if (!HasFormat(cf)) return -1;
    HGLOBAL H = GlobalHandle();
    if (H == nullptr) return -1;
    TDDLocked L(H);
    if (L.Data() == nullptr || L.Size() < 4) return -1;
    const Byte* P = L.Data();
    // Lowest byte first: 05 01 00 00 gives 5 + 256 = 261. A stored FF FF FF FF reads as -1, the
    // same as a missing format.
    return int(std::uint32_t(P[0]) | std::uint32_t(P[1]) << 8 | std::uint32_t(P[2]) << 16 | std::uint32_t(P[3]) << 24);
}

String TEnumFormats::SomeText(Word cf) {
    if (!HasFormat(cf)) return String();
    HGLOBAL H = GlobalHandle();
    if (H == nullptr) return String();
    TDDLocked L(H);
    if (L.Data() == nullptr) return String();
    const char* P = reinterpret_cast<const char*>(L.Data());
    // The search stops at the block's size, so text without a terminator is taken whole. A 4-byte
    // block holding "ab", a zero and "x" gives "ab".
    const void* Zero = std::memchr(P, 0, L.Size());
    return String(P, Zero != nullptr ? static_cast<const char*>(Zero) - P : L.Size());
}

// Reads the current entry, so HasFile() must have succeeded just before. The reader's own list is
// emptied first; names are added to a list passed in by the caller without clearing it.
bool TEnumFormats::SomeFiles(TStringList* Files) {
    FFiles->Clear();
    TStringList* Out = Files != nullptr ? Files : FFiles;
    HGLOBAL H = GlobalHandle();
    if (H == nullptr) return false;
    TDDLocked L(H);
    const Byte* P = L.Data();
    const size_t N = L.Size();
    if (P == nullptr || N < sizeof(DROPFILES)) return false;
    auto Dword = [P](size_t At) {
        return std::uint32_t(P[At]) | std::uint32_t(P[At + 1]) << 8 | std::uint32_t(P[At + 2]) << 16 |
               std::uint32_t(P[At + 3]) << 24;
    };
    // The block starts with a DROPFILES header: the offset of the first name is at byte 0 and the
    // flag for UTF-16 names at byte 16. The size test above covers both reads.
    size_t At = Dword(0);
    const bool Wide = Dword(16) != 0;
    // Each name ends at its zero or at the block's end; an empty name ends the list.
    while (At < N) {
        String Name;
        bool Ended = false;
        if (Wide) {
            WideString W;
            // Needs two bytes for each character, so an odd byte at the end of the block is never
            // read as half of one.
            while (At + 1 < N) {
                const char16_t C = char16_t(P[At] | P[At + 1] << 8);
                At += 2;
                if (C == 0) {
                    Ended = true;
                    break;
                }
                W.push_back(C);
            }
            Name = WideToAnsi(W);
        } else {
            const size_t Start = At;
            while (At < N && P[At] != 0) ++At;
            Name = String(reinterpret_cast<const char*>(P + Start), At - Start);
            Ended = At < N;
            ++At;
        }
        if (Name.empty()) break;
        Out->Add(Name);
        // A name cut off by the end of the block is still added, but nothing can follow it.
        if (!Ended) break;
    }
    return Out->Count() > 0;
}

// ---- the drop target ----

HRESULT TRUZDropTarget::DragEnter(IDataObject* DataObject, DWORD KeyState, TPoint /*Pt*/, DWORD* Effect) {
    FAccept = false;
    FDropFormats = TDropFormats{};
    // A data object the reader cannot read is no drag this target takes; the failure
    // does not leave the call into the drag's loop.
    try {
        // This reader lives only for the call; Drop makes its own. Later DragOver calls work from
        // FAccept and FDropFormats alone and do not touch the data object again.
        TEnumFormats R(DataObject);
        const bool Text = R.HasText(), File = R.HasFile(), RTF = R.HasRTF(), Col = R.HasCol();
        // Rich text counts only while the shared switch is on, and it depends on FAcceptText
        // because it has no setting of its own.
        FAccept = (Text && FAcceptText) || (File && FAcceptFiles) || (RTF && RTFAware() && FAcceptText) ||
                  (Col && FAcceptCols);
        FDropFormats = TDropFormats{};
        if (Text) FDropFormats.include(dfText);
        if (File) FDropFormats.include(dfFile);
        if (RTF) FDropFormats.include(dfRTF);
        if (Col) FDropFormats.include(dfCol);
    } catch (const Exception&) {
        FAccept = false;
    }
    if (Effect != nullptr) *Effect = DDEffect(FAccept, KeyState, *Effect);
    DragMouseEnter();
    return S_OK;
}

HRESULT TRUZDropTarget::DragOver(DWORD KeyState, TPoint Pt, DWORD* Effect) {
    DWORD E = DDEffect(FAccept, KeyState, Effect != nullptr ? *Effect : DROPEFFECT_NONE);
    bool Allow = E != DROPEFFECT_NONE;
    // The hook may clear Allow to refuse this point. FAccept stays as it was, so the next move can
    // be accepted again.
    DragMouseMove(Pt, Allow, FDropFormats);
    if (!Allow) E = DROPEFFECT_NONE;
    if (Effect != nullptr) *Effect = E;
    return S_OK;
}

HRESULT TRUZDropTarget::DragLeave() {
    DragMouseLeave();
    return S_OK;
}

HRESULT TRUZDropTarget::Drop(IDataObject* DataObject, DWORD KeyState, TPoint Pt, DWORD* Effect) {
    // FAccept was settled by DragEnter, so a drop without a preceding accepted enter delivers
    // nothing.
    if (!FAccept) {
        if (Effect != nullptr) *Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    const DWORD Allowed = Effect != nullptr ? *Effect : DROPEFFECT_NONE;
    try {
        // Only what this target accepts is delivered.
        TEnumFormats R(DataObject);
        const bool TakeText = FAcceptText, TakeRTF = FAcceptText && RTFAware();
        if (R.HasCol()) {
            // A column drag is taken as a column, also when its text made it acceptable.
            if (FAcceptCols || TakeText) DropCol(Pt, R.Col());
        } else {
            // Rich text is preferred, and plain text is the fallback, so one drop never delivers
            // both. Files are tested separately and may come in addition to either.
            if (TakeRTF && R.HasRTF()) DropRTF(Pt, R.RTF());
            else if (TakeText && R.HasText()) DropText(Pt, R.Text());
            if (FAcceptFiles && R.HasFile()) {
                // HasFile() has just left the current entry on the file list, which SomeFiles
                // reads. The list belongs to R and goes with it, so a DropFiles override must copy
                // the names it wants to keep.
                R.SomeFiles(R.Files());
                DropFiles(Pt, R.Files());
            }
        }
    } catch (const EAssertionFailed&) {
        // Raised by the reader's constructor when there is no format enumerator; the source is
        // then told that nothing was taken.
        if (Effect != nullptr) *Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    if (Effect != nullptr) *Effect = DWORD(StandardEffect(KeysToShiftState(KeyState), int(Allowed)));
    return S_OK;
}

// ---- the drop source ----

HRESULT TRUZDropSource::QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) {
    // The hook runs on every query, before the outcome is decided. Escape is tested ahead of the
    // button, so it cancels even if the button came up at the same moment.
    QueryDrag();
    if (EscapePressed) return DRAGDROP_S_CANCEL;
    return (KeyState & MK_LBUTTON) != 0 ? S_OK : DRAGDROP_S_DROP;
}

HRESULT TRUZDropSource::GiveFeedback(DWORD Effect) {
    // Remembered for DDRun, which turns a drop with no effect into a cancel.
    FNoEffect = Effect == DROPEFFECT_NONE;
    CurrentEffect(int(Effect));
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

// ---- the data object of a started drag ----

HRESULT TSourceDataObject::QueryGetData(const FORMATETC* F) {
    if (F == nullptr || F->dwAspect != DVASPECT_CONTENT || F->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
    const Word cf = F->cfFormat;
    if (!FText.empty()) {
        if (cf == CF_TEXT || cf == CF_UNICODETEXT) return S_OK;
        if (RTFAware() && cf != 0 && cf == RTFClipboardFormat()) return S_OK;
    }
    if (FCol != -1 && cf != 0 && cf == ColClipboardFormat()) return S_OK;
    return DV_E_FORMATETC;
}

HRESULT TSourceDataObject::GetData(const FORMATETC* F, STGMEDIUM* Medium) {
    if (Medium == nullptr) return E_INVALIDARG;
    *Medium = STGMEDIUM{};
    if (QueryGetData(F) != S_OK) return DV_E_FORMATETC;
    HGLOBAL Block = nullptr;
    const Word cf = F->cfFormat;
    if (cf == CF_TEXT) {
        Block = DDBlock(FText.data(), FText.size(), FText.size() + 1);
    } else if (cf == CF_UNICODETEXT) {
        const WideString W = AnsiToWide(FText);
        // Sizes are in bytes, with two more for the terminator: "ab" copies 4 bytes into a block
        // of 6.
        Block = DDBlock(W.data(), W.size() * 2, W.size() * 2 + 2);
    } else if (cf == ColClipboardFormat()) {
        // The reverse of SomeInt: column 261 is written as 05 01 00 00.
        const Byte B[4] = {Byte(FCol), Byte(FCol >> 8), Byte(FCol >> 16), Byte(FCol >> 24)};
        Block = DDBlock(B, 4, 4);
    } else {
        // Rich text is the only format left here, since QueryGetData has already turned away the
        // others.
        Block = DDBlock(FRTF.data(), FRTF.size(), FRTF.size() + 1);
    }
    if (Block == nullptr) return DV_E_FORMATETC;
    Medium->tymed = TYMED_HGLOBAL;
    // The receiver now owns the block and frees it with ReleaseStgMedium.
    Medium->hGlobal = Block;
    return S_OK;
}

HRESULT TSourceDataObject::GetDataHere(const FORMATETC*, STGMEDIUM*) { return DV_E_FORMATETC; }

HRESULT TSourceDataObject::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* Out) {
    if (Out != nullptr) Out->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT TSourceDataObject::SetData(const FORMATETC*, STGMEDIUM*, BOOL) { return DV_E_FORMATETC; }

HRESULT TSourceDataObject::EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) {
    if (Enum == nullptr) return E_INVALIDARG;
    *Enum = nullptr;
    if (Direction != DATADIR_GET) return E_NOTIMPL;
    *Enum = new TSourceEnumFormatEtc(FCol != -1);
    (*Enum)->_AddRef();
    return S_OK;
}

HRESULT TSourceDataObject::DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TSourceDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TSourceDataObject::EnumDAdvise(IEnumSTATDATA** Enum) {
    if (Enum != nullptr) *Enum = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// ---- its format list ----

HRESULT TSourceEnumFormatEtc::Next(ULONG Count, FORMATETC* Array, ULONG* Fetched) {
    // The column must stay last, because Count() hides it by ending the list at 3 instead of 4.
    // The table is built on each call, as the registered numbers may be set later than this
    // object.
    const Word Formats[4] = {CF_TEXT, CF_UNICODETEXT, RTFClipboardFormat(), ColClipboardFormat()};
    ULONG n = 0;
    for (; n < Count && FPosition < this->Count() && Array != nullptr; ++n, ++FPosition)
        Array[n] = FORMATETC{Formats[FPosition], nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (Fetched != nullptr) *Fetched = n;
    // With three formats, position 2 and two requested, one entry is delivered and the result is
    // S_FALSE.
    return n == Count ? S_OK : S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Skip(ULONG Count) {
    FPosition += Count;
    // Stops at the end: from position 2 of 3, skipping 5 leaves position 3 and returns S_FALSE,
    // while skipping 1 is a full success.
    if (FPosition > this->Count()) {
        FPosition = this->Count();
        return S_FALSE;
    }
    return S_OK;
}

HRESULT TSourceEnumFormatEtc::Reset() {
    FPosition = 0;
    return S_OK;
}

HRESULT TSourceEnumFormatEtc::Clone(IEnumFORMATETC** Enum) {
    if (Enum == nullptr) return E_INVALIDARG;
    *Enum = new TSourceEnumFormatEtc(FHasCol, FPosition);
    (*Enum)->_AddRef();
    return S_OK;
}

HRESULT StartTextDoDragDrop(TRUZDropSource* Source, const String& Text, const String& RTF, int OkEffects,
                            int& Effect) {
    // Column -1 marks a drag without a column.
    return DDRun(Source, Text, RTF, -1, OkEffects, Effect);
}

HRESULT StartColDoDragDrop(TRUZDropSource* Source, int Col, int OkEffects, int& Effect) {
    // The empty strings keep QueryGetData from offering text for a column drag.
    return DDRun(Source, String(), String(), Col, OkEffects, Effect);
}
