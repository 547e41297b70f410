// The grid in drag and drop: the effects and answers of a drag, what a started drag
// offers, where the grid takes drops, dropped files, and a drag from one grid to another
// as the hand makes it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "grid/VerAvur.h"
#include "grid/VerObjPopupButton.h"
#include "grid/editors/RuzDD.h"
#include "grid/editors/VerAvurClipboard.h"
#include "grid/editors/VerAvurDragDrop.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Copies the bytes into a new movable global block of the requested size, adding no terminating
// zero, so a test can pass text that simply stops. The caller owns the block. An empty string
// skips the lock and the copy.
HGLOBAL DDTestBlock(const std::string& Bytes) {
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, Bytes.size());
    if (!Bytes.empty()) std::memcpy(GlobalLock(b), Bytes.data(), Bytes.size());
    GlobalUnlock(b);
    return b;
}

// A data object of the given formats and blocks, listed in that order.
class TListedData : public TInterfacedObject, public IDataObject {
public:
    // GetData searches this from the front, so the first block of a format wins. It is open to the
    // tests, which fill it after construction and may replace it before making another reader.
    std::vector<std::pair<CLIPFORMAT, std::string>> Blocks;

    // Holds its own copy of the format ids, so replacing Blocks later does not disturb an
    // enumeration already handed out.
    struct TList : public TInterfacedObject, public IEnumFORMATETC {
        std::vector<CLIPFORMAT> Formats;
        size_t At = 0;
        HRESULT Next(ULONG Count, FORMATETC* Array, ULONG* Fetched) override {
            ULONG n = 0;
            // At lives on between calls, so the next call goes on where this one stopped. With two
            // formats and a Count of 5 the loop stops at n = 2, and the result is S_FALSE because
            // the request was not filled.
            for (; n < Count && At < Formats.size(); ++n, ++At)
                Array[n] = FORMATETC{Formats[At], nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
            if (Fetched) *Fetched = n;
            return n == Count ? S_OK : S_FALSE;
        }
        HRESULT Skip(ULONG Count) override {
            At += Count;
            return S_OK;
        }
        HRESULT Reset() override {
            At = 0;
            return S_OK;
        }
        HRESULT Clone(IEnumFORMATETC**) override { return E_NOTIMPL; }
    };

