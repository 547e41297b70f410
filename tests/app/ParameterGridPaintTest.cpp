// What the parameter grid looks like on screen: group headers in bold, grey for a
// group of another model, check boxes on the polled rows, Read and Write buttons before
// the cell text.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"

#include "platform/rtl/MainThread.h"
#include "platform/ui/Application.h"
#include "platform/win/Painting.h"
#include "tests/app/NetworkTests.h"
#include "tests/support/PaintedGlyphs.h"
#include "tests/support/Snapshots.h"

namespace {

std::uint32_t ColourPixel(TColor C) { return ColorRefToPixel(ColorToRGB(C)) & 0xFFFFFF; }

std::uint32_t PixelAt(MainWindow& W, int X, int Y) { return W.app.Pixel(W.grid->Handle(), X, Y) & 0xFFFFFF; }

// The pixels of a cell as the grid shows them now, row after row.
std::vector<std::uint32_t> CellPixels(MainWindow& W, int Col, int Row) {
    const TRect R = W.grid->CellRect(Col, Row);
    std::vector<std::uint32_t> out;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) out.push_back(PixelAt(W, x, y));
    return out;
}

// The pixels of a cell as drawn so far: what waits to be painted is left waiting.
std::vector<std::uint32_t> DrawnCellPixels(MainWindow& W, int Col, int Row) {
    TPaintTarget t;
    EXPECT_TRUE(GetPaintTarget(W.grid->Handle(), &t));
    const TRect R = W.grid->CellRect(Col, Row);
    std::vector<std::uint32_t> out;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) out.push_back(t.Surface->At(t.Origin.X + x, t.Origin.Y + y) & 0xFFFFFF);
    return out;
}

// The window shown, its requests recorded, each sent up to three times, polling on: neither
// a sending nor a reply asks for a whole repaint.
void ShowPolling(MainWindow& W) {
    W.RecordRequests();
    W.form->Retries = 3;
    W.form->PollingActive = true;
    W.form->SetBounds(0, 0, 1200, 700);
    W.form->Show();
    W.app.RunUntilIdle();
}

// Marks the middle of a cell on the window's pixels with a colour no paint uses, so
// that a paint reaching it shows.
constexpr std::uint32_t Sentinel = 0x00FF00FEu;
TPoint MarkCell(MainWindow& W, int Col, int Row) {
    TPaintTarget t;
    EXPECT_TRUE(GetPaintTarget(W.grid->Handle(), &t));
    const TPoint p = Centre(W.grid->CellRect(Col, Row));
    t.Surface->At(t.Origin.X + p.X, t.Origin.Y + p.Y) = 0xFF000000u | Sentinel;
    return p;
}

// How many pixels of the cell's inner area have the colour.
int HeaderPixelsIn(MainWindow& W, int Col, int Row, TColor Colour) {
    const TRect R = W.grid->CellRect(Col, Row);
    const std::uint32_t want = ColourPixel(Colour);
    int n = 0;
    for (int y = R.Top + 2; y < R.Bottom - 2; ++y)
        for (int x = R.Left + 2; x < R.Right - 2; ++x) n += PixelAt(W, x, y) == want;
    return n;
}

// How many pixels the text inks drawn in the grid's font, bold or not.
int InkOfText(MainWindow& W, const String& Text, bool Bold) {
    TBitmap B;
    B.SetSize(600, 30);
    TCanvas* C = B.Canvas();
    C->Brush()->SetColor(clWhite);
    C->FillRect(TRect{0, 0, 600, 30});
    C->Font()->Assign(W.grid->Font());
    C->Font()->SetColor(clBlack);
    if (Bold) C->Font()->SetStyle(C->Font()->Style() + TFontStyles{fsBold});
    C->TextOut(2, 2, Text);
    int n = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 600; ++x) n += C->Pixels(x, y) == clBlack;
    return n;
}

}  // namespace

