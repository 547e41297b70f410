// The client's poll cycle through the engine with a stand-in instrument: the steps each
// device goes through, what each reply sets, failures, the end of a cycle on the manual
// clock, and the start and stop commands.
#include <gtest/gtest.h>

#include <cmath>

#include "app/PortSettings.h"
#include "controls/ZEVButtonPanel.h"
#include "grid/editors/VivIdov.h"
#include "platform/rtl/Convert.h"
#include "tests/app/client/PollingClientFixture.h"

namespace {

// Buttons are looked up by position: the enum value is used as the item's index in the panel, so
// the two orders must agree.
bool PollButtonOn(TZUVClient_Form* Client, TClientButton Button) {
    return Client->ZUVClient_ZEVButtonPanel->Buttons()->GetItem(Button)->Enabled();
}

// Expected in a slot's ErrorText when a reply arrives without a transport error but its data has
// the wrong length.
const char* const MalformedText = "Ошибка Modbus: Неверное содержимое ответа";

}  // namespace

// Runs two cycles and compares the whole list of start addresses, so a parameter read again in the
// second cycle, or any extra request, fails the test. In mode 0 that list is five requests and
// then three: 784 and 68 are asked once, 22, 34 and 38 in both cycles.
TEST(ClientPollCycle, EachStartReadsTheDeviceParametersOnceThenOnlyTheReadings) {
    const struct {
        Byte mode;
        std::vector<Cardinal> first, later;
        // Runs parallel to first, as counts does, so the three lists must stay equally long.
        // Functions 3 and 4 count registers of two bytes, function 2 counts single inputs: 10
        // inputs come back in two bytes.
        std::vector<Byte> functions;
        std::vector<Cardinal> counts;
    } cases[] = {
        {0, {22, 34, 38, 784, 68}, {22, 34, 38}, {4, 4, 2, 3, 3}, {2, 2, 10, 8, 22}},
        {1, {0, 38, 784, 32, 44}, {0, 38}, {4, 2, 3, 3, 3}, {2, 10, 8, 1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PollingClient s({5}, c.mode);
        s.Start();
        ASSERT_TRUE(s.client->ClientPolling);
        EXPECT_TRUE(s.main->ClientPolling);
        s.RunCycles(2);
        std::vector<Cardinal> both = c.first;
        both.insert(both.end(), c.later.begin(), c.later.end());
        EXPECT_EQ(s.Starts(), both);
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(s.requests[i].Function, c.functions[i]) << i;
            EXPECT_EQ(s.requests[i].Count, c.counts[i]) << i;
            EXPECT_EQ(s.requests[i].Address, 5);
            EXPECT_EQ(s.requests[i].IP, "127.0.0.5");
            EXPECT_EQ(s.requests[i].Port, "1502");
        }
        // A new start reads the parameters again.
        s.Stop();
        // Marks where the new start's requests begin, so that Starts(sent) leaves out those of the
        // first run.
        const size_t sent = s.requests.size();
        // The answer has to be queued before Start, which asks because the two finished records
        // are still in the archive.
        s.app.AnswerNextBox(IDYES, "Все данные будут потеряны");
        s.Start();
        s.RunCycles(1);
        EXPECT_EQ(s.Starts(sent), c.first);
    }
}

TEST(ClientPollCycle, TheStepTimerFollowsTheTransportAndADeviceByNameGoesByItsName) {
    PollingClient s({5});
    EXPECT_EQ(s.client->ZUVWorkListPoll_Timer->Interval(), PollingClient::StepMs);
    auto block = s.Block();
    // An all-zero address together with a name makes the device go by its name; the request still
    // carries the zero address, as checked below.
    block->Device(5).IPAddress = {0, 0, 0, 0};
    SetFieldText(block->Device(5).DomainName, "zuv-3001");
    ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));
    s.Start();
    s.RunCycles(1);
    ASSERT_FALSE(s.requests.empty());
    EXPECT_EQ(s.requests[0].IP, "0.0.0.0");
    EXPECT_TRUE(s.requests[0].ByName);
    EXPECT_EQ(s.requests[0].Domain, "zuv-3001");
}

