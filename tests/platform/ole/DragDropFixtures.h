/*
 * Supplies COM objects for both ends of a drag, so tests can run one and then look at what
 * happened. The data object puts a new global memory block into the medium on each successful
 * GetData; the target copies the contents into its own fields and releases the block, so they
 * outlive it. The source and the target log what they are told in public fields. The objects are
 * reference counted, so a test that reads those fields after the drag must still hold a reference.
 */
#pragma once
// The two sides of a drag for the tests: a data object of plain text and a wide file
// list, a source that goes on while the left button is held and gives up on Escape, and
// a target that copies with Ctrl held, moves otherwise and keeps what it heard.
#include <cstring>
#include <vector>

#include "platform/ole/DragDrop.h"
#include "platform/ui/ControlTypes.h"

namespace dragtest {

// Copies Size bytes into a new block that the caller owns. A movable block is a handle and not an
// address, so it has to be locked for the copy. The zero fill covers a tail that GlobalSize may
// report beyond the size asked for.
inline HGLOBAL Block(const void* Data, size_t Size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, Size);
    std::memcpy(GlobalLock(block), Data, Size);
    GlobalUnlock(block);
    return block;
}

// Returns a copy, so the result stays valid after the block is freed. Its length is GlobalSize,
// which may be more than was requested.
inline std::vector<Byte> Bytes(HGLOBAL Block) {
    const auto* data = static_cast<const Byte*>(GlobalLock(Block));
    std::vector<Byte> out(data, data + GlobalSize(Block));
    GlobalUnlock(Block);
    return out;
}

// A CF_HDROP block of two wide names.
inline std::vector<Byte> WideFileList() {
    // Each name ends in a null and the list in one more, which the literal's own terminator
    // supplies. That is 16 units for the first name, 11 for the second and 1 to close: 28 units,
    // or 56 bytes.
    const char16_t names[] = u"/tmp/данные.csv\0/tmp/λ.xls\0";
    DROPFILES header;
    // An offset from the start of the block, not a pointer: the names follow directly after the
    // header.
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::vector<Byte> block(sizeof header + sizeof names);
    std::memcpy(block.data(), &header, sizeof header);
    std::memcpy(block.data() + sizeof header, names, sizeof names);
    return block;
}

// A data object of plain text and a file list.
class TTestData : public TInterfacedObject, public IDataObject {
public:
    // Walks the two formats on offer: position 0 is text, 1 is the file list and 2 is the end.
    struct TEntries : public TInterfacedObject, public IEnumFORMATETC {
        explicit TEntries(size_t At = 0) : Position(At) {}
        size_t Position;
        // Fills at most Count entries and answers S_FALSE when fewer were left. Next(3) from the
        // start writes two entries, sets Fetched to 2 and answers S_FALSE.
        HRESULT Next(ULONG Count, FORMATETC* Array, ULONG* Fetched) override {
            ULONG n = 0;
            for (; n < Count && Position < 2; ++n, ++Position)
                Array[n] = FORMATETC{Position == 0 ? CLIPFORMAT{CF_TEXT} : CLIPFORMAT{CF_HDROP}, nullptr,
                                     DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
            if (Fetched != nullptr) *Fetched = n;
            return n == Count ? S_OK : S_FALSE;
        }
        // May leave Position beyond the end: Skip(3) from 0 gives 3 and S_FALSE. Next copes, as it
        // tests for less than 2.
        HRESULT Skip(ULONG Count) override {
            Position += Count;
            return Position <= 2 ? S_OK : S_FALSE;
        }
        HRESULT Reset() override {
            Position = 0;
            return S_OK;
        }
        // The copy goes on from the current position, and the reference added here belongs to the
        // caller.
        HRESULT Clone(IEnumFORMATETC** Enum) override {
            *Enum = new TEntries(Position);
            (*Enum)->_AddRef();
            return S_OK;
        }
    };

    std::vector<Byte> Files = WideFileList();