TEST(ParameterGridPaint, HeadersAreBoldAndAHiddenGroupsHeaderIsGrey) {
    MainWindow w;
    TTestMain_Form* f = w.form;
    f->SetBounds(0, 0, 1200, 420);
    f->SetParameterGroupVisible(f->CatalogueGroups[GroupNetworkAndMail], false);
    f->Show();
    w.app.RunUntilIdle();

    const Integer info = w.Group(GroupDeviceInfo).NodeRow;
    const Integer serial = w.Group(GroupSerialNetwork).NodeRow;
    const Integer mail = w.Group(GroupNetworkAndMail).NodeRow;
    struct Case { Integer Row; int Col; bool Bold; TColor Text; };
    const Case cases[] = {
        {info, 1, true, clWindowText}, {serial, 1, true, clWindowText}, {mail, 1, true, clGrayText},
        {w.RowOf("Сетевой адрес"), 1, false, clNone}, {info, 2, false, clNone},
    };
    for (const Case& c : cases) {
        TBrush brush;
        TFont font;
        font.SetColor(clRed);
        w.grid->GetCellColor(c.Col, c.Row, TGridDrawState{}, &brush, &font);
        EXPECT_EQ(font.Style().contains(fsBold), c.Bold) << "row " << c.Row << " column " << c.Col;
        EXPECT_EQ(font.Color(), Cardinal(c.Bold ? c.Text : clRed)) << "row " << c.Row << " column " << c.Col;
    }

    // The header texts as drawn: in their colours, and as heavy as the caption drawn
    // bold (a regular caption inks far less).
    const struct { Integer Row; TColor Ink, Other; } headers[] = {
        {info, clWindowText, clGrayText}, {serial, clWindowText, clGrayText}, {mail, clGrayText, clWindowText}};
    for (const auto& h : headers) {
        SCOPED_TRACE(h.Row);
        const String caption = w.grid->Cells(1, h.Row);
        const int painted = HeaderPixelsIn(w, 1, h.Row, h.Ink);
        EXPECT_EQ(HeaderPixelsIn(w, 1, h.Row, h.Other), 0);
        EXPECT_EQ(painted, InkOfText(w, caption, true)) << caption;
        EXPECT_GT(painted, InkOfText(w, caption, false) * 3 / 2) << caption;
    }
    // A parameter's caption stays regular.
    const Integer address = w.RowOf("Сетевой адрес");
    EXPECT_EQ(HeaderPixelsIn(w, 1, address, clWindowText), InkOfText(w, w.grid->Cells(1, address), false));

    // The Read and Write buttons stand at the left of their cells, before the (empty)
    // text: the face colour from the cell's left edge on, the caption's ink inside.
    const Integer speed = w.RowOf("Скорость");
    for (int col : {4, 5}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(w.grid->GetCellGraphic(col, speed)->CellHAlign(), haBeforeText);
        const TRect R = w.grid->CellRect(col, speed);
        const int mid = (R.Top + R.Bottom) / 2;
        EXPECT_EQ(PixelAt(w, R.Left + 3, mid), ColourPixel(clBtnFace));
        int inkLeft = R.Right, inkRight = R.Left;
        for (int x = R.Left; x < R.Right; ++x)
            for (int y = R.Top + 3; y < R.Bottom - 3; ++y)
                if (PixelAt(w, x, y) == ColourPixel(clBtnText)) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        EXPECT_GT(inkLeft, R.Left + 3);
        EXPECT_LT(inkRight, R.Left + 1 + 80);
    }

    EXPECT_TRUE(w.app.SaveToPNG(f, SnapshotPath("parameter-grid.png")));
}

TEST(ParameterGridPaint, PolledRowsShowTheirCheckBoxesBeforeTheCaption) {
    MainWindow w;
    TTestMain_Form* f = w.form;
    f->SetBounds(0, 0, 1200, 700);
    f->Show();
    w.app.RunUntilIdle();
    w.grid->SetTopRow(w.Group(GroupReadings).NodeRow);
    w.app.RunUntilIdle();

    const int bottom = w.grid->TopRow() + w.grid->VisibleRowCount();
    int seen = 0;
    for (Integer p = 0; p < f->PollListCount; ++p) {
        const Integer row = f->PollList[p].Row;
        if (row < w.grid->TopRow() || row >= bottom) continue;
        SCOPED_TRACE(w.grid->Cells(1, row));
        ++seen;
        const TRect R = w.grid->CellRect(1, row);
        TPoint box = FindPaintedGlyph(w.app, w.grid->Handle(), "RUZCHK06", R);
        if (box.X < 0) box = FindPaintedGlyph(w.app, w.grid->Handle(), "RUZCHK08", R);
        ASSERT_GE(box.X, 0);
        EXPECT_LE(box.X, R.Left + 3);
        // The caption's ink starts right of the box.
        int inkLeft = R.Right;
        for (int x = R.Left; x < R.Right - 1; ++x)
            for (int y = R.Top + 1; y < R.Bottom - 1; ++y)
                if (PixelAt(w, x, y) == ColourPixel(clWindowText) && (x < box.X || x >= box.X + 16))
                    inkLeft = std::min(inkLeft, x);
        EXPECT_GE(inkLeft, box.X + w.grid->ControlLook()->CheckSize());
    }
    EXPECT_GE(seen, 5);

    EXPECT_TRUE(w.app.SaveToPNG(f, SnapshotPath("parameter-grid-readings.png")));
}

