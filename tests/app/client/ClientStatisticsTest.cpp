// The statistics labels: what they count once a poll stops, and that no time in an
// archive makes them raise.
#include <gtest/gtest.h>

#include <limits>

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
