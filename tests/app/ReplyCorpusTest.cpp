// Replays the reply fuzzers' corpus in the ordinary (sanitized) test build: every input
// ends in exactly one outcome and reads nothing beyond the bytes received.
#include <gtest/gtest.h>

#include <vector>

#include "fuzz/ModbusReplyHarness.h"
#include "fuzz/ReplyApplyHarness.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/FuzzCorpus.h"

TEST(ReplyCorpus, EveryInputEndsInOneOutcome) {
    MainWindow w;  // its failure routine takes the faults
    const struct {
        const char* folder;
        Integer framing;
    } corpora[] = {{"modbus_reply_rtu", RTUFrame}, {"modbus_reply_tcp", ModbusTCPFrame},
                   {"modbus_reply_udp", UDPSearchFrame}};
    for (const auto& corpus : corpora) {
        int inputs = 0;
        for (const TCorpusInput& corpusInput : CorpusInputs(corpus.folder)) {
            SCOPED_TRACE(corpusInput.Name);
            const std::vector<std::uint8_t>& input = corpusInput.Bytes;
            EXPECT_EQ(fuzzing::RunReplyInput(corpus.framing, input.data(), input.size()), 1);
            ++inputs;
        }
        EXPECT_GE(inputs, 5) << corpus.folder;
    }
}

// The reply application's corpus: data of any length, for any row, read or write, is
// applied without an error escaping, and every request ends answered.
TEST(ReplyCorpus, AnyReplyDataIsAppliedToItsRow) {
    MainWindow w;
    TMain_Form* form = w.form;
    int inputs = 0;
    for (const TCorpusInput& corpusInput : CorpusInputs("reply_apply")) {
        SCOPED_TRACE(corpusInput.Name);
        const std::vector<std::uint8_t>& input = corpusInput.Bytes;
        EXPECT_NO_THROW(EXPECT_EQ(fuzzing::RunReplyApplyInput(*form, input.data(), input.size()), 1));
        EXPECT_EQ(form->RequestQueueCount, 0);
        w.DropQueuedRequests();
        w.app.ClearBoxes();
        ++inputs;
    }
    EXPECT_GE(inputs, 20);
}