// A request's status is painted by the loop's pass while its reply is awaited, not before
// the request goes out: a reply awaited past a pass of the loop finds the status on
// screen, and it and the reply paint only their row's cells.
TEST(ParameterGridPaint, ARequestsStatusShowsWhileItsReplyIsAwaitedPastAPassAndItsReplyPaintsOnlyItsCells) {
    MainWindow w;
    ShowPolling(w);
    const Integer row = w.RowOf("Сетевой адрес");
    ASSERT_GE(row, w.grid->TopRow());
    ASSERT_LT(row, w.grid->TopRow() + w.grid->VisibleRowCount());
    const int status = 6, value = 3;
    const std::vector<std::uint32_t> statusBefore = CellPixels(w, status, row);

    // Cells away from the request's row, marked where no paint of that row reaches.
    std::vector<TPoint> marks;
    for (Integer r : {w.grid->TopRow(), row - 3, row + 3, w.grid->TopRow() + w.grid->VisibleRowCount() - 1}) {
        if (r < w.grid->TopRow() || std::abs(r - row) < 2) continue;
        for (int c : {1, value, status}) marks.push_back(MarkCell(w, c, r));
    }
    ASSERT_GE(marks.size(), 6u);
    auto untouched = [&] {
        int n = 0;
        for (TPoint p : marks) n += PixelAt(w, p.X, p.Y) == Sentinel;
        return n;
    };
    ASSERT_EQ(untouched(), static_cast<int>(marks.size()));

    // Which cells were drawn, and what the grid held when the request went out.
    std::set<std::pair<int, int>> drawn;
    w.grid->OnGetCellColor = [&, chained = w.grid->OnGetCellColor](TObject* S, int ARow, int ACol, TGridDrawState St,
                                                                    TBrush* B, TFont* F) {
        drawn.insert({ARow, ACol});
        if (chained) chained(S, ARow, ACol, St, B, F);
    };
    std::vector<std::uint32_t> statusAtSending;
    std::set<std::pair<int, int>> drawnAtSending;
    w.form->TransportStartHook = [&, chained = w.form->TransportStartHook](Integer Mode) {
        chained(Mode);
        statusAtSending = DrawnCellPixels(w, status, row);
        drawnAtSending = drawn;
    };
    w.Send("Сетевой адрес", true);
    ASSERT_EQ(w.frames.size(), 1u);
    EXPECT_EQ(w.StatusCell("Сетевой адрес"), "Чтение... [1/3]");
    EXPECT_EQ(statusAtSending, statusBefore) << "the status was painted before the request went out";
    EXPECT_TRUE(drawnAtSending.empty());

    // The reply is awaited past a pass of the loop: the status is on screen.
    Application->ProcessMessages();
    const std::vector<std::uint32_t> statusInFlight = DrawnCellPixels(w, status, row);
    EXPECT_NE(statusInFlight, statusBefore);
    EXPECT_EQ(untouched(), static_cast<int>(marks.size())) << "the rest of the grid was painted again";
    EXPECT_FALSE(drawn.empty());
    for (auto [r, c] : drawn) {
        EXPECT_LE(std::abs(r - row), 1) << "row " << r << " column " << c << " was drawn";
        EXPECT_LE(std::abs(c - status), 1) << "row " << r << " column " << c << " was drawn";
    }

    // The reply's cells are painted with the next paint, and nothing far from them.
    const std::vector<std::uint32_t> valueBefore = CellPixels(w, value, row);
    drawn.clear();
    w.Reply(Hex("00 11"));
    w.app.RunUntilIdle();
    EXPECT_EQ(w.ValueCell("Сетевой адрес"), "17");
    EXPECT_NE(CellPixels(w, value, row), valueBefore);
    EXPECT_EQ(untouched(), static_cast<int>(marks.size())) << "the rest of the grid was painted again";
    for (auto [r, c] : drawn) EXPECT_LE(std::abs(r - row), 1) << "row " << r << " column " << c << " was drawn";

    // Each cell shows what a paint of the whole grid shows.
    const std::vector<std::uint32_t> statusNow = CellPixels(w, status, row), valueNow = CellPixels(w, value, row);
    w.grid->Repaint();
    w.app.RunUntilIdle();
    EXPECT_EQ(untouched(), 0);
    EXPECT_EQ(CellPixels(w, status, row), statusNow);
    EXPECT_EQ(CellPixels(w, value, row), valueNow);
    w.grid->SetCells(status, row, "Чтение... [1/3]");
    w.grid->Repaint();
    w.app.RunUntilIdle();
    EXPECT_EQ(CellPixels(w, status, row), statusInFlight);
}

