// Client archive files: the layout the writer produces, and what the reader makes of
// good, damaged and hostile files.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "tests/app/client/ArchiveTestData.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Two settings blocks are compared through their written form: WriteClientSettings fills a buffer
// of ClientSettingsSize bytes, so equal vectors mean equal blocks on disk. The layout test needs
// that size to be 70,896, the span from byte 1040 to byte 71936.
std::vector<Byte> ArchiveBlockBytes(const TZUVClientSettings& Block) {
    std::vector<Byte> bytes(ClientSettingsSize);
    WriteClientSettings(Block, bytes.data());
    return bytes;
}

// The two CRCs of a file as an independent implementation computes them.
std::pair<Cardinal, Cardinal> ZlibCrcs(const std::string& Path) {
    // zlib inverts the start value and the result. Starting from 0xFFFFFFFF and inverting the
    // result once more undoes both, which leaves a CRC whose register starts at 0 and is not
    // inverted at the end. The slices skip bytes 71936 to 71943, where the two CRCs themselves are
    // stored.
    const std::string command =
        std::string(SYSTEM_PYTHON) + " -c \"import sys, zlib; d = open(sys.argv[1], 'rb').read(); "
        "c = lambda b: zlib.crc32(b, 0xFFFFFFFF) ^ 0xFFFFFFFF; "
        "print(c(d[:71936]), c(d[71944:]))\" '" + Path + "'";
    std::FILE* p = popen(command.c_str(), "r");
    unsigned long header = 0, data = 0;
    // A fatal gtest assertion needs a function returning void, so a failure here is only recorded
    // and whatever was parsed, zeros at first, is returned.
    if (p == nullptr || std::fscanf(p, "%lu %lu", &header, &data) != 2) ADD_FAILURE() << "python3 gave no CRCs";
    if (p != nullptr) pclose(p);
    return {Cardinal(header), Cardinal(data)};
}

// The ASSERT lines leave only this helper, not the test that called it. They check the sizes
// before anything is indexed.
void ExpectSameArchive(const TClientArchive& A, const TClientArchive& B) {
    ASSERT_EQ(A.RecordCount, B.RecordCount);
    ASSERT_EQ(A.DeviceCount, B.DeviceCount);
    ASSERT_EQ(A.Records.size(), B.Records.size());
    for (std::size_t r = 0; r < A.Records.size(); ++r) {
        // Comparing the bits rather than the values lets a NaN equal itself and tells -0.0 from
        // 0.0, so a round trip has to keep each number exactly.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(A.Records[r].Time), std::bit_cast<std::uint64_t>(B.Records[r].Time));
        ASSERT_EQ(A.Records[r].Samples.size(), B.Records[r].Samples.size());
        for (std::size_t d = 0; d < A.Records[r].Samples.size(); ++d) {
            const TClientSample &x = A.Records[r].Samples[d], &y = B.Records[r].Samples[d];
            EXPECT_EQ(std::bit_cast<Cardinal>(x.Humidity), std::bit_cast<Cardinal>(y.Humidity));
            EXPECT_EQ(std::bit_cast<Cardinal>(x.Temperature), std::bit_cast<Cardinal>(y.Temperature));
            EXPECT_EQ(x.Status, y.Status);
        }
    }
}

}  // namespace

