#pragma once
// The main window with its request engine ending in a recorder: every request the
// composer hands to the transport is framed as a serial frame and kept.
#include <vector>

#include "platform/ui/TimerComponent.h"
#include "tests/app/FrameBytes.h"
#include "tests/app/MainWindowFixture.h"

struct EngineWindow : MainWindow {
    std::vector<Bytes> frames;
    std::vector<Integer> modes;  // the connection mode each request was started in

    EngineWindow() {
        NoTransactionOpen();
        form->TransportStartHook = [this](Integer Mode) {
            modes.push_back(Mode);
            frames.push_back(form->FrameRequest(RTUFrame) ? SentFrame() : Bytes{});
        };
    }

    // One tick of the dispatch timer.
    void Tick() { form->Sender_TimerTimer(form->Sender_Timer); }

    // Queues one request for the captioned row and sends it; the frame it made.
    Bytes Send(const String& Caption, bool Read, int Nth = 0) {
        DropQueuedRequests();
        frames.clear();
        EXPECT_TRUE(form->QueueModbusRequest(SlotOf(Caption, Nth), Read, nullptr, 0, nullptr)) << Caption;
        Tick();
        return frames.empty() ? Bytes{} : frames.back();
    }

    String StatusCell(const String& Caption) { return grid->Cells(6, RowOf(Caption)); }
    // The status column of every row, to see that nothing wrote it.
    std::vector<String> StatusColumn() {
        std::vector<String> out;
        for (int r = 0; r < grid->RowCount(); ++r) out.push_back(grid->Cells(6, r));
        return out;
    }
    Integer GroupIndexOf(Integer Slot) const { return form->GroupOfOpenFlag(form->ParameterSlots[Slot].GroupOpen()); }
};