// A reply that comes before the loop's next pass (a prompt instrument) leaves the
// request's status unpainted: its row's status cell is drawn once, with the reply's text.
TEST(ParameterGridPaint, APromptReplyPaintsTheStatusCellOnceWithItsOwnText) {
    MainWindow w;
    ShowPolling(w);
    const int status = 6;
    std::vector<String> statusDrawn;  // the status cell's text at each drawing of it
    w.grid->OnGetCellColor = [&, chained = w.grid->OnGetCellColor](TObject* S, int ARow, int ACol, TGridDrawState St,
                                                                    TBrush* B, TFont* F) {
        if (ACol == status && ARow == w.RowOf("Четность")) statusDrawn.push_back(w.grid->Cells(ACol, ARow));
        if (chained) chained(S, ARow, ACol, St, B, F);
    };
    for (const char* data : {"00 01", "00 00", "00 00"}) {
        SCOPED_TRACE(data);
        statusDrawn.clear();
        w.Send("Четность", true);
        w.Reply(Hex(data));
        w.app.RunUntilIdle();
        EXPECT_EQ(statusDrawn, std::vector<String>{w.StatusCell("Четность")});
        EXPECT_EQ(w.StatusCell("Четность").substr(0, 2), "OK");
    }
}

// A slow instrument over Modbus TCP: the passes of the loop that the wait for its reply
// runs paint the request's status, as a paint of the whole grid shows it; the reply then
// takes the cell.
TEST(ParameterGridPaint, ASlowInstrumentsRequestShowsItsStatusWhileTheReplyIsAwaited) {
    SimulatedInstrument sim({"--tcp", "127.0.0.1:0", "--still", "--fault", "late=600"});
    MainWindow w;
    w.NoTransactionOpen();
    w.OnTCP(sim.TcpPort());
    TMain_Form* f = w.form;
    f->Retries = 3;
    f->SetBounds(0, 0, 1200, 700);
    f->Show();
    w.Settle();
    const Integer row = w.RowOf("Сетевой адрес");
    ASSERT_GE(row, w.grid->TopRow());
    ASSERT_LT(row, w.grid->TopRow() + w.grid->VisibleRowCount());
    const int status = 6;
    const std::vector<std::uint32_t> before = CellPixels(w, status, row);

    // The status cell as each pass of the loop leaves it while the request's connection
    // stands.
    std::vector<std::vector<std::uint32_t>> inFlight;
    SetMessagePumpHook([&] {
        Application->ProcessMessages();
        if (f->Modbus_NetTCPClient->Connected()) inFlight.push_back(DrawnCellPixels(w, status, row));
    });
    w.Read("Сетевой адрес");
    SetMessagePumpHook([] { Application->ProcessMessages(); });
    ASSERT_EQ(w.replies.size(), 1u);
    EXPECT_EQ(w.StatusCell("Сетевой адрес"), "OK [ Val = 0x00F7 ]");
    ASSERT_FALSE(inFlight.empty()) << "no pass of the loop while the reply was awaited";
    w.grid->SetCells(status, row, "Чтение... [1/3]");
    w.grid->Repaint();
    w.app.RunUntilIdle();
    const std::vector<std::uint32_t> shown = CellPixels(w, status, row);
    EXPECT_NE(shown, before);
    for (const auto& pixels : inFlight) EXPECT_EQ(pixels, shown);
}