// Follows one cycle's replies into the three places that keep them: the archive's sample, the poll
// slot, and the device record's bytes at fixed offsets. Values are compared exactly, with no
// tolerance, so a change in how a factor is rounded shows here.
TEST(ClientPollCycle, RepliesLandInTheSampleTheSlotAndTheDeviceRecord) {
    PollingClient s({5});
    s.Start();
    s.RunCycles(1);
    const TClientSample& sample = s.Sample(0, 0);
    EXPECT_EQ(sample.Humidity, 38.6f);
    EXPECT_EQ(sample.Temperature, 21.5f);
    EXPECT_EQ(sample.Status, 0x5Du);
    const TClientPollSlot& slot = *s.client->PollList[0];
    EXPECT_EQ(slot.RHRelayMode, 0);
    EXPECT_EQ(slot.TRelayMode, 1);
    EXPECT_EQ(s.RecordBytes(5, 280, 2), Hex("00 01"));
    // The four set points lie in the record in the order they were read, so the first, 55.5, is
    // the slot's RHUpper and the last, 25, its TLower.
    EXPECT_EQ(s.RecordBytes(5, 264, 16), StoredSingles({55.5f, 45, 35, 25}));
    EXPECT_EQ(slot.RHUpper, 55.5f);
    EXPECT_EQ(slot.TLower, 25.0f);

    // Correction factors as singles: true = K1 + K2 x measured through both points.
    const Single k2 = 80.0f / 76.0f;
    // Humidity 10 was measured as 12 and 90 as 88, so K2 = (90 - 10) / (88 - 12) = 1.0526 and K1 =
    // 90 - 88 x 1.0526 = -2.63. K1 is worked out in double from K2 already rounded to single;
    // another order of rounding could miss the exact comparison.
    const Single k1 = static_cast<Single>(90.0 - 88.0 * double(k2));
    EXPECT_EQ(slot.RH_K2, k2);
    EXPECT_EQ(slot.RH_K1, k1);
    EXPECT_EQ(slot.TC_K2, 1.0f);
    EXPECT_EQ(slot.TC_K1, 0.0f);
    EXPECT_EQ(s.RecordBytes(5, 172, 16), StoredSingles({k1, k2, 0, 1}));

    // The relay modes come from the first read of the inputs only; the hints are
    // annotated once, however many cycles follow.
    s.responder = [](const PollRequest& R) {
        // DD is 5D with bit 7 set as well. The sample must still read 5D, so that input does not
        // reach Status, where 0x80 stands for a failed step.
        return R.Start == 38 ? PollAnswer{Hex("DD 00")} : PlainInstrument(R);
    };
    // One cycle has already run, so these three fill records 1 to 3, and record 3 is the newest
    // finished one.
    s.RunCycles(3);
    EXPECT_EQ(s.Sample(3, 0).Status, 0x5Du);
    EXPECT_EQ(slot.RHRelayMode, 0);
    EXPECT_EQ(slot.TRelayMode, 1);
    const String annotation = " ( RH_K1=-2,6 RH_K2=1,1 TC_K1=0,0 TC_K2=1,0 )";
    ASSERT_EQ(s.client->ColumnHints.size(), 12u);
    EXPECT_EQ(s.client->ColumnHints[0], s.client->DeviceNames[3] + ": Значение RH,%" + annotation);
    EXPECT_EQ(s.client->ColumnHints[11], s.client->DeviceNames[3] + ": Ошибка датчика" + annotation);
}

