#pragma once
// The client with a few polled devices, the Russian format profile pinned, and what a
// test reads of its table and series.
#include <algorithm>
#include <vector>

#include "charts/Chart.h"  // before the control library, whose bevel names clash with the charts'
#include "charts/Series.h"
#include "grid/VerAvur.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/controls/PageControl.h"
#include "tests/app/client/ClientFixture.h"

struct ClientDevice {
    Integer Address;
    Cardinal Colour;
    Byte Shown = 1;
    Single RHUpper = 0, RHLower = 0, TUpper = 0, TLower = 0;
    Byte RHRelayMode = 0, TRelayMode = 0;
};

struct ClientDisplay : StartedClient {
    ClientDisplay() { SetFormatSettings(RussianFormatSettings()); }

    TSavedFormatSettings savedFormats;
    TRedIzevozUvuv* grid = client->ZUVPoll_RedIzevozUvuv;

    // Makes the devices the polled ones, in the given client mode; the filter as Filter sets it.
    void Apply(const std::vector<ClientDevice>& Devices, Byte Mode = 0,
               const std::function<void(TZUVClientSettings&)>& Filter = nullptr) {
        auto b = EmptyBlock();
        b->ClientMode = Mode;
        for (const ClientDevice& d : Devices) {
            TZUVDeviceSettings& r = b->Device(d.Address);
            r.Polled = 1;
            r.Shown = d.Shown;
            r.Colour = d.Colour;
            r.RHUpper = d.RHUpper;
            r.RHLower = d.RHLower;
            r.TUpper = d.TUpper;
            r.TLower = d.TLower;
            r.RHRelayMode = d.RHRelayMode;
            r.TRelayMode = d.TRelayMode;
        }
        if (Filter) Filter(*b);
        ASSERT_TRUE(client->ApplyClientSettings(*b, false));
    }

    // The client window shown at 1280 x 900 with its table page in front (not yet painted).
    void ShowTablePage() {
        client->SetBounds(0, 0, 1280, 900);
        client->Show();
        client->ZUVClient_PageControl->SetActivePageIndex(1);
    }

    // An archive of the given records, made the client's as an opened file makes it.
    void Open(const std::vector<std::pair<TDateTime, std::vector<TClientSample>>>& Records) {
        auto archive = NewClientArchive(static_cast<Integer>(Records.size()), client->PollListCount);
        for (std::size_t r = 0; r < Records.size(); ++r) {
            archive->Records[r].Time = Records[r].first;
            ASSERT_EQ(archive->Records[r].Samples.size(), Records[r].second.size());
            std::copy(Records[r].second.begin(), Records[r].second.end(), archive->Records[r].Samples.begin());
        }
        client->ClientArchive = std::move(archive);
        client->ReplayClientArchive(*client->ClientArchive);
    }

    TLineSeries* RH(Integer Entry) const { return static_cast<TLineSeries*>(client->PollList[Entry]->RHSeries); }
    TLineSeries* T(Integer Entry) const { return static_cast<TLineSeries*>(client->PollList[Entry]->TSeries); }
    // The cell of column k of poll-list entry Entry.
    String Cell(Integer Entry, Integer K, Integer Row) { return grid->Cells(12 * Entry + 1 + K, Row); }
};

constexpr TDateTime ClientDay = 46000.0;  // 9 December 2025
constexpr TDateTime ClientMinute = 1.0 / 1440;
constexpr Cardinal ClientBlue = 0x00FF8040, ClientRed = 255;
constexpr Cardinal ClientRHRegulation = 8, ClientTRegulation = 32;
