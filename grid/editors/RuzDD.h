#pragma once
// Drag and drop between windows, independent of the grid: a drop target that looks at
// what a drag carries and hands it to overridable hooks, a reader of a data object's
// formats, a drop source, and the data object of a drag the program starts with its
// format list. Plain text, rich text ("Rich Text Format"), a grid column ("Grid
// Column", a 32-bit little-endian number) and a list of files are understood; a started
// drag also offers its text as UTF-16.
//
// The rich-text switch and the two registered format numbers are shared by every drop
// target and drag source of the program.
#include "platform/ole/DragDrop.h"
#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Types.h"
#include "platform/ui/ControlTypes.h"

class TStrings;
class TStringList;

enum TDropFormat : int { dfText, dfFile, dfCol, dfRTF };
using TDropFormats = TSet<TDropFormat>;

// Whether drop targets take rich text and drag sources hand it out.
void SetRTFAware(bool Value);
bool RTFAware();
// The registered numbers of "Rich Text Format" and "Grid Column" (0 until a reader is made).
Word RTFClipboardFormat();
Word ColClipboardFormat();

// Copy with Ctrl held, else a move when Allowed has the move bit, else a copy.
int StandardEffect(TShiftState Shift, int Allowed);

// The formats a data object lists, and their contents. Every read of a block is bounded
// by the block's size.
class TEnumFormats : public TObject {
public:
    // Raises EAssertionFailed when the object gives no format enumerator.
    explicit TEnumFormats(IDataObject* DataObject);
    ~TEnumFormats() override;

    void SetDataObject(IDataObject* DataObject);
    bool Reset();
    bool Next();
    // Whether the object lists cf; the current entry then stays on it.
    bool HasFormat(Word cf);
    // The current entry's data on medium Tymed: a global memory handle the reader
    // keeps until the next read, or null.
    HGLOBAL Handle(DWORD Tymed);
    HGLOBAL GlobalHandle() { return Handle(TYMED_HGLOBAL); }
    // The block's first 32 bits, -1 when the format is not there or has fewer bytes.
    int SomeInt(Word cf);
    // The block's bytes up to its first zero or its end.
    String SomeText(Word cf);
    // The names of the current entry's DROPFILES block (8-bit or UTF-16) into Files;
    // false when there is none.
    bool SomeFiles(TStringList* Files);
    bool HasText() { return HasFormat(CF_TEXT); }
    bool HasRTF() { return HasFormat(RTFClipboardFormat()); }
    bool HasCol() { return HasFormat(ColClipboardFormat()); }
    bool HasFile() { return HasFormat(CF_HDROP); }
    String Text() { return SomeText(CF_TEXT); }
    String RTF() { return SomeText(RTFClipboardFormat()); }
    int Col() { return SomeInt(ColClipboardFormat()); }
    TStringList* Files() const { return FFiles; }

    DWORD GetAspect() const { return FEntry.dwAspect; }
    void SetAspect(DWORD Value) { FEntry.dwAspect = Value; }
    Word GetcfFormat() const { return FEntry.cfFormat; }
    void SetcfFormat(Word Value) { FEntry.cfFormat = Value; }
    int GetlIndex() const { return FEntry.lindex; }
    void SetlIndex(int Value) { FEntry.lindex = Value; }
    DWORD GetTymed() const { return FEntry.tymed; }
    void SetTymed(DWORD Value) { FEntry.tymed = Value; }

private:
    void ReleaseMedium();
    TInterfaceRef<IDataObject> FDataObject;
    IEnumFORMATETC* FEnum = nullptr;
    FORMATETC FEntry{};
    bool FValid = false;
    STGMEDIUM FMedium{};
    TStringList* FFiles;
};

// The drop target: finds out at DragEnter whether a drag is acceptable and which formats
// it carries, and hands a drop to the hook of its kind. Only the accepted formats are
// delivered. Points are in screen coordinates.
class TRUZDropTarget : public TInterfacedObject, public IDropTarget {
public:
    bool AcceptText() const { return FAcceptText; }
    void SetAcceptText(bool Value) { FAcceptText = Value; }
    bool AcceptFiles() const { return FAcceptFiles; }
    void SetAcceptFiles(bool Value) { FAcceptFiles = Value; }
    bool AcceptCols() const { return FAcceptCols; }
    void SetAcceptCols(bool Value) { FAcceptCols = Value; }
    TDropFormats DropFormats() const { return FDropFormats; }