    HRESULT GetData(const FORMATETC* Format, STGMEDIUM* Medium) override {
        // Checked first, so a refused request leaves Medium untouched.
        if (QueryGetData(Format) != S_OK) return DV_E_FORMATETC;
        Medium->tymed = TYMED_HGLOBAL;
        // Three characters and the terminating null make 4 bytes; the null is needed because Drop
        // reads the block as a C string.
        Medium->hGlobal = Format->cfFormat == CF_TEXT ? Block("1\t2", 4) : Block(Files.data(), Files.size());
        // Null hands the block to the receiver, whose ReleaseStgMedium then frees it.
        Medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(const FORMATETC* Format) override {
        const bool known = Format->cfFormat == CF_TEXT || Format->cfFormat == CF_HDROP;
        // tymed is a set of bits, so a caller that accepts several media passes as long as global
        // memory is among them.
        return known && Format->dwAspect == DVASPECT_CONTENT && (Format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* Out) override {
        // COM wants this pointer cleared even when the call is not implemented.
        Out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT SetData(const FORMATETC*, STGMEDIUM*, BOOL) override { return DV_E_FORMATETC; }
    HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) override {
        *Enum = nullptr;
        // Only reading is offered. The out pointer is already null here, so a refused caller holds
        // no stale address.
        if (Direction != DATADIR_GET) return E_NOTIMPL;
        *Enum = new TEntries;
        (*Enum)->_AddRef();
        return S_OK;
    }
    HRESULT DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IEnumSTATDATA** Enum) override {
        *Enum = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }
};

// A source that goes on while the left button is held and gives up on Escape.
class TTestSource : public TInterfacedObject, public IDropSource {
public:
    std::vector<DWORD> Feedback;
    HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) override {
        // Escape is looked at before the button, so pressing it cancels even if the button was let
        // go at the same moment.
        if (EscapePressed) return DRAGDROP_S_CANCEL;
        return (KeyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT GiveFeedback(DWORD Effect) override {
        Feedback.push_back(Effect);
        // Asks the system to show its standard drag cursors instead of ones set by the source.
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
};

// A target that copies with Ctrl held and moves otherwise, and keeps what it heard.
class TTestTarget : public TInterfacedObject, public IDropTarget {
public:
    struct TCall {
        String Name;
        DWORD Keys = 0;
        TPoint Point;
    };
    std::vector<TCall> Calls;
    String DroppedText;
    std::vector<Byte> DroppedFiles;

    // Effect comes in as the set of effects the source allows and goes out as the one chosen, here
    // as in DragOver and Drop.
    HRESULT DragEnter(IDataObject*, DWORD KeyState, TPoint Point, DWORD* Effect) override {
        Calls.push_back({"enter", KeyState, Point});
        *Effect = Choose(KeyState, *Effect);
        return S_OK;
    }
    HRESULT DragOver(DWORD KeyState, TPoint Point, DWORD* Effect) override {
        Calls.push_back({"over", KeyState, Point});
        *Effect = Choose(KeyState, *Effect);
        return S_OK;
    }
    HRESULT DragLeave() override {
        // Leaving brings neither keys nor a point, so both are logged as zero.
        Calls.push_back({"leave", 0, {}});
        return S_OK;
    }
    HRESULT Drop(IDataObject* Data, DWORD KeyState, TPoint Point, DWORD* Effect) override {
        Calls.push_back({"drop", KeyState, Point});
        // One medium serves both requests, so the text must be released before the file list is
        // fetched into it.
        STGMEDIUM medium;
        FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        if (Data->GetData(&text, &medium) == S_OK) {
            DroppedText = static_cast<const char*>(GlobalLock(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        FORMATETC files{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        if (Data->GetData(&files, &medium) == S_OK) {
            // Copied out before the release below frees the block.
            DroppedFiles = Bytes(medium.hGlobal);
            ReleaseStgMedium(&medium);
        }
        *Effect = Choose(KeyState, *Effect);
        return S_OK;
    }

    // Joins neighbouring calls of the same name, so a test need not know how often DragOver came:
    // enter, over, over, drop gives enter, over, drop.
    std::vector<String> Names() const {
        std::vector<String> n;
        for (const TCall& c : Calls)
            if (n.empty() || n.back() != c.Name) n.push_back(c.Name);  // runs of DragOver count once
        return n;
    }

private:
    // Without Ctrl the answer is a move if the source allows it, and otherwise 0, which is
    // DROPEFFECT_NONE.
    static DWORD Choose(DWORD keys, DWORD allowed) {
        return KeysToShiftState(keys).contains(ssCtrl) ? DROPEFFECT_COPY : (allowed & DROPEFFECT_MOVE);
    }
};

}  // namespace dragtest