TEST(ClientArchiveFile, OneDeviceThreeRecordsLaidOutByteByByte) {
    HeadlessApp app;
    const TZUVClientSettings block = ArchiveTestBlock({2});
    const auto archive = ArchiveTestRecords(3, 1);
    const std::string path = ArchiveTestPath("three.zuv");
    ASSERT_TRUE(WriteClientArchive(*archive, block, path));

    const std::vector<Byte> f = ArchiveFileBytes(path);
    // The records start at 71,944 and each takes an 8-byte time and one 12-byte sample: 71,944 + 3
    // x 20 = 72,004.
    ASSERT_EQ(f.size(), 72004u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 5), "ZUV03");
    EXPECT_EQ(f[5], 2);
    EXPECT_EQ(f[6] | f[7], 0);
    // The device count is at byte 8 and the record count at byte 12, both little-endian. The
    // damaged-file cases further down overwrite these same two fields.
    EXPECT_EQ(ArchiveBytesU32(f, 8), 1u);
    EXPECT_EQ(ArchiveBytesU32(f, 12), 3u);
    EXPECT_EQ(std::vector<Byte>(f.begin() + 16, f.begin() + 1040), std::vector<Byte>(1024, 0));
    EXPECT_EQ(std::vector<Byte>(f.begin() + 1040, f.begin() + 71936), ArchiveBlockBytes(block));
    const auto [header, data] = ZlibCrcs(path);
    // The CRC at 71936 covers everything before it, settings block included; the one at 71940
    // covers everything from 71944 to the end of the file.
    EXPECT_EQ(ArchiveBytesU32(f, 71936), header);
    EXPECT_EQ(ArchiveBytesU32(f, 71940), data);
    // The first record: its timestamp as a little-endian double, then the sample.
    EXPECT_EQ(std::bit_cast<double>(std::uint64_t(ArchiveBytesU32(f, 71944)) | std::uint64_t(ArchiveBytesU32(f, 71948)) << 32),
              45000.25);
    // A sample is three 4-byte fields with the humidity first, so it starts right after the 8-byte
    // time at 71944.
    EXPECT_EQ(std::bit_cast<float>(ArchiveBytesU32(f, 71952)), 40.0f);
    EXPECT_EQ(std::bit_cast<float>(ArchiveBytesU32(f, 71956)), -5.5f);
    EXPECT_EQ(ArchiveBytesU32(f, 71960), 0x29u);
    EXPECT_TRUE(app.Boxes().empty());
}

// A name that leads to no file is a wrong name: no such folder, a path through a file, or
// a folder of that name.
TEST(ClientArchiveFile, AFileThatCannotBeCreatedIsReported) {
    HeadlessApp app;
    WriteArchiveFileBytes(ArchiveTestPath("plain.zuv"), {1, 2, 3});
    std::filesystem::create_directories(ArchiveTestPath("folder.zuv"));
    const char* const names[] = {"no-such-folder/a.zuv", "plain.zuv/a.zuv", "folder.zuv"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string path = ArchiveTestPath(names[i]);
        // The answer is queued before the call because the box comes up inside WriteClientArchive.
        // Each pass adds one box, hence the i + 1 below.
        app.AnswerNextBox(IDOK);
        EXPECT_FALSE(WriteClientArchive(*ArchiveTestRecords(1, 1), ArchiveTestBlock(), path));
        ASSERT_EQ(app.Boxes().size(), i + 1);
        EXPECT_EQ(app.Boxes()[i].Text, "Неверное имя файла '" + path + "'");
        EXPECT_EQ(app.Boxes()[i].Caption, "Ошибка");
        EXPECT_EQ(app.Boxes()[i].Icon(), UINT(MB_ICONERROR));
    }
    // The attempt to write to a path through plain.zuv must leave that file's own three bytes as
    // they were.
    EXPECT_EQ(ArchiveFileBytes(ArchiveTestPath("plain.zuv")), (std::vector<Byte>{1, 2, 3}));
}

TEST(ClientArchiveFile, EverySavedFileReadsBackEqual) {
    HeadlessApp app;
    const struct {
        std::vector<Integer> polled;
        Integer records;
    } cases[] = {{{2}, 1}, {{2, 3, 247}, 5}, {{100, 200}, 12000}};  // the last spans several read and write pieces
    // The same path is written again for each case, from 1 record up to 12,000. The last case
    // holds 12,000 x (8 + 2 x 12) = 384,000 bytes of records, so the shorter files before it must
    // leave no trace.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        TZUVClientSettings block = ArchiveTestBlock(c.polled);
        const auto archive = ArchiveTestRecords(c.records, Integer(c.polled.size()));
        const std::string path = ArchiveTestPath("back.zuv");
        ASSERT_TRUE(WriteClientArchive(*archive, block, path));
        std::unique_ptr<TZUVClientSettings> read;
        const auto back = ReadClientArchive(path, read);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(ArchiveBlockBytes(*read), ArchiveBlockBytes(block));
        ExpectSameArchive(*back, *archive);
    }
    EXPECT_TRUE(app.Boxes().empty());
}

