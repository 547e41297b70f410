// Instrument archive images: the ring read back in time order, and what the reader
// says of images it cannot use.
#include <gtest/gtest.h>

#include "tests/app/SimulatedInstrument.h"
#include "tests/app/client/ArchiveTestData.h"
#include "tests/support/HeadlessApp.h"

namespace {

// Builds archive images in memory, or takes one from the simulator, has ReadDeviceArchiveImage
// turn them into client records and a settings block, and checks both along with the message boxes
// shown on the way. RingBlock makes numbered blocks and JoinedBlocks lays them out in file order,
// which need not be time order. ReadTestImage then runs the reader and keeps what it returns. Box
// answers have to be queued before the read, because the boxes come up inside it. Times in the
// tests count from the constant below.
constexpr Integer RingStart = 1700000000;

TImageConnection ImageTestConnection() {
    TImageConnection c;
    c.TCP = true;
    c.MBTCPIP_RTU = false;
    c.SlaveAddress = 17;
    c.IPText = "127.000.000.001";
    c.PortText = "1502";
    return c;
}

std::vector<Byte> JoinedBlocks(std::initializer_list<std::vector<Byte>> Blocks) {
    std::vector<Byte> all;
    for (const auto& b : Blocks) all.insert(all.end(), b.begin(), b.end());
    return all;
}

// The two results of a read: the archive as return value and the settings block through the
// reader's out parameter. Both are null when the image gives no data.
struct TestImageRead {
    std::unique_ptr<TClientArchive> archive;
    std::unique_ptr<TZUVClientSettings> block;
};

TestImageRead ReadTestImage(const std::vector<Byte>& Image, const TImageConnection& Connection = ImageTestConnection()) {
    ArchiveShortReadStream stream(Image, Int64(Image.size()));
    TestImageRead r;
    // The name given here is the one quoted in the warning about a damaged file. The archive is
    // examined after the stream has gone out of scope.
    r.archive = ReadDeviceArchiveImage(stream, "ring.bin", Connection, r.block);
    return r;
}

// Humidity block j of a ring of 90-second entries, starting 13 entries after block j - 1.
std::vector<Byte> RingBlock(int J, bool BadCrc = false) {
    // A block spans 13 * 90 = 1170 s, so block 2 starts at RingStart + 2340 and its humidities run
    // from 300 to 312. The values alone therefore tell which block a record came from.
    return ArchiveImageBlock(RingStart + J * 13 * 90, 90, 0x80, ArchiveHumidityEntries(100.0f * (J + 1)), BadCrc);
}

void ExpectArchiveBox(const TRecordedBox& Box, const String& Text, const String& Caption, UINT Icon) {
    EXPECT_EQ(Box.Text, Text);
    EXPECT_EQ(Box.Caption, Caption);
    EXPECT_EQ(Box.Icon(), Icon);
}

}  // namespace

TEST(DeviceArchiveImage, TheRingIsReadFromItsOldestBlockOn) {
    HeadlessApp app;
    // Physically: block 2, a block with a bad CRC (and the latest time of all), block 0, block 1.
    const std::vector<Byte> image =
        JoinedBlocks({RingBlock(2), ArchiveImageBlock(RingStart + 99999, 90, 0x80, ArchiveHumidityEntries(7), true), RingBlock(0),
                RingBlock(1)});
    app.AnswerNextBox(IDOK);
    const TestImageRead r = ReadTestImage(image);

    ASSERT_NE(r.archive, nullptr);
    // Three good blocks of 13 entries make 39 records; the block with the bad CRC adds none,
    // though its time is the latest.
    ASSERT_EQ(r.archive->RecordCount, 39);
    ASSERT_EQ(r.archive->Records.size(), 39u);
    EXPECT_EQ(r.archive->DeviceCount, 1);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 13; ++k) {
            SCOPED_TRACE(testing::Message() << "block " << j << " entry " << k);
            const TClientArchiveRecord& rec = r.archive->Records[j * 13 + k];
            EXPECT_EQ(rec.Time, ArchiveUnixTime(Int64(RingStart) + j * 13 * 90 + 90 * k));
            EXPECT_EQ(rec.Samples[0].Humidity, 100.0f * (j + 1) + k);
            EXPECT_EQ(rec.Samples[0].Temperature, -100.0f * (j + 1) - k);
            // Bits 0 and 2 of the stored status survive: entry 0 gives 0xFF & 5 = 5, entry 1 gives
            // 4, entry 4 gives 1 and entry 5 gives 0.
            EXPECT_EQ(rec.Samples[0].Status, Cardinal((0xFF - k) & 5));
        }
    ASSERT_EQ(app.Boxes().size(), 1u);
    ExpectArchiveBox(app.Boxes()[0], "Загружено 3 блоков.", "Файл загружен", MB_ICONINFORMATION);

    const TZUVClientSettings& b = *r.block;
    EXPECT_EQ(b.PollPeriod, 90);
    EXPECT_EQ(b.DaysPerFile, 1);
    EXPECT_EQ(b.ClientMode, 0);
    EXPECT_EQ(b.ConnMode, 1);
    EXPECT_EQ(b.MBTCPIP_RTU, 0);
    // Address 17 comes from the connection; the other addresses from 2 to 247 must stay unpolled.
    for (Integer a = 2; a <= 247; ++a) EXPECT_EQ(b.Device(a).Polled, a == 17 ? 1 : 0) << a;
    const TZUVDeviceSettings& d = b.Device(17);
    EXPECT_EQ(d.Shown, 1);
    EXPECT_EQ(d.Colour, 255u);
    EXPECT_EQ(DeviceIPText(d), "127.0.0.1");
    EXPECT_EQ(d.Port, 1502);
}

