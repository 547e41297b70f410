// The statistics labels: what they count once a poll stops, and that no time in an
// archive makes them raise.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/ui/controls/Labels.h"
#include "tests/app/client/ClientDisplayFixture.h"

TEST(ClientStatistics, StoppingThePollCountsOnlyTheMeasuredRecords) {
    ClientDisplay d;
    d.Apply({{2, ClientBlue}});
    // Three measurements a minute apart and the pending record of a running poll.
    auto archive = NewClientArchive(4, 1);
    for (Integer r = 0; r < 3; ++r) archive->Records[r].Time = ClientDay + r * ClientMinute;
    d.client->ClientArchive = std::move(archive);
    d.client->ClientPolling = true;
    d.client->UpdateClientStatistics();
    EXPECT_EQ(d.client->MeasCount_Label->Caption(), "4");

    d.client->SetClientPolling(false);
    EXPECT_EQ(d.client->ClientArchive->RecordCount, 3);
    EXPECT_EQ(d.client->MeasCount_Label->Caption(), "3") << "the table and a saved file hold three";
    EXPECT_EQ(d.client->MeasTime_Label->Caption(), "0 суток  0:01:00") << "from the first to the one before the last";
}

TEST(ClientStatistics, AnyTimeInTheArchiveLeavesTheLabelsShowing) {
    ClientDisplay d;
    d.Apply({{2, ClientBlue}});
    const double times[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(), 5e15};
    for (const double t : times) {
        SCOPED_TRACE(t);
        auto archive = NewClientArchive(3, 1);
        archive->Records[0].Time = ClientDay;
        archive->Records[1].Time = t;
        d.client->ClientArchive = std::move(archive);
        d.client->ClientPolling = true;  // the third record is a running poll's pending one
        EXPECT_NO_THROW(d.client->UpdateClientStatistics());
        EXPECT_EQ(d.client->MeasCount_Label->Caption(), "3");
        EXPECT_EQ(d.client->MeasTime_Label->Caption(), "0");
    }
}

// A record not yet given its time (the pending one of a running poll or download holds
// 0) never begins or ends the period, and no archive shows a period that runs backwards.
TEST(ClientStatistics, ARecordWithoutItsTimeOrTimesRunningBackMakeNoPeriod) {
    ClientDisplay d;
    d.Apply({{2, ClientBlue}});
    const struct {
        const char* name;
        std::vector<TDateTime> times;  // the last one is the pending record
        const char* count;
        const char* period;
    } cases[] = {
        {"the pending record alone", {0}, "1", "0 суток  0:00:00"},
        {"one measurement and the pending record", {ClientDay, 0}, "2", "0 суток  0:00:00"},
        {"two measurements and the pending record", {ClientDay, ClientDay + ClientMinute, 0}, "3", "0 суток  0:01:00"},
        {"a record without its time before the pending one", {ClientDay, ClientDay + ClientMinute, 0, 0}, "4",
         "0 суток  0:00:00"},
        {"a first record without its time", {0, ClientDay + 60 * ClientMinute, 0}, "3", "0 суток  0:00:00"},
        {"a clock set back", {ClientDay, ClientDay - 60 * ClientMinute, 0}, "3", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto archive = NewClientArchive(static_cast<Integer>(c.times.size()), 1);
        for (std::size_t r = 0; r < c.times.size(); ++r) archive->Records[r].Time = c.times[r];
        d.client->ClientArchive = std::move(archive);
        d.client->ClientPolling = true;
        d.client->UpdateClientStatistics();
        EXPECT_EQ(d.client->MeasCount_Label->Caption(), c.count);
        EXPECT_EQ(d.client->MeasTime_Label->Caption(), c.period);
    }
}