TEST(ClientArchiveFile, RecordsAddedOneByOneLeaveTheEarlierSamplesInPlace) {
    auto archive = NewClientArchive(2, 246);
    archive->Records[1].Samples[245] = {1, 2, 3};
    // Growing Records may move the record objects, but the samples they own must stay at the same
    // address. A pointer taken before 498 appends is therefore still expected to be good after
    // them.
    const TClientSample* kept = &archive->Records[1].Samples[245];
    for (Integer r = 2; r < 500; ++r) {
        AppendArchiveRecord(*archive);
        ++archive->RecordCount;
        // Each new record gets one marked sample, at its number modulo 246: record 245 marks the
        // last sample, record 246 the first again.
        archive->Records.back().Samples[Integer(r) % 246] = {Single(r), 0, Cardinal(r)};
    }
    EXPECT_EQ(&archive->Records[1].Samples[245], kept);
    EXPECT_EQ(kept->Status, 3u);
    for (Integer r = 2; r < 500; ++r) {
        const TClientArchiveRecord& record = archive->Records[size_t(r)];
        ASSERT_EQ(record.Samples.size(), 246u);
        EXPECT_EQ(record.Samples[size_t(r % 246)].Status, Cardinal(r)) << r;
        // The neighbour of the marked sample must still be 0, which shows that an appended record
        // starts cleared and does not share samples with another one.
        EXPECT_EQ(record.Samples[size_t((r + 1) % 246)].Status, 0u) << r;
    }
}

TEST(ClientArchiveFile, TheRecordCountLeavesThePendingRecordOut) {
    HeadlessApp app;
    auto archive = ArchiveTestRecords(3, 1);
    archive->RecordCount = 2;  // a stopped poll: its pending record is no longer counted
    const std::string path = ArchiveTestPath("pending.zuv");
    ASSERT_TRUE(WriteClientArchive(*archive, ArchiveTestBlock(), path));
    // Records still holds three entries, but the writer goes by RecordCount: 71,944 + 2 x 20 =
    // 71,984 bytes, where all three would make 72,004.
    EXPECT_EQ(ArchiveFileBytes(path).size(), 71984u);
}