// A polled value that holds steady is not painted again with each reply; one that
// changes is, and the status cell with every reply. A float row keeps its reading with
// ten decimals and shows the few of its display format: a reading that moves within
// them is kept, not painted again.
TEST(ParameterGridPaint, AReplyPaintsTheValueCellOnlyWhenWhatItShowsChanges) {
    MainWindow w;
    w.RecordRequests();
    TTestMain_Form* f = w.form;
    f->PollingActive = true;
    f->SetBounds(0, 0, 1200, 700);
    f->Show();
    w.app.RunUntilIdle();
    std::set<std::pair<int, int>> drawn;
    w.grid->OnGetCellColor = [&, chained = w.grid->OnGetCellColor](TObject* S, int ARow, int ACol, TGridDrawState St,
                                                                    TBrush* B, TFont* F) {
        drawn.insert({ARow, ACol});
        if (chained) chained(S, ARow, ACol, St, B, F);
    };
    const int status = 6, value = 3;
    const struct {
        const char* caption;
        const char* data;
        const char* text;
        bool valueDrawn;
    } replies[] = {
        {"Сетевой адрес", "00 11", "17", true},  {"Сетевой адрес", "00 11", "17", false},
        {"Сетевой адрес", "00 12", "18", true},  {"Четность", "00 01", "Чет", true},
        {"Четность", "00 01", "Чет", false},     {"Четность", "00 00", "Нет", true},
        {"Температура прибора", "41 E4 00 00", "28,5000000000", true},
        {"Температура прибора", "41 E4 00 01", "28,5000019073", false},
        {"Температура прибора", "41 E4 CC CD", "28,6000003815", true},
        {"Температура прибора", "41 E4 CC CE", "28,6000022888", false},
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(std::string(r.caption) + " " + r.data);
        const int row = w.RowOf(r.caption);
        if (row < w.grid->TopRow() || row >= w.grid->TopRow() + w.grid->VisibleRowCount()) w.grid->SetTopRow(row);
        ASSERT_GE(row, w.grid->TopRow());
        ASSERT_LT(row, w.grid->TopRow() + w.grid->VisibleRowCount());
        w.Send(r.caption, true);
        w.app.RunUntilIdle();
        drawn.clear();
        w.Reply(Hex(r.data));
        w.app.RunUntilIdle();
        EXPECT_EQ(w.ValueCell(r.caption), r.text);
        EXPECT_EQ(drawn.count({row, value}) > 0, r.valueDrawn);
        EXPECT_EQ(drawn.count({row, status}), 1u);
    }
}

// A text register is data: markup in it (a picture tag naming a local file here) shows
// as its characters in the value cell and in the status text, and the file it names
// is never opened.
TEST(ParameterGridPaint, TextAnInstrumentSendsShowsAsItsCharacters) {
    MainWindow w;
    w.RecordRequests();
    TTestMain_Form* f = w.form;
    f->SetBounds(0, 0, 1200, 700);
    f->Show();
    w.app.RunUntilIdle();

    // A red picture in a folder of the test's own, named relative to it: the register
    // holds 30 characters.
    std::string folder = (std::filesystem::temp_directory_path() / "instrument-text-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string picture = folder + "/p.bmp";
    {
        TBitmap red;
        red.SetSize(16, 16);
        red.Canvas()->Brush()->SetColor(clRed);
        red.Canvas()->FillRect(TRect{0, 0, 16, 16});
        red.SaveToFile(picture);
    }
    const int opens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(inotify_add_watch(opens, picture.c_str(), IN_OPEN), 0);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    const String caption = "E-mail - клиент: адрес отправителя";
    const String text = "<IMG SRC=\"file://p.bmp\">";
    // Two characters a register, the second first.
    Bytes data(30, 0);
    for (std::size_t i = 0; i < text.size(); ++i) data[i ^ 1] = static_cast<Byte>(text[i]);
    w.Send(caption, true);
    w.Reply(data);
    const Integer row = w.RowOf(caption);
    w.grid->ScrollInView(3, row);
    w.grid->Repaint();
    w.app.RunUntilIdle();
    std::filesystem::current_path(before);
    EXPECT_TRUE(w.app.SaveToPNG(f, SnapshotPath("parameter-grid-instrument-text.png")));

    EXPECT_EQ(w.ValueCell(caption), text);
    EXPECT_EQ(w.StatusCell(caption), "OK [ " + text + " ]");
    // The value cell inks the characters, as a caption in the grid's font does; the
    // picture shows nowhere (where the text starts: a comment's mark is red too, in the
    // cell's far corner).
    EXPECT_EQ(HeaderPixelsIn(w, 3, row, clWindowText), InkOfText(w, text, false));
    EXPECT_GT(HeaderPixelsIn(w, 6, row, clWindowText), InkOfText(w, text, false));
    for (int col : {3, 6}) {
        const TRect cell = w.grid->CellRect(col, row);
        int red = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Left + cell.Width() / 2; ++x) red += PixelAt(w, x, y) == ColourPixel(clRed);
        EXPECT_EQ(red, 0) << col;
    }
    inotify_event event{};
    errno = 0;
    EXPECT_EQ(read(opens, &event, sizeof event), -1) << "the picture was opened";
    EXPECT_EQ(errno, EAGAIN);
    close(opens);
    std::filesystem::remove_all(folder);
}
