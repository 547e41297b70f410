// How long whole windows take to repaint: the program's main views are a parameter
// grid polled every few hundred milliseconds and forms of standard controls. Each
// repaint is measured beside a memset of the window's surface, the least any repaint
// of that surface could cost.
#include <cstring>

#include "bench/Floors.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/DateTimePickers.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/MaskEdit.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"
#include "platform/ui/controls/ProgressBars.h"
#include "platform/ui/controls/SpeedButtons.h"
#include "platform/ui/controls/StatusBars.h"
#include "platform/ui/grids/Grids.h"
#include "platform/win/Painting.h"

namespace {

// An application of its own for each benchmark; its forms go with it.
struct TBenchApp {
    TApplication App{nullptr};
    TBenchApp() { SetApplicationInstance(&App); }
    // The instance pointer is cleared while App still lives, because a member is destroyed after
    // this body has run.
    ~TBenchApp() { SetApplicationInstance(nullptr); }
};

// Null rectangle and region mean the whole window. RDW_ALLCHILDREN takes in the controls, and
// RDW_UPDATENOW paints before the call returns, so a timed call holds the whole cost; without it
// the areas would just be marked for a later paint.
void RepaintAll(TForm* Form) {
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The surface is made outside the loop, so the writing alone is timed: 1280 x 800 x 4 = 4,096,000
// bytes for the grid, 612 x 533 x 4 = 1,304,784 for the form.
void MemsetSurface(benchmark::State& state, int Width, int Height) {
    TPixelSurface s(Width, Height);
    for (auto _ : state) {
        std::memset(s.Pixels.data(), 0xFF, s.Pixels.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}

// ---- the parameter grid: 20 columns of 206 rows in a 1280 x 800 window, the part in view ----

constexpr int kGridWidth = 1280, kGridHeight = 800;

void BM_GridRepaint(benchmark::State& state) {
    TBenchApp app;
    auto* form = app.App.CreateForm<TForm>();
    form->SetClientWidth(kGridWidth);
    form->SetClientHeight(kGridHeight);
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    // The grid fills the client area, so repainting it alone covers the same 1280 x 800 pixels as
    // its floor.
    grid->SetAlign(alClient);
    grid->SetColCount(20);
    grid->SetRowCount(206);
    for (int c = 1; c < 20; ++c) grid->SetCells(c, 0, Format("Канал %d", c));
    // Row 0 and column 0 hold headings; the 205 x 19 = 3,895 values run from 1.26 at r = 1, c = 1
    // to 256.44 at r = 205, c = 19.
    for (int r = 1; r < 206; ++r) {
        grid->SetCells(0, r, Format("Параметр %d", r));
        for (int c = 1; c < 20; ++c) grid->SetCells(c, r, Format("%.2f", r * 1.25 + c * 0.01));
    }
    form->Show();
    // A full painting before the loop keeps the cost of the first one out of the measurement.
    RepaintAll(form);
    for (auto _ : state) {
        // Invalidate just marks the grid and Update paints it at once. Without Update the passes
        // would repeat the marking and no drawing would be timed.
        grid->Invalidate();
        grid->Update();
    }
}
BENCHMARK(BM_GridRepaint);

void BM_GridSurfaceMemset(benchmark::State& state) { MemsetSurface(state, kGridWidth, kGridHeight); }
BENCHMARK(BM_GridSurfaceMemset);
BENCHMARK_FLOOR("BM_GridRepaint", "BM_GridSurfaceMemset", 10);

// ---- a settings form: 32 standard controls (the page control's sheets aside) in a
// 612 x 533 client area ----

constexpr int kFormWidth = 612, kFormHeight = 533;

// Parent is the window the control sits in, from which X and Y count; Owner is the form that frees
// it, even when the parent is a group box. An empty caption leaves the one the control was made
// with. The SetCaption call is compiled for each T, so T must have it even where no caption is
// passed.
template <class T>
T* Put(TWinControl* Parent, TForm* Owner, int X, int Y, int W, int H, const String& Caption = "") {
    auto* c = new T(Owner);
    c->SetParent(Parent);
    c->SetBounds(X, Y, W, H);
    if (!Caption.empty()) c->SetCaption(Caption);
    return c;
}

void BuildSettingsForm(TForm* f) {
    f->SetClientWidth(kFormWidth);
    f->SetClientHeight(kFormHeight);
    const char* labels[] = {"Прибор:", "Адрес:", "Порт:", "Период, мс:"};
    // Rows are 30 pixels apart, and each label starts 4 pixels below the top of its edit: 14
    // against 10 in the first row, 104 against 100 in the last.
    for (int i = 0; i < 4; ++i) {
        Put<TLabel>(f, f, 10, 14 + 30 * i, 80, 13, labels[i]);
        Put<TEdit>(f, f, 100, 10 + 30 * i, 150, 21)->SetText(Format("Значение %d", i + 1));
    }
    auto* ip = Put<TMaskEdit>(f, f, 270, 10, 130, 21);
    ip->SetEditMask("!999.999.999.999;1;0");
    ip->SetText("127.0.0.254");
    auto* speed = Put<TComboBox>(f, f, 270, 40, 130, 21);
    speed->SetStyle(csDropDownList);
    speed->Items()->SetText("9600\r\n19200\r\n38400\r\n115200\r\n");
    // Index 1 is the second line, 19200, the speed the status bar shows; the items are filled in
    // first so that the index has something to name.
    speed->SetItemIndex(1);
    auto* parity = Put<TComboBox>(f, f, 270, 70, 130, 21);
    parity->Items()->SetText("Нет\r\nЧет\r\nНечет\r\n");
    parity->SetText("Нет");
    Put<TDateTimePicker>(f, f, 270, 100, 130, 21);
    Put<TCheckBox>(f, f, 420, 10, 180, 17, "Запись протокола")->SetChecked(true);
    Put<TCheckBox>(f, f, 420, 32, 180, 17, "Опрос по таймеру");
    Put<TRadioButton>(f, f, 420, 54, 180, 17, "Modbus RTU")->SetChecked(true);
    Put<TRadioButton>(f, f, 420, 76, 180, 17, "Modbus TCP");
    auto* mode = Put<TRadioGroup>(f, f, 420, 100, 180, 90, "Режим");
    for (const char* s : {"КВР-01", "ЗУВ-03", "Ярен-М"}) mode->Items()->Add(s);
    mode->SetItemIndex(0);
    auto* ports = Put<TListBox>(f, f, 10, 140, 120, 110);
    for (int i = 1; i <= 8; ++i) ports->Items()->Add(Format("COM%d", i));
    ports->SetItemIndex(2);
    auto* log = Put<TMemo>(f, f, 140, 140, 260, 110);
    log->SetScrollBars(ssVertical);
    for (int i = 1; i <= 12; ++i) log->Lines()->Add(Format("%.2d:00 Опрос прибора %d: ответ получен", i, i));
    auto* box = Put<TGroupBox>(f, f, 10, 260, 390, 80, "Сеть");
    // The parent is now the group box, so these positions count from it, while the form remains
    // the owner.
    Put<TLabel>(box, f, 10, 22, 60, 13, "Таймаут:");
    Put<TEdit>(box, f, 80, 18, 80, 21)->SetText("1000");
    Put<TProgressBar>(f, f, 10, 350, 390, 18)->SetPosition(60);
    Put<TTrackBar>(f, f, 420, 200, 180, 40)->SetPosition(3);
    Put<TScrollBar>(f, f, 420, 250, 180, 17)->SetParams(30, 0, 100);
    auto* panel = Put<TPanel>(f, f, 420, 280, 180, 60, "Состояние: норма");
    panel->SetBevelInner(bvLowered);
    auto* pages = Put<TPageControl>(f, f, 10, 380, 390, 110);
    for (const char* c : {"График", "Таблица", "Журнал"}) {
        // Sheets do not go through Put: each joins the page control by SetPageControl and is given
        // no bounds here.
        auto* sheet = new TTabSheet(f);
        sheet->SetCaption(c);
        sheet->SetPageControl(pages);
    }
    Put<TSpeedButton>(f, f, 420, 350, 25, 25, "Ж");
    Put<TBitBtn>(f, f, 420, 380, 90, 25)->SetKind(bkOK);
    Put<TButton>(f, f, 420, 415, 90, 25, "Применить");
    Put<TButton>(f, f, 515, 415, 90, 25, "Отмена");
    auto* status = Put<TStatusBar>(f, f, 0, 0, 100, 19);
    status->AddPanel()->SetText("Готово");
    status->AddPanel()->SetText("COM3 19200");
}

void BM_FormRepaint(benchmark::State& state) {
    TBenchApp app;
    auto* form = app.App.CreateForm<TForm>();
    BuildSettingsForm(form);
    form->Show();
    RepaintAll(form);
    // Each pass repaints the form and all its children, where the grid's benchmark repaints a
    // single control.
    for (auto _ : state) RepaintAll(form);
}
BENCHMARK(BM_FormRepaint);

void BM_FormSurfaceMemset(benchmark::State& state) { MemsetSurface(state, kFormWidth, kFormHeight); }
BENCHMARK(BM_FormSurfaceMemset);
BENCHMARK_FLOOR("BM_FormRepaint", "BM_FormSurfaceMemset", 15);

}  // namespace