    // Matches on the clipboard format alone; the aspect and the medium asked for are not looked
    // at. Each call builds a fresh block.
    HRESULT GetData(const FORMATETC* F, STGMEDIUM* M) override {
        for (const auto& [cf, bytes] : Blocks)
            if (cf == F->cfFormat) {
                M->tymed = TYMED_HGLOBAL;
                M->hGlobal = DDTestBlock(bytes);
                // With no release object set, ReleaseStgMedium frees the block itself, so
                // ownership passes to whoever asked for the data.
                M->pUnkForRelease = nullptr;
                return S_OK;
            }
        return DV_E_FORMATETC;
    }
    HRESULT GetDataHere(const FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT QueryGetData(const FORMATETC*) override { return S_OK; }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(const FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** Enum) override {
        auto* l = new TList;
        for (const auto& b : Blocks) l->Formats.push_back(b.first);
        // This reference belongs to the caller, who gives it back with _Release when done with the
        // list.
        l->_AddRef();
        *Enum = l;
        return S_OK;
    }
    HRESULT DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

// A CF_HDROP block of 8-bit names.
std::string FileList(const std::vector<std::string>& Names) {
    DROPFILES h;
    // The names start right behind the header, and pFiles is their offset from the start of the
    // block.
    h.pFiles = sizeof h;
    std::string b(reinterpret_cast<const char*>(&h), sizeof h);
    // Each name carries its own zero and one more zero ends the list. For "/tmp/a.csv" that makes
    // 20 bytes of header, 11 of name and 1 of list end: 32 in all.
    for (const std::string& n : Names) b += n + '\0';
    return b + '\0';
}

// The drop target is built by hand and called directly, so a test can read the effect of a hover
// or a drop without playing a mouse gesture. Tests that need the real gesture go through
// app.DragBetween.
struct GridDragDropTest : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    TRedIzevozUvuv* grid = nullptr;
    TInterfaceRef<TGridDropTarget> target;

    void SetUp() override {
        RegisterGridExchange();
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 700, 320);
        grid = Make(0);
        target = TInterfaceRef<TGridDropTarget>(new TGridDropTarget(grid));
        form->Show();
        app.RunUntilIdle();
        TEnumFormats registers(TInterfaceRef<IDataObject>(new TListedData).get());
    }
    // Both settings live outside the grid and would outlast it. Switching on SetOleDropRTF in a
    // grid also turns on RTFAware, so without this reset a later test would start with rich text
    // preferred.
    void TearDown() override {
        SetRTFAware(false);
        SetGridExchangeHooks({});
    }
    // The width of 330 leaves room for a second grid at 350 on the 700 wide form, with no overlap.
    // Range selection is added for the drags that offer a block of cells.
    TRedIzevozUvuv* Make(int Left) {
        auto* g = new TRedIzevozUvuv(form);
        g->SetParent(form);
        g->SetBounds(Left, 0, 330, 300);
        g->SetColCount(4);
        g->SetRowCount(5);
        g->SetOptions(g->Options() + TGridOptions{goEditing, goRangeSelect});
        return g;
    }
    // Drop targets are given screen coordinates, hence the conversion from the cell's centre in
    // the grid.
    TPoint At(TRedIzevozUvuv* g, int ACol, int ARow) { return g->ClientToScreen(Centre(g->CellRect(ACol, ARow))); }
    // Enters with Data and moves over the cell; the effect a drop there would have.
    DWORD Over(IDataObject* Data, int ACol, int ARow, DWORD Keys = MK_LBUTTON) {
        DWORD e = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragEnter(Data, Keys, At(grid, ACol, ARow), &e);
        // The effect goes both ways: in, it is what the source allows; out, it is the target's
        // answer. DragEnter has overwritten it, so it is filled again before DragOver.
        e = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragOver(Keys, At(grid, ACol, ARow), &e);
        return e;
    }
    // Enters and hovers first, as a real drag does before its drop. Keys defaults to 0 here
    // because the left button is already up when the drop comes.
    DWORD Drop(IDataObject* Data, int ACol, int ARow, DWORD Keys = 0) {
        Over(Data, ACol, ARow);
        DWORD e = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->Drop(Data, Keys, At(grid, ACol, ARow), &e);
        return e;
    }
    // The column of -1 means that the object carries no column, so it offers text formats alone.
    TInterfaceRef<IDataObject> Text(const String& T) { return TInterfaceRef<IDataObject>(new TSourceDataObject(T, "", -1)); }
};

// Ctrl gives a copy even where a move is allowed. Without it a move is chosen if the source allows
// one, and everything else falls back to a copy, even an empty set of allowed effects.
TEST_F(GridDragDropTest, CtrlCopiesOtherwiseTheSourceMayMove) {
    struct Case {
        TShiftState Shift;
        int Allowed, Effect;
    } cases[] = {
        {{ssCtrl}, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {{}, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {{}, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {{ssShift}, DROPEFFECT_NONE, DROPEFFECT_COPY},
    };
    for (const Case& c : cases) EXPECT_EQ(StandardEffect(c.Shift, c.Allowed), c.Effect);
}

TEST_F(GridDragDropTest, AStartedDragOffersItsTextAndItsColumnAsFourLittleEndianBytes) {
    // The four bytes of this column number all differ, so the check below shows their order as
    // well as their count.
    TSourceDataObject col("", "", 0x01020304);
    FORMATETC f{ColClipboardFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m;
    ASSERT_EQ(col.GetData(&f, &m), S_OK);
    ASSERT_EQ(GlobalSize(m.hGlobal), 4u);
    const auto* b = static_cast<const Byte*>(GlobalLock(m.hGlobal));
    EXPECT_EQ(std::vector<Byte>(b, b + 4), (std::vector<Byte>{4, 3, 2, 1}));
    GlobalUnlock(m.hGlobal);
    // The same medium is filled again below, so its block has to be released first.
    ReleaseStgMedium(&m);

    TSourceDataObject text("Ж1", "", -1);
    f.cfFormat = CF_UNICODETEXT;
    ASSERT_EQ(text.GetData(&f, &m), S_OK);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(m.hGlobal))), u"Ж1");
    GlobalUnlock(m.hGlobal);
    ReleaseStgMedium(&m);
    f.cfFormat = ColClipboardFormat();
    EXPECT_EQ(text.GetData(&f, &m), DV_E_FORMATETC) << "no column in a text drag";
    f.cfFormat = CF_TEXT;
    // The format is one the object has, but asked for as a stream; it is refused because of the
    // medium.
    f.tymed = TYMED_ISTREAM;
    EXPECT_EQ(text.QueryGetData(&f), DV_E_FORMATETC);

    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(col.EnumFormatEtc(DATADIR_GET, &e), S_OK);
    FORMATETC all[5];
    ULONG n = 0;
    // Asking for five where there are four gives S_FALSE with a count of 4. The enumerator then
    // stands at its end, which is why skipping even one more also answers S_FALSE.
    EXPECT_EQ(e->Next(5, all, &n), S_FALSE);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(all[3].cfFormat, ColClipboardFormat());
    EXPECT_EQ(e->Skip(1), S_FALSE);
    e->_Release();
    EXPECT_EQ(col.EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
}

TEST_F(GridDragDropTest, ADragEndingOverNoTargetOrOnEscapeIsACancel) {
    HRESULT result = E_FAIL;
    int effect = -1;
    TInterfaceRef<TRUZDropSource> source(new TRUZDropSource);
    TRedIzevozUvuv* from = grid;
    from->OnMouseMove = [&](TObject*, TShiftState Shift, int, int) {
        // E_FAIL stands for "no drag has finished yet". Once a drag has returned its result,
        // further mouse moves start no other.
        if (Shift.contains(ssLeft) && result == E_FAIL)
            result = StartTextDoDragDrop(source.get(), "t", "", DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    };
    app.DragBetween(from->Handle(), {20, 20}, nullptr, {900, 600});
    EXPECT_EQ(result, DRAGDROP_S_CANCEL);

    // The pointer now ends over a window that does take drops, so the cancel can come only from
    // the Escape in the gesture.
    RegisterDragDrop(from->Handle(), target.get());
    // Arms the mouse handler again for the second drag.
    result = E_FAIL;
    app.DragBetween(from->Handle(), {20, 20}, from->Handle(), {120, 80}, TDragGesture{{}, true, 6});
    EXPECT_EQ(result, DRAGDROP_S_CANCEL);
    RevokeDragDrop(from->Handle());
}

TEST_F(GridDragDropTest, TextIsTakenOnNormalRowsAndOnTheHeaderOfAHeaderOnlyGrid) {
    auto data = Text("x");
    EXPECT_EQ(Over(data.get(), 1, 0), DWORD{DROPEFFECT_NONE}) << "the header row";
    EXPECT_EQ(Over(data.get(), 1, 2), DWORD{DROPEFFECT_MOVE});
    EXPECT_EQ(Over(data.get(), 1, 2, MK_LBUTTON | MK_CONTROL), DWORD{DROPEFFECT_COPY});

    // With one row left and that row fixed, there is no normal row to aim at. The header now
    // accepts the text it refused above.
    grid->SetFixedRowAlways(true);
    grid->SetRowCount(1);
    EXPECT_EQ(Over(data.get(), 1, 0), DWORD{DROPEFFECT_MOVE});
    Drop(data.get(), 1, 0);
    EXPECT_EQ(grid->Cells(1, 1), "x") << "dropped into the first row below the header";
    EXPECT_EQ(grid->Cells(1, 0), "");
}

TEST_F(GridDragDropTest, InsertRowsMakesRoomForEveryLineOfTheDrop) {
    grid->DragDropSettings()->SetOleInsertRows(true);
    for (int r = 1; r < 5; ++r) grid->SetCells(1, r, "row" + IntToStr(r));
    TGridRect dropped{};
    grid->OnOleDropped = [&](TObject*, TGridRect R) { dropped = R; };
    // Tabs part the columns and line ends the rows, counted from cell (1, 2). Row 2 gets a and b,
    // row 3 gets c and d, and the empty piece after the last line end takes row 4. Three inserted
    // rows raise the count from 5 to 8 and push the old row 2 down to row 5.
    Drop(Text("a\tb\r\nc\td\r\n").get(), 1, 2);
    EXPECT_EQ(grid->RowCount(), 8) << "two line ends: three rows";
    EXPECT_EQ(grid->Cells(1, 2), "a");
    EXPECT_EQ(grid->Cells(2, 3), "d");
    EXPECT_EQ(grid->Cells(1, 4), "");
    EXPECT_EQ(grid->Cells(1, 5), "row2");
    EXPECT_EQ(dropped.Top, 2);
    EXPECT_EQ(dropped.Left, 1);
    EXPECT_EQ(dropped.Bottom, 4);
}

TEST_F(GridDragDropTest, AColumnIsTakenOnlyOverAHeaderOfAMovableColumn) {
    auto col = TInterfaceRef<IDataObject>(new TSourceDataObject("", "", 2));
    EXPECT_EQ(Over(col.get(), 2, 0), DWORD{DROPEFFECT_MOVE});
    EXPECT_EQ(Over(col.get(), 0, 0), DWORD{DROPEFFECT_NONE}) << "the fixed column";
    EXPECT_EQ(Over(col.get(), 2, 2), DWORD{DROPEFFECT_NONE}) << "a normal row";
    int dropped = -1, onCol = -1;
    // ACol is the column under the pointer, DropCol the one being dragged. The drop below uses 3
    // and 2, so swapped arguments would show.
    grid->OnOleDropCol = [&](TObject*, int, int ACol, int DropCol) {
        dropped = DropCol;
        onCol = ACol;
    };
    Drop(col.get(), 3, 0);
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(onCol, 3);
}

TEST_F(GridDragDropTest, OnlyOneFileWithACSVOrSpreadsheetExtensionLoads) {
    std::vector<String> loads;
    // A file about to be loaded is announced with row and column -1 and its path as Data; calls
    // with a real cell are not recorded.
    grid->OnOleDrop = [&](TObject*, int ARow, int ACol, String Data, bool& Allow) {
        if (ARow == -1 && ACol == -1) loads.push_back(Data);
        Allow = false;  // the test stops before the file is read
    };
    // Two files are refused though either alone would do. Only the last extension counts, so
    // "data.csv.bak" fails and "a.csv.xls" passes, and the case of the letters does not matter.
    struct Case {
        std::vector<std::string> Names;
        std::vector<String> Loads;
    } cases[] = {
        {{"/tmp/a.csv", "/tmp/b.csv"}, {}},
        {{"/tmp/data.csv.bak"}, {}},
        {{"/tmp/a.csv.xls"}, {"/tmp/a.csv.xls"}},
        {{"/tmp/DATA.CSV"}, {"/tmp/DATA.CSV"}},
    };
    for (const Case& c : cases) {
        loads.clear();
        TInterfaceRef<TListedData> data(new TListedData);
        data->Blocks = {{CLIPFORMAT{CF_HDROP}, FileList(c.Names)}};
        Drop(data.get(), 1, 2);
        EXPECT_EQ(loads, c.Loads) << c.Names[0];
    }
    std::vector<String> offered;
    grid->OnOleDropFile = [&](TObject*, int, int, String Name, bool&) { offered.push_back(Name); };
    target->SetAcceptFiles(false);
    TInterfaceRef<TListedData> both(new TListedData);
    both->Blocks = {{CLIPFORMAT{CF_TEXT}, std::string("t\0", 2)}, {CLIPFORMAT{CF_HDROP}, FileList({"/tmp/a.csv"})}};
    // The handler set above answers false to every call, so it is taken off before a drop whose
    // text should reach the cell.
    grid->OnOleDrop = nullptr;
    Drop(both.get(), 1, 2);
    EXPECT_EQ(grid->Cells(1, 2), "t");
    EXPECT_TRUE(offered.empty()) << "files are not taken: the list is not delivered";
}

TEST_F(GridDragDropTest, ForeignBlocksAreReadWithinTheirSize) {
    TInterfaceRef<TListedData> data(new TListedData);
    // The cut file block keeps its 20-byte header and 4 bytes of the name, so the list reads as
    // "/tmp". A column needs four bytes; with two the reader reports -1, the same as no column.
    data->Blocks = {{CLIPFORMAT{CF_TEXT}, "abc"},                                  // no zero at the end
                    {CLIPFORMAT{CF_HDROP}, FileList({"/tmp/x.csv"}).substr(0, 24)},  // names cut short
                    {ColClipboardFormat(), "\x01\x02"}};                           // a column of two bytes
    TEnumFormats reader(data.get());
    EXPECT_EQ(reader.Text(), "abc");
    EXPECT_EQ(reader.Col(), -1);
    ASSERT_TRUE(reader.HasFile());
    TStringList files;
    EXPECT_TRUE(reader.SomeFiles(&files));
    EXPECT_EQ(files.Strings(0), "/tmp");

    // The header is complete, 4 bytes of offset and 16 more, but the offset points far past the
    // block. HasFile still answers true since the format is listed; the refusal comes when the
    // names are read.
    data->Blocks = {{CLIPFORMAT{CF_HDROP}, std::string("\xff\xff\xff\x7f", 4) + std::string(16, '\0')}};
    TEnumFormats bad(data.get());
    ASSERT_TRUE(bad.HasFile());
    TStringList none;
    EXPECT_FALSE(bad.SomeFiles(&none)) << "names beyond the block are not read";
}

TEST_F(GridDragDropTest, ADataObjectWithoutAFormatListFailsTheReader) {
    // Stands for a source that cannot list its formats. The target turns this into a refused drag,
    // while a reader built directly on the same object raises an assertion.
    class TNoList : public TListedData {
        HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** Enum) override {
            *Enum = nullptr;
            return E_NOTIMPL;
        }
    };
    TInterfaceRef<TNoList> data(new TNoList);
    // Starts as a copy so that the check for no effect proves the target wrote its answer.
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragEnter(data.get(), MK_LBUTTON, At(grid, 1, 1), &effect), S_OK);
    EXPECT_EQ(effect, DWORD{DROPEFFECT_NONE}) << "the target takes no such drag";
    try {
        TEnumFormats reader(data.get());
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_NE(String(e.Message()).find("Cannot get the format enumerator"), String::npos);
        EXPECT_NE(String(e.Message()).find("RuzDD"), String::npos);
    }
}

// Two grids on one form: the left one offers its selection, the right one takes drops.
struct GridToGridDrag : GridDragDropTest {
    TRedIzevozUvuv* from = nullptr;
    TRedIzevozUvuv* to = nullptr;
    // The effects the source grid reports when a drag ends. A drag that nothing took adds no
    // entry.
    std::vector<int> stops;

    void SetUp() override {
        GridDragDropTest::SetUp();
        from = grid;
        from->SetOptions(from->Options() - TGridOptions{goEditing});
        from->DragDropSettings()->SetOleDropSource(true);
        // Each text is the column digit followed by the row digit, so "21" comes from column 2,
        // row 1, and a transposed drop would be noticed.
        for (int r = 1; r < 3; ++r)
            for (int c = 1; c < 3; ++c) from->SetCells(c, r, IntToStr(c) + IntToStr(r));
        from->SetSelection(TGridRect{1, 1, 2, 2});
        from->OnOleDragStop = [this](TObject*, int Effect) { stops.push_back(Effect); };
        to = Make(350);
        // Switching this on registers the grid's window for drops at once; the assertion below
        // stops the test early if it did not.
        to->DragDropSettings()->SetOleDropTarget(true);
        app.RunUntilIdle();
        ASSERT_TRUE(to->DropTargetRegistered());
    }
    void DragTo(int ACol, int ARow, std::vector<Word> Held) {
        // The press falls on cell (1, 1), inside the selected block, so the whole selection is
        // dragged.
        const TPoint press = Centre(from->CellRect(1, 1));
        app.DragBetween(from->Handle(), press, to->Handle(), Centre(to->CellRect(ACol, ARow)),
                        TDragGesture{std::move(Held), false, 6});
        app.RunUntilIdle();
    }
};

TEST_F(GridToGridDrag, WithCtrlTheTextsAreCopied) {
    // The top left of the selection lands on the cell aimed at, so the two by two block fills
    // columns 2 to 3 and rows 1 to 2.
    DragTo(2, 1, {VK_CONTROL});
    EXPECT_EQ(to->Cells(2, 1), "11");
    EXPECT_EQ(to->Cells(3, 1), "21");
    EXPECT_EQ(to->Cells(2, 2), "12");
    EXPECT_EQ(to->Cells(3, 2), "22");
    EXPECT_EQ(from->Cells(1, 1), "11") << "a copy leaves the source";
    EXPECT_EQ(stops, (std::vector<int>{DROPEFFECT_COPY}));
}

// The source empties its selected cells when the drag ends as a move. Aimed at row 3, the block
// just fits: its second line goes into row 4, the last of five.
TEST_F(GridToGridDrag, WithoutCtrlTheSourceRangeIsClearedAfterTheMove) {
    DragTo(1, 3, {});
    EXPECT_EQ(to->Cells(1, 3), "11");
    EXPECT_EQ(to->Cells(2, 4), "22");
    EXPECT_EQ(from->Cells(1, 1), "");
    EXPECT_EQ(from->Cells(2, 2), "");
    EXPECT_EQ(stops, (std::vector<int>{DROPEFFECT_MOVE}));
}

TEST_F(GridToGridDrag, ARevokedGridTakesNothing) {
    // Clearing the setting revokes the registration immediately, so the gesture that follows finds
    // no target under the pointer.
    to->DragDropSettings()->SetOleDropTarget(false);
    EXPECT_FALSE(to->DropTargetRegistered());
    DragTo(1, 3, {});
    EXPECT_EQ(to->Cells(1, 3), "");
    EXPECT_EQ(from->Cells(1, 1), "11") << "a drag that nothing took is a cancel";
    EXPECT_TRUE(stops.empty());
}

}  // namespace

namespace {

TEST_F(GridDragDropTest, RichTextWinsOverPlainTextOnlyWithTheSwitchOn) {
    const String rtf = "{\\rtf1 rich}";
    // One object offers both forms, so the switch alone decides which of them is dropped.
    auto data = TInterfaceRef<IDataObject>(new TSourceDataObject("plain", rtf, -1));
    Drop(data.get(), 1, 2);
    EXPECT_EQ(grid->Cells(1, 2), "plain");
    grid->DragDropSettings()->SetOleDropRTF(true);
    EXPECT_TRUE(RTFAware());
    // Goes to another cell, so the plain text of the first drop cannot be mistaken for this
    // result.
    Drop(data.get(), 2, 3);
    EXPECT_EQ(grid->Cells(2, 3), rtf) << "the whole rich text in one cell";
}

}  // namespace

namespace {

TEST_F(GridToGridDrag, AHeaderDraggedToTheOtherGridsHeaderReportsItsColumn) {
    from->DragDropSettings()->SetOleColumnDragDrop(true);
    from->SetEnhRowColMove(false);  // a press on a header then arms a drag
    int dropped = -1, onCol = -1;
    to->OnOleDropCol = [&](TObject*, int, int ACol, int DropCol) {
        dropped = DropCol;
        onCol = ACol;
    };
    // Small steps: the drag starts on the column pressed.
    app.DragBetween(from->Handle(), Centre(from->CellRect(2, 0)), to->Handle(), Centre(to->CellRect(3, 0)),
                    TDragGesture{{}, false, 80});
    app.RunUntilIdle();
    // The number reported is that of the column pressed in the source grid, while onCol belongs to
    // the grid that took the drop.
    EXPECT_EQ(dropped, 2);
    EXPECT_EQ(onCol, 3);
    EXPECT_EQ(stops.size(), 1u);
    EXPECT_FALSE(from->PopupButton()->Visible()) << "the caption button goes with the drag";
}

}  // namespace