TEST(ClientPollCycle, EqualMeasuredPointsGiveTheIdentityFactors) {
    PollingClient s({5});
    s.responder = [](const PollRequest& R) {
        // Both humidity points were measured as 12 and both temperature points as 30, so the slope
        // would be 80 / 0 and 100 / 0. The factors fall back to K2 = 1 and K1 = 0, which leave a
        // reading unchanged.
        return R.Start == 68 ? PollAnswer{SinglesBytes({10, 12, 90, 0, 0, 0, 12, 0, 30, 100, 30})} : PlainInstrument(R);
    };
    s.Start();
    s.RunCycles(1);
    const TClientPollSlot& slot = *s.client->PollList[0];
    EXPECT_EQ(slot.RH_K2, 1.0f);
    EXPECT_EQ(slot.RH_K1, 0.0f);
    EXPECT_EQ(slot.TC_K2, 1.0f);
    EXPECT_EQ(slot.TC_K1, 0.0f);
    EXPECT_EQ(s.RecordBytes(5, 172, 16), StoredSingles({0, 1, 0, 1}));
}

TEST(ClientPollCycle, AKvrInstrumentGivesItsValueSensorErrorTypeAndRange) {
    PollingClient s({5}, 1);
    // The responder captures this by reference, so assigning new bytes later changes the replies
    // from the next cycle on.
    Bytes inputs = Hex("5D 00");
    s.responder = [&inputs](const PollRequest& R) { return R.Start == 38 ? PollAnswer{inputs} : PlainInstrument(R); };
    s.Start();
    s.RunCycles(1);
    // Bit 2 is input 47 here, not input 40.
    EXPECT_EQ(s.Sample(0, 0).Status, 0x59u);
    // The single measured value takes the Temperature field; Humidity stays at zero.
    EXPECT_EQ(s.Sample(0, 0).Temperature, 12.25f);
    EXPECT_EQ(s.Sample(0, 0).Humidity, 0.0f);
    EXPECT_EQ(s.RecordBytes(5, 110, 2), Hex("0E 00"));
    EXPECT_EQ(s.RecordBytes(5, 112, 8), StoredSingles({4.0f, 20.0f}));
    EXPECT_EQ(s.RecordBytes(5, 264, 16), StoredSingles({55.5f, 45, 35, 25}));
    // The second byte starts at input 46, so 02 sets input 47, and that becomes bit 2 of Status:
    // 59 with 04 added is 5D. Before, 5D 00 had input 40 set and 47 clear, which gave 59.
    inputs = Hex("59 02");
    s.RunCycles(1);
    EXPECT_EQ(s.Sample(1, 0).Status, 0x5Du);
    EXPECT_EQ(s.client->ColumnHints[5], s.client->DeviceNames[3] + ": Измеренное значение КВР (4-20мА)");
    // Another cycle must not append the range to the hint a second time.
    s.RunCycles(1);
    EXPECT_EQ(s.client->ColumnHints[5], s.client->DeviceNames[3] + ": Измеренное значение КВР (4-20мА)");
}

TEST(ClientPollCycle, AReplyOfTheWrongLengthFailsTheStepAndStoresNothing) {
    // One case per step whose data is decoded word by word.
    const struct {
        Cardinal start;
        Bytes data;
    } cases[] = {
        {784, SinglesBytes({55.5f, 45, 35})},
        {68, SinglesBytes({10, 12, 90, 0, 0, 0, 88, 0, 0, 100})},
        {38, Hex("5D")},
        {22, Hex("42 1A 66")},
    };
    // Each reply is shorter than its request calls for: 784 gives 12 bytes of 16, 68 gives 40 of
    // 44, 38 gives one of two, and 22 gives three of four.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        PollingClient s({5});
        auto block = s.Block();
        // Values the instrument never sends, so that a partly decoded reply overwriting them would
        // show.
        block->Device(5).RHUpper = 1;
        block->Device(5).RH_K2 = 3;
        ASSERT_TRUE(s.client->ApplyClientSettings(*block, true));
        s.responder = [&c](const PollRequest& R) { return R.Start == c.start ? PollAnswer{c.data} : PlainInstrument(R); };
        s.Start();
        s.RunCycles(1);
        const TClientPollSlot& slot = *s.client->PollList[0];
        // The failure replaces the whole status, even in the cases where the inputs had been read
        // earlier in the same cycle.
        EXPECT_EQ(s.Sample(0, 0).Status, 0x80u);
        EXPECT_EQ(slot.ErrorText, MalformedText);
        const Single upper = c.start == 68 ? 55.5f : 1.0f;  // the set points come before
        EXPECT_EQ(slot.RHUpper, upper);
        EXPECT_EQ(slot.RH_K2, 3.0f);
        EXPECT_EQ(s.client->ZUVClientSettings.Device(5).RHUpper, upper);
        EXPECT_EQ(s.client->ZUVClientSettings.Device(5).RH_K2, 3.0f);
        // The device is left for the cycle at the failed step.
        EXPECT_EQ(s.requests.back().Start, c.start);
    }
}