TEST(DeviceArchiveImage, AnEmptyBlockInsideTheRingLosesNoData) {
    HeadlessApp app;
    // An empty block with a right CRC has the time 0, yet it bounds nothing.
    const std::vector<Byte> image =
        JoinedBlocks({RingBlock(0), ArchiveImageBlock(0, 0, 0, {}), RingBlock(1), RingBlock(2)});
    app.AnswerNextBox(IDOK, "Загружено 3 блоков.");
    const TestImageRead r = ReadTestImage(image);
    ASSERT_NE(r.archive, nullptr);
    EXPECT_EQ(r.archive->RecordCount, 39);
    // Were the time 0 taken for the point where the ring wraps, reading would start at block 1 and
    // the first record would be 1170 s later.
    EXPECT_EQ(r.archive->Records.front().Time, ArchiveUnixTime(RingStart));
}

TEST(DeviceArchiveImage, APartialTailIsWarnedOfAndIgnored) {
    HeadlessApp app;
    std::vector<Byte> image = JoinedBlocks({RingBlock(1), RingBlock(0)});
    // Two blocks of 128 bytes take 256, so the resize leaves 44 bytes of 0xEE that cannot form a
    // block.
    image.resize(300, 0xEE);
    app.AnswerNextBox(IDOK);
    app.AnswerNextBox(IDOK);
    const TestImageRead r = ReadTestImage(image);
    ASSERT_NE(r.archive, nullptr);
    EXPECT_EQ(r.archive->RecordCount, 26);
    // The order matters: the damage warning comes first, then the count of the blocks that were
    // still loaded.
    ASSERT_EQ(app.Boxes().size(), 2u);
    ExpectArchiveBox(app.Boxes()[0], "Файл 'ring.bin' поврежден!", "Предупреждение", MB_ICONWARNING);
    ExpectArchiveBox(app.Boxes()[1], "Загружено 2 блоков.", "Файл загружен", MB_ICONINFORMATION);
}

