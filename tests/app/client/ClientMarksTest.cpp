// The choice of value marks on an archive whose values all differ, as an instrument's
// floats do: behind the wait box, which counts the marks measured and then the charts
// drawn, with the window under it painted as the work goes on, and the marks thinned to
// what fits when the box goes.
#include <gtest/gtest.h>

// The fixture brings the chart headers, which go before the control library's.
#include "tests/app/client/ClientDisplayFixture.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/SharedTexts.h"
#include "app/WaitMsg.h"
#include "app/WaitProgress.h"
#include "controls/ZEVRadioGroup.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/controls/Labels.h"
#include "platform/win/Painting.h"

namespace {

// Three devices, 2,000 records a minute apart; each reading carries the sensor's noise,
// so that no two readings of a series are alike, and one device's temperature lies below
// zero.
struct ClientDifferingDay : ClientDisplay {
    static constexpr Integer Records = 2000, Devices = 3;

    ClientDifferingDay() {
        Apply({{2, ClientBlue}, {3, ClientRed}, {4, 0x00008000}});
        std::vector<std::pair<TDateTime, std::vector<TClientSample>>> records;
        std::uint64_t x = 0x9E3779B97F4A7C15ull;
        auto noise = [&x] {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            return double(x >> 11) / double(1ull << 53) - 0.5;
        };
        for (Integer r = 0; r < Records; ++r) {
            std::vector<TClientSample> samples;
            for (Integer d = 0; d < Devices; ++d) {
                const double wave = std::sin(r * 0.003 + d);
                samples.push_back({static_cast<Single>(50 + 20 * wave + noise()),
                                   static_cast<Single>((d == 2 ? -15 : 22) + 4 * wave + noise()), 0});
            }
            records.push_back({ClientDay + r * ClientMinute, samples});
        }
        client->SetBounds(0, 0, 1280, 900);
        client->Show();
        Open(records);
        app.App().ProcessMessages();
    }
};

// What the wait box showed at each count, and whether the client window had been
// painted since the count before: each count of a stage marks the whole window for
// painting and lets a second pass, so that the box paints the windows as it goes on.
struct TShownCount {
    String Text;
    bool BoxVisible, PaintedSince;
};

struct WaitBoxCounts {
    explicit WaitBoxCounts(ClientDifferingDay& Day) {
        previous = SetWaitProgressHook([this, &Day](Int64, Int64) {
            const HWND window = Day.client->Handle();
            const String text = WaitMsg_Form->Msg_Label->Caption();
            seen.push_back({text, WaitMsg_Form->Visible(), !GetUpdateRect(window, nullptr, FALSE)});
            if (text == PleaseWaitText) return;  // a stage begun: nothing counted yet
            InvalidateRect(window, nullptr, FALSE);
            Day.app.TestClock().Advance(1000);
        });
    }
    ~WaitBoxCounts() { SetWaitProgressHook(previous); }

    // The counts of a stage ("Просмотрено меток") in the order shown.
    std::vector<Int64> CountsOf(const String& Stage) const {
        std::vector<Int64> counts;
        const String head = String(PleaseWaitText) + "\r\n" + Stage + ": ";
        for (const TShownCount& s : seen) {
            if (s.Text.rfind(head, 0) != 0) continue;
            const std::size_t end = s.Text.find(' ', head.size());
            counts.push_back(StrToInt64(s.Text.substr(head.size(), end - head.size())));
        }
        return counts;
    }

    std::vector<TShownCount> seen;
    TWaitProgressHook previous;
};

}  // namespace

TEST(ClientMarksChoice, CountsTheMarksMeasuredAndTheChartsDrawnWithTheWindowPaintedMeanwhile) {
    ClientDifferingDay d;
    Int64 marks = 0;
    for (Integer e = 0; e < ClientDifferingDay::Devices; ++e) marks += d.RH(e)->Count() + d.T(e)->Count();
    ASSERT_EQ(marks, 2 * ClientDifferingDay::Devices * ClientDifferingDay::Records);
    WaitBoxCounts counts(d);
    d.app.Click(d.client->Marks_ZEVRadioGroup->Buttons(1));

    ASSERT_FALSE(counts.seen.empty());
    EXPECT_EQ(counts.seen.front().Text, PleaseWaitText) << "the box comes before the first mark is measured";
    for (const TShownCount& s : counts.seen) EXPECT_TRUE(s.BoxVisible) << s.Text;
    EXPECT_FALSE(WaitMsg_Form->Visible()) << "and goes at the end";
    // A count for each series measured, then for each chart drawn.
    const std::vector<Int64> measured = counts.CountsOf("Просмотрено меток");
    ASSERT_EQ(measured.size(), std::size_t(2 * ClientDifferingDay::Devices));
    for (std::size_t i = 0; i < measured.size(); ++i) EXPECT_EQ(measured[i], Int64(i + 1) * ClientDifferingDay::Records);
    EXPECT_EQ(counts.CountsOf("Нарисовано графиков"), (std::vector<Int64>{1, 2}));
    EXPECT_EQ(counts.seen.back().Text, String(PleaseWaitText) + "\r\nНарисовано графиков: 2 из 2");
    // The time went on by a second at each count: the box painted the window as it
    // counted, by every other count at least.
    Integer stageCounts = 0, painted = 0;
    for (std::size_t i = 1; i < counts.seen.size(); ++i) {
        if (counts.seen[i].Text == PleaseWaitText) continue;
        ++stageCounts;
        if (counts.seen[i].PaintedSince) ++painted;
    }
    EXPECT_GE(2 * painted, stageCounts);

    for (Integer e = 0; e < ClientDifferingDay::Devices; ++e)
        for (TChartSeries* s : {static_cast<TChartSeries*>(d.RH(e)), static_cast<TChartSeries*>(d.T(e))}) {
            EXPECT_TRUE(s->Marks()->Visible());
            EXPECT_GT(s->Marks()->DrawEvery(), 1) << "2,000 marks do not fit side by side";
        }
}

// Hiding the marks again is quick: no box.
TEST(ClientMarksChoice, HidingTheMarksNeedsNoBox) {
    ClientDifferingDay d;
    d.app.Click(d.client->Marks_ZEVRadioGroup->Buttons(1));
    WaitBoxCounts counts(d);
    d.app.Click(d.client->Marks_ZEVRadioGroup->Buttons(0));
    EXPECT_TRUE(counts.seen.empty());
    EXPECT_FALSE(d.RH(0)->Marks()->Visible());
}