TEST(ClientPollCycle, ASilentDeviceCostsOneRequestACycleAndTheOthersGoOn) {
    PollingClient s({5, 6});
    s.responder = [](const PollRequest& R) {
        return R.Address == 5 ? PollAnswer{{}, "Modbus TCP/IP: Таймаут подключения"} : PlainInstrument(R);
    };
    s.Start();
    s.RunCycles(3);
    size_t toSilent = 0, toOther = 0;
    for (const PollRequest& r : s.requests) (r.Address == 5 ? toSilent : toOther) += 1;
    EXPECT_EQ(toSilent, 3u);
    // Five requests in the first cycle, parameters included, then three in each of the other two:
    // 11 in all.
    EXPECT_EQ(toOther, 5u + 3u + 3u);
    for (Integer record = 0; record < 3; ++record) {
        EXPECT_EQ(s.Sample(record, 0).Status, 0x80u);
        EXPECT_EQ(s.Sample(record, 1).Status, 0x5Du);
        EXPECT_EQ(s.Sample(record, 1).Humidity, 38.6f);
    }
    EXPECT_EQ(s.client->PollList[0]->ErrorText, "Modbus TCP/IP: Таймаут подключения");
    EXPECT_EQ(s.client->PollList[1]->ErrorText, "");
}

TEST(ClientPollCycle, ACycleEndsWithAStampedRecordAndTheNextStartsAPeriodLater) {
    PollingClient s({5}, 0, 7);
    EXPECT_EQ(s.client->FullPoll_Timer->Interval(), 6001u);
    s.Start();
    EXPECT_EQ(s.Records(), 1);  // the pending record
    s.RunCycles(1);
    s.RunUntilSent(6);
    // The last step's reply, one step tick to end the device and the cycle, the cycle
    // timer's interval, one step tick to send.
    const std::uint64_t end = s.requests[4].At + PollingClient::StepMs;
    // Request 4 is the last of the first cycle and request 5 the first of the second.
    EXPECT_EQ(s.requests[5].At - end, 6001u + PollingClient::StepMs);
    const TDateTime stamped = s.client->ClientArchive->Records[0].Time;
    // Takes the milliseconds passed since the cycle ended off the present time; a TDateTime counts
    // days, hence the division by 86,400,000. The tolerance of 1e-9 day is under a tenth of a
    // millisecond.
    const TDateTime expected = Now() - double(Clock().Milliseconds() - end) / 86400000.0;
    EXPECT_NEAR(stamped, expected, 1e-9);
    // A pending record has no time until its own cycle ends.
    EXPECT_EQ(s.client->ClientArchive->Records[1].Time, 0.0);
    EXPECT_EQ(s.Records(), 2);

    // Stopping drops the pending record and keeps the measurements.
    s.Stop();
    EXPECT_EQ(s.Records(), 1);
    EXPECT_FALSE(s.main->ClientPolling);
    const size_t sent = s.requests.size();
    // More than three intervals of 6001 ms, long enough for a cycle timer left running to send
    // again.
    s.app.Advance(20000);
    EXPECT_EQ(s.requests.size(), sent);
}