namespace {

// One way to change a good file and what the reader must then do. A box and an opened archive do
// not exclude each other: damaged record data gives a warning and still opens.
struct ArchiveReadCase {
    const char* what;
    std::function<void(std::vector<Byte>&)> change;
    const char* text;  // the box's text before the name; "" for none
    const char* caption;
    UINT icon;
    bool opens;
};

// Both texts stop at the opening quote; the test adds the path and the ending that belongs to
// each.
const char* const ArchiveBadFormat = "Неверный формат файла '";
const char* const ArchiveDamaged = "Данные файла '";

// Offset counts from the start of the settings block. The header CRC is made right again
// afterwards, so the reader gets as far as judging the value instead of stopping at the checksum.
void SetBlockI32(std::vector<Byte>& F, std::size_t Offset, Integer V) {
    SetArchiveBytesU32(F, ClientArchiveBlockOffset + Offset, static_cast<Cardinal>(V));
    FixHeaderCrc(F);
}

// The edits apply to a file of 72,040 bytes: 71,944 and three records of 32. The position of a row
// gives its test name, so a row put in the middle renumbers those after it.
const ArchiveReadCase ArchiveReadCases[] = {
    {"untouched", [](std::vector<Byte>&) {}, "", "", 0, true},
    {"71,955 bytes", [](std::vector<Byte>& f) { f.resize(71955); }, ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"a block byte changed", [](std::vector<Byte>& f) { f[1040 + 1032 + 50] ^= 1; }, ArchiveBadFormat, "Ошибка",
     MB_ICONERROR, false},
    {"a record byte changed", [](std::vector<Byte>& f) { f[71944 + 32 + 8 + 3] ^= 0x40; }, ArchiveDamaged,
     "Предупреждение", MB_ICONWARNING, true},
    {"magic changed, header CRC made right",
     [](std::vector<Byte>& f) {
         // With the CRC matching, the reader opens the file whatever these two bytes say.
         f[0] = 'X';
         f[5] = 7;
         FixHeaderCrc(f);
     },
     "", "", 0, true},
    {"poll period 0", [](std::vector<Byte>& f) { SetBlockI32(f, 0, 0); }, ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"poll period -5", [](std::vector<Byte>& f) { SetBlockI32(f, 0, -5); }, ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"0 days per file", [](std::vector<Byte>& f) { SetBlockI32(f, 4, 0); }, ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"31 days per file", [](std::vector<Byte>& f) { SetBlockI32(f, 4, 31); }, ArchiveBadFormat, "Ошибка", MB_ICONERROR,
     false},
    {"30 days per file", [](std::vector<Byte>& f) { SetBlockI32(f, 4, 30); }, "", "", 0, true},
    {"more devices than polled",
     [](std::vector<Byte>& f) {
         // The settings block polls two addresses, and the header's device count has to agree with
         // it exactly: 3 is refused here and 1 in the next case.
         SetArchiveBytesU32(f, 8, 3);
         FixHeaderCrc(f);
     },
     ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"fewer devices than polled",
     [](std::vector<Byte>& f) {
         SetArchiveBytesU32(f, 8, 1);
         FixHeaderCrc(f);
     },
     ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"247 devices",
     [](std::vector<Byte>& f) {
         SetArchiveBytesU32(f, 8, 247);
         FixHeaderCrc(f);
     },
     ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"no records",
     [](std::vector<Byte>& f) {
         SetArchiveBytesU32(f, 12, 0);
         FixHeaderCrc(f);
     },
     ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"a billion records claimed",
     [](std::vector<Byte>& f) {
         // At 32 bytes each the claimed records would take 32,000,000,000 bytes, more than 32 bits
         // can hold, while the file has 96.
         SetArchiveBytesU32(f, 12, 1000000000);
         FixHeaderCrc(f);
     },
     ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    {"ends one byte early", [](std::vector<Byte>& f) { f.pop_back(); }, ArchiveBadFormat, "Ошибка", MB_ICONERROR, false},
    // The data CRC covers the records the header counts.
    {"bytes beyond the last record", [](std::vector<Byte>& f) { f.insert(f.end(), 7, 0); }, "", "", 0, true},
};

}  // namespace

class ClientArchiveRead : public ::testing::TestWithParam<ArchiveReadCase> {};

TEST_P(ClientArchiveRead, RefusesWarnsOrOpens) {
    const ArchiveReadCase& c = GetParam();
    HeadlessApp app;
    // Two devices, addresses 5 and 9, three records of 8 + 24 bytes.
    const auto archive = ArchiveTestRecords(3, 2);
    const std::string path = ArchiveTestPath("case.zuv");
    ASSERT_TRUE(WriteClientArchive(*archive, ArchiveTestBlock({5, 9}), path));
    std::vector<Byte> f = ArchiveFileBytes(path);
    c.change(f);
    WriteArchiveFileBytes(path, f);
    // An answer is queued only for the rows that expect a box.
    if (*c.text) app.AnswerNextBox(IDOK);

    std::unique_ptr<TZUVClientSettings> block;
    const auto read = ReadClientArchive(path, block);

    EXPECT_EQ(read != nullptr, c.opens);
    // The settings block is handed out exactly when an archive is; a refused file leaves the
    // caller's pointer null.
    EXPECT_EQ(block != nullptr, c.opens);
    if (*c.text) {
        ASSERT_EQ(app.Boxes().size(), 1u);
        const String tail = String(c.text) == ArchiveDamaged ? "' частично или полностью повреждены!" : "'";
        EXPECT_EQ(app.Boxes()[0].Text, c.text + path + tail);
        EXPECT_EQ(app.Boxes()[0].Caption, c.caption);
        EXPECT_EQ(app.Boxes()[0].Icon(), c.icon);
    } else {
        EXPECT_TRUE(app.Boxes().empty());
    }
    if (read == nullptr) return;
    ASSERT_EQ(read->RecordCount, 3);
    ASSERT_EQ(read->DeviceCount, 2);
    // The changed record byte is the top byte of record 1's second humidity value.
    const float expected = String(c.what) == "a record byte changed"
                               ? std::bit_cast<float>(std::bit_cast<Cardinal>(archive->Records[1].Samples[0].Humidity) ^
                                                      0x40000000u)
                               : archive->Records[1].Samples[0].Humidity;
    // Damaged data is passed on as it was read, neither cleared nor dropped. Record 1 starts 32
    // bytes in and its humidity 8 bytes later; byte 3 of that float is its top byte, so 0x40 there
    // is 0x40000000 in the value.
    EXPECT_EQ(read->Records[1].Samples[0].Humidity, expected);
}

// gtest allows only letters, digits and underscores in these names, so the index is used and not
// the row's text.
INSTANTIATE_TEST_SUITE_P(Files, ClientArchiveRead, ::testing::ValuesIn(ArchiveReadCases),
                         [](const auto& Info) { return "Case" + std::to_string(Info.index); });

TEST(ClientArchiveFile, AReadFailingPartWayKeepsTheCompleteRecords) {
    HeadlessApp app;
    const auto archive = ArchiveTestRecords(4, 1);
    TMemoryStream written;
    ASSERT_TRUE(WriteClientArchive(*archive, ArchiveTestBlock(), written));
    const auto* bytes = static_cast<const Byte*>(written.Memory());
    const std::vector<Byte> file(bytes, bytes + written.Size());
    // The stream gives out the header, two whole records of 20 bytes, and 11 bytes of the third:
    // its time and 3 bytes of the humidity.
    ArchiveShortReadStream failing(file, ClientArchiveHeaderSize + 2 * 20 + 11);  // in the middle of record 2

    app.AnswerNextBox(IDOK);
    std::unique_ptr<TZUVClientSettings> block;
    const auto read = ReadClientArchive(failing, "disk.zuv", block);

    ASSERT_NE(read, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(read->RecordCount, 2);
    // The partly read record is removed from Records as well, not just left out of the count.
    EXPECT_EQ(read->Records.size(), 2u);
    EXPECT_EQ(read->Records[1].Samples[0].Humidity, archive->Records[1].Samples[0].Humidity);
    ASSERT_EQ(app.Boxes().size(), 1u);
    EXPECT_EQ(app.Boxes()[0].Text, "Неверная длина файла 'disk.zuv'");
    EXPECT_EQ(app.Boxes()[0].Caption, "Ошибка");
    // The caption says error but the icon is a warning, as the records read so far are still
    // returned.
    EXPECT_EQ(app.Boxes()[0].Icon(), UINT(MB_ICONWARNING));
}

TEST(ClientArchiveFile, AFileThatCannotBeOpenedIsReported) {
    HeadlessApp app;
    const std::string path = ArchiveTestPath("missing.zuv");
    // A file left by an earlier run would otherwise be opened.
    std::remove(path.c_str());
    app.AnswerNextBox(IDOK, "Неверное имя файла '" + path + "'");
    std::unique_ptr<TZUVClientSettings> block;
    EXPECT_EQ(ReadClientArchive(path, block), nullptr);
    EXPECT_EQ(block, nullptr);
}

TEST(ClientArchiveFile, StemsCountWithoutLeadingZeros) {
    const struct {
        Word y, mo, d, h, mi;
        const char* stem;
    } cases[] = {{2013, 3, 5, 9, 7, "5_3_2013___9_7"},
                 {2024, 12, 31, 23, 59, "31_12_2024___23_59"},
                 {2000, 1, 1, 0, 0, "1_1_2000___0_0"}};
    // The 30 seconds are dropped, not rounded: 23:59:30 on 31 December stays 23_59 of the same
    // day.
    for (const auto& c : cases)
        EXPECT_EQ(ArchiveFileStem(EncodeDate(c.y, c.mo, c.d) + EncodeTime(c.h, c.mi, 30, 0)), c.stem);
}
