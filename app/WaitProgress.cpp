#include "app/WaitProgress.h"

#include <algorithm>
#include <utility>

#include "app/SharedTexts.h"
#include "app/WaitMsg.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/WorkBeside.h"
#include "platform/ui/Application.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/Labels.h"

namespace {

constexpr DWORD PaintInterval = 200;   // ms between repaints of the job's windows at least,
constexpr DWORD PaintShare = 9;        // and at least nine times what the last repaint took,
constexpr DWORD LongestPaintGap = 500; // but at most this, whatever the count does
constexpr Int64 CountSteps = 100;     // counts the box shows over a whole job at most
// Bytes under which a count of them goes in kilobytes.
constexpr Int64 KilobyteCounts = Int64(10) << 20;
const char* const WrittenText = "Записано в файл";
const char* const FlushedText = "Записано на диск";

TWaitProgressHook& ProgressHook() {
    static TWaitProgressHook hook;
    return hook;
}

// Whether the tick count Tick has come (tick counts wrap).
bool TickCame(DWORD Tick) { return static_cast<Integer>(GetTickCount() - Tick) >= 0; }

}  // namespace

String WaitProgressText(const String& What, Int64 Done, Int64 Total) {
    if (What.empty() || (Total > 0 && Done <= 0)) return PleaseWaitText;
    const String count = String(PleaseWaitText) + "\r\n" + What + ": " + IntToStr(Done);
    return Total > 0 ? count + " из " + IntToStr(Total) : count;
}

TWaitProgressHook SetWaitProgressHook(TWaitProgressHook Hook) { return std::exchange(ProgressHook(), std::move(Hook)); }

TByteUnit ByteCountUnit(Int64 Whole) {
    constexpr Int64 kilobyte = 1 << 10, megabyte = 1 << 20;
    return Whole < KilobyteCounts ? TByteUnit{kilobyte, "КБ"} : TByteUnit{megabyte, "МБ"};
}

TWaitProgress::TWaitProgress(const String& What, Int64 Total, TLongWorkShown Shown)
    : FWhat(What), FTotal(Total), FOwnerShows(std::move(Shown)) {
    if (WaitMsg_Form != nullptr && !WaitMsg_Form->Visible()) {
        WaitMsg_Form->Msg_Label->SetCaption(WaitProgressText(FWhat, 0, FTotal));
        WaitMsg_Form->Msg_Label->SetWidth(WaitMsg_Form->ClientWidth());
        WaitMsg_Form->Ok_Button->SetVisible(false);
        WaitMsg_Form->Show();
        FShowedBox = true;
    }
    ShowCount(0);
    PaintWindows();
    FJob.emplace([this](TLongWork Work, Int64 Done, Int64 Total) { LongWork(Work, Done, Total); });
}

TWaitProgress::~TWaitProgress() {
    FJob.reset();
    if (FShowedBox && WaitMsg_Form != nullptr) WaitMsg_Form->Hide();
    // What the box covered is painted again at once.
    Application->ProcessPaintMessages();
}

void TWaitProgress::Restart(const String& What, Int64 Total) {
    FWhat = What;
    FTotal = Total;
    ShowCount(0);
}

void TWaitProgress::Step(Int64 Done) {
    if (Done != FShown && (TickCame(FNextPaint) || Done >= FNextCount || Done >= FTotal)) ShowCount(Done);
    if (TickCame(FNextPaint)) PaintWindows();
}

void TWaitProgress::LongWork(TLongWork Work, Int64 Done, Int64 Total) {
    if (FOwnerShows && FOwnerShows(Work, Done, Total)) return;
    if (Work == TLongWork::FileWritten || Work == TLongWork::FileFlushed) {
        // A part of a unit counts as one in the whole, so that the count reaches the whole
        // only once the last byte is written, or on the disk.
        const TByteUnit unit = ByteCountUnit(Total);
        const String what = String(Work == TLongWork::FileWritten ? WrittenText : FlushedText) + ", " + unit.Name;
        const Int64 whole = (Total + unit.Bytes - 1) / unit.Bytes;
        if (FWhat != what || FTotal != whole) Restart(what, whole);
        Step(Done < Total ? Done / unit.Bytes : whole);
        return;
    }
    Step(FShown);
}

void TWaitProgress::ShowCount(Int64 Done) {
    FShown = Done;
    FNextCount = Done + std::max<Int64>(1, FTotal / CountSteps);
    if (WaitMsg_Form == nullptr) return;
    WaitMsg_Form->Msg_Label->SetCaption(WaitProgressText(FWhat, Done, FTotal));
    if (ProgressHook()) ProgressHook()(Done, FTotal);
    // The box is small and painted at every count; the windows below, which may take a
    // while to paint (charts of a whole day), only at intervals.
    Application->ProcessPaintMessages(WaitMsg_Form->Handle());
}

void TWaitProgress::PaintWindows() {
    const DWORD start = GetTickCount();
    Application->ProcessPaintMessages();
    const DWORD took = GetTickCount() - start;
    FNextPaint = start + std::clamp(PaintShare * took, PaintInterval, LongestPaintGap);
}