    HRESULT DragEnter(IDataObject* DataObject, DWORD KeyState, TPoint Pt, DWORD* Effect) override;
    HRESULT DragOver(DWORD KeyState, TPoint Pt, DWORD* Effect) override;
    HRESULT DragLeave() override;
    HRESULT Drop(IDataObject* DataObject, DWORD KeyState, TPoint Pt, DWORD* Effect) override;

    virtual void DropText(TPoint /*Pt*/, const String& /*Text*/) {}
    virtual void DropCol(TPoint /*Pt*/, int /*Col*/) {}
    virtual void DropRTF(TPoint /*Pt*/, const String& /*RTF*/) {}
    virtual void DropFiles(TPoint /*Pt*/, TStrings* /*Files*/) {}
    virtual void DragMouseMove(TPoint /*Pt*/, bool& /*Allow*/, TDropFormats /*Formats*/) {}
    virtual void DragMouseEnter() {}
    virtual void DragMouseLeave() {}

private:
    bool FAcceptText = true;
    bool FAcceptFiles = true;
    bool FAcceptCols = false;
    TDropFormats FDropFormats;
    bool FAccept = false;
};

// The drop source: goes on while the left button is held, drops when it comes up, gives
// up on Escape; remembers whether the last feedback was "no effect".
class TRUZDropSource : public TInterfacedObject, public IDropSource {
public:
    HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) override;
    HRESULT GiveFeedback(DWORD Effect) override;
    bool NoEffect() const { return FNoEffect; }

    virtual void CurrentEffect(int /*Effect*/) {}
    virtual void QueryDrag() {}

private:
    bool FNoEffect = false;
};

// The data object of a started drag: text (also as UTF-16) and rich text, or a column.
class TSourceDataObject : public TInterfacedObject, public IDataObject {
public:
    TSourceDataObject(const String& Text, const String& RTF, int Col) : FText(Text), FRTF(RTF), FCol(Col) {}

    HRESULT GetData(const FORMATETC* Format, STGMEDIUM* Medium) override;
    HRESULT GetDataHere(const FORMATETC* Format, STGMEDIUM* Medium) override;
    HRESULT QueryGetData(const FORMATETC* Format) override;
    HRESULT GetCanonicalFormatEtc(const FORMATETC* In, FORMATETC* Out) override;
    HRESULT SetData(const FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) override;
    HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enum) override;
    HRESULT DAdvise(const FORMATETC* Format, DWORD Flags, IAdviseSink* Sink, DWORD* Connection) override;
    HRESULT DUnadvise(DWORD Connection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** Enum) override;

private:
    String FText, FRTF;
    int FCol;
};

using TFormatEtcArray = FORMATETC*;
using PFormatEtcArray = FORMATETC*;

// The formats of a started drag: text, UTF-16 text, rich text and, for a column drag,
// the column.
class TSourceEnumFormatEtc : public TInterfacedObject, public IEnumFORMATETC {
public:
    explicit TSourceEnumFormatEtc(bool HasCol, ULONG Position = 0) : FHasCol(HasCol), FPosition(Position) {}
    HRESULT Next(ULONG Count, FORMATETC* Array, ULONG* Fetched) override;
    HRESULT Skip(ULONG Count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumFORMATETC** Enum) override;

private:
    ULONG Count() const { return FHasCol ? 4 : 3; }
    bool FHasCol;
    ULONG FPosition;
};

// Runs a drag of text and rich text, or of a column number; DRAGDROP_S_CANCEL too when
// the drag ended where nothing took it. Source is held for the drag.
HRESULT StartTextDoDragDrop(TRUZDropSource* Source, const String& Text, const String& RTF, int OkEffects,
                            int& Effect);
HRESULT StartColDoDragDrop(TRUZDropSource* Source, int Col, int OkEffects, int& Effect);
