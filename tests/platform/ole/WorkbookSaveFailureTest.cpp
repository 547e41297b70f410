// A workbook written over an old one where the disk fails it: the write-back of its file
// lost (as on a full thin disk or a network share), the library's own writes of the file
// refused, and its rows lost on their way through the library's temporaries. Each save is
// refused with the reason, keeps the old workbook byte for byte and leaves no temporary.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ole/AutoObject.h"
#include "platform/ole/DocumentFiles.h"
#include "platform/ole/WorkbookFile.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/SaveCalls.h"
#include "platform/rtl/WorkBeside.h"
#include "tests/platform/rtl/TempFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/SaveCallsDisarmed.h"

namespace {

// A table as the client exports it: some thousands of rows of a time and five readings.
TWorkbookData Table() {
    TWorkbookData book;
    auto sheet = std::make_shared<TWorksheetData>();
    sheet->Name = u"Архив";
    for (int r = 1; r <= 4000; ++r) {
        const std::string time = "12.03.2024 " + IntToStr(10 + r / 3600 % 10) + ":" + IntToStr(10 + r / 60 % 50);
        sheet->Rows.BeginRow(r);
        TCellValue text;
        text.Type = varString;
        text.Text = time;
        sheet->Rows.Add(1, text);
        for (int c = 2; c <= 6; ++c) {
            TCellValue reading;
            reading.Type = varDouble;
            reading.Number = r * 0.37 + c;
            sheet->Rows.Add(c, reading);
        }
        sheet->Rows.FinishRow();
    }
    book.Sheets.push_back(sheet);
    return book;
}

}  // namespace

TEST(WorkbookSaveFailure, AWorkbookTheDiskDoesNotTakeIsRefusedAndTheOldOneKept) {
    const TSaveCallsDisarmed disarmed;
    const TWorkbookData book = Table();
    const String folder = FreshFolder();
    const String name = folder + "export.xlsx";
    WriteWorkbook(book, name);
    const std::string old = ReadDocumentFile(name);
    ASSERT_GT(old.size(), 50000u);
    const String writing = "Ошибка записи файла '" + name + "': ";
    const String saving = "Не удается сохранить файл '" + name + "': ";
    const struct {
        const char* What;
        bool LongJob;
        std::function<std::string(const std::function<void()>&)> Failing;
        String Message;
    } cases[] = {
        {"the write-back of the file lost, the wait box up", true,
         [](const std::function<void()>& Save) {
             FailSaveCall(TSaveCall::RangeWait, 1, EIO);
             Save();
             return std::string();
         },
         writing + FileErrorText(EIO)},
        {"the write-back of the file lost", false,
         [](const std::function<void()>& Save) {
             FailSaveCall(TSaveCall::Fsync, 1, ENOSPC);
             Save();
             return std::string();
         },
         writing + FileErrorText(ENOSPC)},
        {"every write of the library refused, the wait box up", true,
         [](const std::function<void()>& Save) { return WithSystemCallFailing(SYS_write, ENOSPC, Save); },
         saving + FileErrorText(ENOSPC)},
        {"every write of the library refused", false,
         [](const std::function<void()>& Save) { return WithSystemCallFailing(SYS_write, EIO, Save); },
         saving + FileErrorText(EIO)},
        // The rows pass through a temporary of the library's, several times the packed
        // file's size: the temporary is cut short where the file would still fit.
        {"the rows lost on their way", false,
         [&](const std::function<void()>& Save) {
             FileSizeLimit limit(old.size() + old.size() / 2);
             Save();
             return std::string();
         },
         saving + FileErrorText(EFBIG)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        String message;
        const std::string why = c.Failing([&] {
            std::optional<TLongJobScope> job;
            if (c.LongJob) job.emplace([](TLongWork, Int64, Int64) {});
            try {
                WriteWorkbook(book, name);
                message = "saved";
            } catch (const EOleServerError& e) {
                message = e.Message();
            }
        });
        DisarmSaveCalls();
        if (!why.empty()) GTEST_SKIP() << why;
        EXPECT_EQ(message, c.Message);
        EXPECT_TRUE(ReadDocumentFile(name) == old) << "the old workbook is kept";
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"export.xlsx"}) << "no temporary";
    }
}

// A workbook the library cannot lay out (two sheets of one name) is refused with what
// failed, in the program's language, and the old one kept.
TEST(WorkbookSaveFailure, AWorkbookTheLibraryCannotLayOutIsRefusedAndTheOldOneKept) {
    TWorkbookData book = Table();
    const String folder = FreshFolder();
    const String name = folder + "export.xlsx";
    WriteWorkbook(book, name);
    const std::string old = ReadDocumentFile(name);
    book.Sheets.push_back(book.Sheets.front());
    try {
        WriteWorkbook(book, name);
        ADD_FAILURE() << "saved";
    } catch (const EOleServerError& e) {
        EXPECT_EQ(e.Message(), "Не удается сохранить файл '" + name + "': Не удалось добавить лист 'Архив'");
    }
    EXPECT_TRUE(ReadDocumentFile(name) == old) << "the old workbook is kept";
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"export.xlsx"}) << "no temporary";
}