TEST(ClientPollCycle, TheTimeRangeEditsShowTheRecordsOfTheCycleJustEnded) {
    // The window is never drawn here: the edits must not wait for a drawing to catch up.
    PollingClient s({5, 6}, 0, 60);
    s.Start();
    const auto shown = [](TVivIdovEdit* Date, TVivIdovEdit* Time) {
        const TDateTime time = Time->GetTimeValue();
        // Whole days come from the date edit and only the fraction from the time edit, so a date
        // carried in the time value does not count twice.
        return Trunc(Date->GetDateValue()) + (time - Trunc(time));
    };
    for (Integer cycles = 1; cycles <= 3; ++cycles) {
        SCOPED_TRACE(cycles);
        s.RunCycles(1);
        const auto& records = s.client->ClientArchive->Records;
        // Indexed by the cycle number rather than taken from the back, where the next cycle's
        // pending record, its time still zero, can stand.
        const TDateTime first = records.front().Time, last = records[static_cast<size_t>(cycles - 1)].Time;
        TZUVClient_Form& f = *s.client;
        EXPECT_NEAR(shown(f.BeginDate_VivIdovEdit, f.BeginTime_VivIdovEdit), first, 1.5 / 86400);
        EXPECT_NEAR(shown(f.EndDate_VivIdovEdit, f.EndTime_VivIdovEdit), last, 1.5 / 86400);
    }
}

TEST(ClientPollCycle, StartAsksBeforeClearingAndTheButtonsFollowThePoll) {
    PollingClient s({5});
    const auto buttons = [&s] {
        std::vector<bool> on;
        for (Integer b = 0; b < ClientButtonCount; ++b) on.push_back(PollButtonOn(s.client, TClientButton(b)));
        return on;
    };
    // Positions follow TClientButton. Item 2 is on only during a poll; items 4, 5 and 7 to 10 stay
    // off until the archive has records.
    EXPECT_EQ(buttons(), (std::vector<bool>{1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0}));
    s.Start();
    EXPECT_EQ(buttons(), (std::vector<bool>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    s.RunCycles(2);
    // Switched off by hand so that the check after Stop proves that stopping turns the settings
    // back on.
    EnableConnectionSettings(false);
    s.Stop();
    EXPECT_TRUE(ConnectionSettingsEnabled);
    EXPECT_EQ(buttons(), (std::vector<bool>{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    ASSERT_EQ(s.Records(), 2);

    // Keeping the measurements leaves everything as it was.
    s.app.AnswerNextBox(IDNO, "Все данные будут потеряны, продолжить?");
    s.Start();
    EXPECT_FALSE(s.client->ClientPolling);
    EXPECT_EQ(s.Records(), 2);
    // Giving them up starts afresh.
    s.app.AnswerNextBox(IDYES, "Все данные будут потеряны, продолжить?");
    s.Start();
    EXPECT_TRUE(s.client->ClientPolling);
    // The one record is the new poll's pending one; the two measured before are gone.
    EXPECT_EQ(s.Records(), 1);
    ASSERT_EQ(s.app.Boxes().size(), 2u);
    EXPECT_EQ(s.app.Boxes()[0].Caption, "Предупреждение");
    EXPECT_EQ(s.app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));
    // Stopping before a cycle ends drops the pending record, which leaves nothing to lose and so
    // nothing to ask about at the next start.
    s.Stop();
    // An empty archive is cleared without a question.
    s.Start();
    EXPECT_TRUE(s.client->ClientPolling);
    EXPECT_EQ(s.app.Boxes().size(), 2u);
    // The panel's clear button asks as the start does.
    s.RunCycles(1);
    s.Stop();
    s.app.AnswerNextBox(IDYES, "Все данные будут потеряны, продолжить?");
    s.client->ZUVClient_ZEVButtonPanelButtonClick(nullptr, nullptr, ClearArchiveButton);
    // Clearing from the panel leaves no archive at all, whereas a start leaves a new one with its
    // pending record.
    EXPECT_EQ(s.client->ClientArchive, nullptr);
    EXPECT_FALSE(PollButtonOn(s.client, SaveArchiveButton));
}