TEST(DeviceArchiveImage, ImagesWithoutUsableBlocksGiveNothing) {
    // The last case shows that a block with a right CRC and 13 entries still counts as empty when
    // its time is 0. The box count is 2 for the 100 bytes, where another box precedes the final
    // one.
    const struct {
        const char* what;
        std::vector<Byte> image;
        int boxes;
    } cases[] = {
        {"no bytes", {}, 1},
        {"less than a block", std::vector<Byte>(100, 1), 2},
        {"every CRC wrong", JoinedBlocks({RingBlock(0, true), RingBlock(1, true)}), 1},
        {"every good block empty", JoinedBlocks({ArchiveImageBlock(0, 90, 0x80, ArchiveHumidityEntries(1)), RingBlock(1, true),
                                           ArchiveImageBlock(0, 0, 0, {})}),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new app for each case starts with an empty list of boxes, so the count below belongs
        // to this image alone.
        HeadlessApp app;
        for (int i = 0; i < c.boxes; ++i) app.AnswerNextBox(IDOK);
        const TestImageRead r = ReadTestImage(c.image);
        EXPECT_EQ(r.archive, nullptr);
        EXPECT_EQ(r.block, nullptr);
        ASSERT_EQ(app.Boxes().size(), size_t(c.boxes));
        ExpectArchiveBox(app.Boxes().back(), "Нет данных для загрузки!", "Ошибка", MB_ICONWARNING);
    }
}

TEST(DeviceArchiveImage, KvrBlocksCarryTheValueTheSensorTypeAndTheRange) {
    HeadlessApp app;
    std::vector<ArchiveImageEntry> entries;
    // Value and range number differ from entry to entry, which lets the checks below tell whose
    // number ended up in the settings.
    for (int k = 0; k < 13; ++k) entries.push_back({0x40, 10.0f + k, 1000.0f + k});
    app.AnswerNextBox(IDOK, "Загружено 1 блоков.");
    const TestImageRead r = ReadTestImage(ArchiveImageBlock(RingStart, 0, 14, entries));

    ASSERT_NE(r.archive, nullptr);
    ASSERT_EQ(r.archive->RecordCount, 13);
    for (int k = 0; k < 13; ++k) {
        const TClientSample& s = r.archive->Records[k].Samples[0];
        EXPECT_EQ(r.archive->Records[k].Time, ArchiveUnixTime(RingStart));  // an interval of 0 stays 0
        EXPECT_EQ(s.Temperature, 10.0f + k);
        EXPECT_EQ(s.Humidity, 0.0f);
        EXPECT_EQ(s.Status, 4u);
    }
    EXPECT_EQ(r.block->ClientMode, 1);
    // The stored interval of 0 leaves the record times equal, but the settings get a period of 5 s
    // instead of 0.
    EXPECT_EQ(r.block->PollPeriod, 5);
    const TZUVDeviceSettings& d = r.block->Device(17);
    EXPECT_EQ(d.SensorType, 14);
    // Even entries carry the low end of the range and odd ones the high end, and a later entry
    // replaces an earlier one. That is why low may exceed high here.
    EXPECT_EQ(d.RangeLow, 1012.0f);   // entry 12, the last even one
    EXPECT_EQ(d.RangeHigh, 1011.0f);  // entry 11, the last odd one
}

TEST(DeviceArchiveImage, AKvrBlockAmidHumidityBlocksRepeatsTheLastValuesAsSensorErrors) {
    HeadlessApp app;
    std::vector<ArchiveImageEntry> kvr(13, ArchiveImageEntry{0, 5.0f, 6.0f});
    app.AnswerNextBox(IDOK);
    const TestImageRead r = ReadTestImage(JoinedBlocks({RingBlock(0), ArchiveImageBlock(RingStart + 13 * 90, 90, 14, kvr)}));
    ASSERT_NE(r.archive, nullptr);
    ASSERT_EQ(r.archive->RecordCount, 26);
    // Record 12 closes the humidity block with humidity 112, temperature -112 and status 0xF3 & 5
    // = 1. The 13 records after it must repeat those values with status 1 | 4 = 5, and none of the
    // 5.0 and 6.0 stored in the second block.
    const TClientSample last = r.archive->Records[12].Samples[0];
    for (int k = 13; k < 26; ++k) {
        const TClientSample& s = r.archive->Records[k].Samples[0];
        EXPECT_EQ(s.Humidity, last.Humidity);
        EXPECT_EQ(s.Temperature, last.Temperature);
        EXPECT_EQ(s.Status, last.Status | 4);
    }
    EXPECT_EQ(r.block->ClientMode, 0);
}

TEST(DeviceArchiveImage, TheSimulatorsRingOpensWithEveryBlockItHolds) {
    HeadlessApp app;
    const std::string path = ArchiveTestPath("sim-ring.bin");
    // A file left by an earlier run must not pass for the one the simulator writes now.
    std::remove(path.c_str());
    // Block 10 is the oldest, block 11 is empty, block 9 the newest.
    SimulatedInstrument sim({"--tcp", "127.0.0.1:0", "--instrument", "zuv-03.e", "--archive",
                             "blocks=12,first=10,last=2,start=1700000000,interval=60,empty=11", "--archive-image",
                             path});
    const std::vector<Byte> image = ArchiveFileBytes(path);
    ASSERT_EQ(image.size(), 12u * 128);

    app.AnswerNextBox(IDOK);
    const TestImageRead r = ReadTestImage(image);
    ASSERT_NE(r.archive, nullptr);
    ASSERT_EQ(r.archive->RecordCount, 11 * 13);
    ExpectArchiveBox(app.Boxes().back(), "Загружено 11 блоков.", "Файл загружен", MB_ICONINFORMATION);
    EXPECT_EQ(r.block->PollPeriod, 60);
    // Block 10 first, then blocks 0..9, each 13 entries of 60 s after the one before.
    for (int i = 0; i < 11 * 13; ++i) {
        const int block = i / 13, k = i % 13;
        // The empty block 11 yields no records but keeps its 780 s in time. Output block 0 starts
        // at RingStart, and output block 1, the ring's block 0, at RingStart + 2 * 780.
        const Int64 start = RingStart + Int64(block == 0 ? 0 : block + 1) * 13 * 60;
        EXPECT_EQ(r.archive->Records[i].Time, ArchiveUnixTime(start + 60 * k)) << i;
        const TClientSample& s = r.archive->Records[i].Samples[0];
        EXPECT_NEAR(s.Humidity, 45.3, 8.01) << i;
        EXPECT_NEAR(s.Temperature, 21.7, 3.01) << i;
        EXPECT_EQ(s.Status, 0u);
    }
}

TEST(DeviceArchiveImage, AnImageThatCannotBeOpenedIsReported) {
    HeadlessApp app;
    const std::string path = ArchiveTestPath("missing.bin");
    std::remove(path.c_str());
    app.AnswerNextBox(IDOK);
    // The block starts out non-null so that the check below proves a failed open clears it.
    auto block = std::make_unique<TZUVClientSettings>();
    EXPECT_EQ(ReadDeviceArchiveImage(path, block), nullptr);
    EXPECT_EQ(block, nullptr);
    ASSERT_EQ(app.Boxes().size(), 1u);
    ExpectArchiveBox(app.Boxes()[0], "Неверное имя файла '" + path + "'", "Ошибка", MB_ICONERROR);
}
