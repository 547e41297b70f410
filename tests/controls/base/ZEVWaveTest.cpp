// Sounds in memory and the string and wave lists that hold them: the header facts, what
// loads and what is refused, the item records in streams and list files.
#include <gtest/gtest.h>

#include <unistd.h>

#include "controls/base/ZEVStreams.h"
#include "controls/base/ZEVStringList.h"
#include "controls/base/ZEVWaveList.h"
#include "platform/rtl/Filer.h"
#include "tests/controls/base/LibraryFixture.h"
#include "tests/platform/rtl/TempFolder.h"

namespace {

using WaveTest = ControlLibraryTest;

// Written low byte first by shifts, so the result does not depend on the host's byte order. The
// braces list the four characters one by one, which keeps zero bytes: Le32(36) is 0x24 and three
// zeros, still four characters long.
std::string Le32(std::uint32_t V) {
    return {static_cast<char>(V), static_cast<char>(V >> 8), static_cast<char>(V >> 16), static_cast<char>(V >> 24)};
}
// Two bytes by the same rule: Le16(16) gives 0x10, 0x00.
std::string Le16(std::uint16_t V) { return {static_cast<char>(V), static_cast<char>(V >> 8)}; }

// The 44-byte header of a WAVE file with no samples.
std::string WaveHeader(std::uint16_t Tag, std::uint16_t Channels, std::uint16_t Bits = 16) {
    // Bytes for one sample of all channels together: 2 channels * 16 bits / 8 = 4, mono gives 2.
    const std::uint16_t align = static_cast<std::uint16_t>(Channels * Bits / 8);
    // The 36 counts what follows the first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's head. The data size stays 0 even when a test appends samples behind the
    // header. The byte rate is the sample rate times the alignment, 44100 * 4 = 176400 in stereo.
    return "RIFF" + Le32(36) + "WAVE" + "fmt " + Le32(16) + Le16(Tag) + Le16(Channels) + Le32(44100) +
           Le32(44100u * align) + Le16(align) + Le16(Bits) + "data" + Le32(0);
}

// Writing leaves the position at the end, so the stream is rewound before the wave reads it.
// Errors of the load pass through to the caller, which the refusal tests rely on.
void LoadBytes(TZEVWave& Wave, const std::string& Bytes) {
    TMemoryStream s;
    s.WriteBuffer(Bytes.data(), static_cast<Int64>(Bytes.size()));
    s.SetPosition(0);
    Wave.LoadFromStream(&s);
}

// Copies from the start whatever the stream's position is, so callers need not rewind first. The
// explicit size keeps zero bytes in the result.
std::string Bytes(TMemoryStream& S) { return {static_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size())}; }

TEST_F(WaveTest, TheHeaderGivesFormatChannelsRateAndBitsPerSample) {
    struct Case {
        std::uint16_t Tag, Channels;
        TZEVWaveFormat Format;
        TZEVChannelMode Mode;
    };
    // Three channels still load as PCM but have no mode of their own, and tag 3 makes the format
    // unknown while the channels are read all the same.
    const Case cases[] = {
        {1, 2, wfPCM, cmStereo}, {1, 1, wfPCM, cmMono}, {1, 3, wfPCM, cmUnknown}, {3, 2, wfUnknown, cmStereo}};
    for (const Case& c : cases) {
        TZEVWave wave;
        const std::string header = WaveHeader(c.Tag, c.Channels);
        ASSERT_EQ(header.size(), 44u);
        LoadBytes(wave, header);
        EXPECT_EQ(wave.Size(), 44) << c.Tag << "/" << c.Channels;
        EXPECT_EQ(wave.Format(), c.Format) << c.Tag << "/" << c.Channels;
        EXPECT_EQ(wave.ChannelMode(), c.Mode) << c.Tag << "/" << c.Channels;
        EXPECT_EQ(wave.SampleRate(), 44100);
        EXPECT_EQ(wave.Bits(), 16);  // the bits-per-sample field, not the block alignment (4 in stereo)
        // The size field inside the RIFF header, 8 less than the 44 bytes loaded.
        EXPECT_EQ(wave.GetInfo().Size, 36u);
    }
    // A wave that never loaded anything answers with zero and unknown values instead of raising an
    // error.
    TZEVWave empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.Bits(), 0);
    EXPECT_EQ(empty.ChannelMode(), cmUnknown);
}

TEST_F(WaveTest, ForeignFilesAreRefusedByNameAndEmptyFilesClear) {
    const String dir = FreshFolder();
    WriteBytes(dir + "good.wav", WaveHeader(1, 2));
    WriteBytes(dir + "text.wav", "This is a text file, not a sound.\r\n");
    WriteBytes(dir + "empty.wav", "");
    TZEVWave wave(dir + "good.wav");
    // Counted from here on: the load in the constructor came before the handler was set.
    int changes = 0;
    wave.OnChange = [&](TObject*) { ++changes; };
    try {
        wave.LoadFromFile(dir + "text.wav");
        FAIL() << "no error";
    } catch (const EInvalidWave& e) {
        EXPECT_EQ(e.Message(), "TZEVWave: Cannot open file " + dir + "text.wav");
    }
    // A refused file must leave the earlier sound in place and must not report a change.
    EXPECT_EQ(wave.Size(), 44);
    EXPECT_EQ(wave.ChannelMode(), cmStereo);
    EXPECT_EQ(changes, 0);
    // One too large for any sound a control plays is refused before it is read.
    WriteBytes(dir + "long.wav", WaveHeader(1, 2));
    // truncate grows the file to one byte over the limit without any samples being written. Its
    // start is a valid header, so the size alone is the reason to refuse it. The braces make the
    // sum an off_t.
    ASSERT_EQ(truncate(NativeFileName(dir + "long.wav").c_str(), off_t{MaxWaveFileBytes} + 1), 0);
    try {
        wave.LoadFromFile(dir + "long.wav");
        FAIL() << "no error";
    } catch (const EInvalidWave& e) {
        EXPECT_EQ(e.Message(), "TZEVWave: File " + dir + "long.wav is too large");
    }
    EXPECT_EQ(wave.Size(), 44);

    // A stream has no name to give.
    TMemoryStream text;
    text.WriteBuffer("plain words", 11);
    text.SetPosition(0);
    EXPECT_THROW(wave.LoadFromStream(&text), EInvalidWave);
    // A header that ends early cannot be checked.
    try {
        LoadBytes(wave, "RIFF\x24\0\0\0WAVEfmt ");
        FAIL() << "no error";
    } catch (const EErrorCheckingWave& e) {
        EXPECT_EQ(e.Message(), "GetWaveData: Cannot open file");
    }
    EXPECT_EQ(wave.Size(), 44);

    // An empty file is no error: it clears the sound and reports that once. This is the only
    // change counted, since the refused loads above reported none.
    wave.LoadFromFile(dir + "empty.wav");
    EXPECT_TRUE(wave.Empty());
    EXPECT_EQ(changes, 1);

    TZEVWaveInfo info;
    EXPECT_TRUE(ZEVGetWaveFileInfo(dir + "good.wav", info));
    EXPECT_EQ(info.Bits, 16);
    // A file that is not there answers false and raises nothing.
    EXPECT_FALSE(ZEVGetWaveFileInfo(dir + "missing.wav", info));
}

TEST_F(WaveTest, NothingPlaysWithoutAWaveDevice) {
    TZEVWave wave;
    EXPECT_FALSE(wave.Play());
    // The first Play had no sound at all. With a valid one loaded, the missing device is what
    // keeps the later calls from playing.
    LoadBytes(wave, WaveHeader(1, 2));
    EXPECT_FALSE(ZEVMMWavePossible());
    EXPECT_FALSE(wave.Play());
    EXPECT_FALSE(wave.PlaySoundExt(sdLoop));
}

TEST_F(WaveTest, WaveBlocksRoundTripPlainAndCompressed) {
    TZEVWave wave;
    // A run of 3000 equal bytes packs well, which the size comparison below depends on. The sound
    // is 44 + 3000 = 3044 bytes.
    LoadBytes(wave, WaveHeader(1, 1) + std::string(3000, '\x10'));
    TMemoryStream plain, packed;
    wave.SaveToStreamEx(&plain);
    wave.SaveCompressedToStream(&packed);
    // The plain block is a count of 4 bytes and then the sound: 4 + 3044 = 3048.
    EXPECT_EQ(plain.Size(), 4 + wave.Size());
    EXPECT_LT(packed.Size(), plain.Size());
    for (TMemoryStream* s : {&plain, &packed}) {
        s->SetPosition(0);
        TZEVWave back;
        // Each form has its own reader, so the two streams cannot be swapped.
        if (s == &plain) back.LoadFromStreamEx(s);
        else back.LoadCompressedFromStream(s);
        // Both waves are written out in the bare form, so the comparison sees only the sound and
        // not how it was stored.
        TMemoryStream a, b;
        wave.SaveToStream(&a);
        back.SaveToStream(&b);
        EXPECT_EQ(Bytes(a), Bytes(b));
    }
    // A count larger than what follows is refused before anything is taken.
    TMemoryStream lying;
    stWriteInteger(&lying, 0x7FFFFFFF);
    lying.WriteBuffer("RIFF", 4);
    lying.SetPosition(0);
    EXPECT_THROW(wave.LoadFromStreamEx(&lying), EReadError);
    // The sound loaded at the start survives the refused read.
    EXPECT_EQ(wave.Size(), 3044);
}

// The "Data" property appears once a sound stream exists, also an empty one.
TEST_F(WaveTest, TheDataPropertyIsStoredOnceAStreamExists) {
    TZEVWave wave;
    // Lets the wave describe its properties to a filer that writes nothing, and returns the names
    // of those it would store. An empty string means that nothing would be stored.
    auto defined = [&] {
        TMemoryStream s;
        TWriter w(&s);
        String names;
        struct Probe : TFiler {
            String* Names;
            explicit Probe(String* N) : TFiler(nullptr), Names(N) {}
            void DefineProperty(const String&, TReaderProc, TWriterProc, bool) override {}
            void DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc, bool HasData) override {
                // The property is announced in either case; only HasData tells whether it would be
                // written.
                if (HasData) *Names += Name;
            }
        } probe(&names);
        wave.DefineProperties(&probe);
        return names;
    };
    EXPECT_EQ(defined(), "");
    TMemoryStream out;
    wave.SaveToStream(&out);
    // Saving an empty wave writes no bytes, yet it has the lasting effect of creating the wave's
    // stream, so the same question gets another answer on the next line.
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(defined(), "Data");
    TMemoryStream data;
    wave.WriteData(&data);
    // The count alone, four zero bytes, with no sound behind it.
    EXPECT_EQ(Bytes(data), Le32(0));
    data.SetPosition(0);
    wave.ReadData(&data);  // a count of 0 reads back as no sound
    EXPECT_TRUE(wave.Empty());
}

TEST_F(WaveTest, EmptyItemsWriteOnlyTheirHeaderAndTheNextItemStillReads) {
    TZEVWaveList waves(nullptr);
    waves.Add();
    // Add returns the index of the new item, so the first item stays empty and this one, at index
    // 1, gets the content.
    waves.GetArrayItem(waves.Add())->SetDescription("ding");
    LoadBytes(*waves.GetArrayItem(1)->Wave(), WaveHeader(1, 2));
    TZEVStringList strings(nullptr);
    strings.Add();
    auto* second = strings.GetArrayItem(strings.Add());
    second->Items()->Add("Alpha");
    second->SetCompressed(true);

    TMemoryStream w, s;
    waves.GetArrayItem(0)->WriteData(&w);
    EXPECT_EQ(Bytes(w), std::string(1, '\0'));
    strings.GetArrayItem(0)->WriteData(&s);
    EXPECT_EQ(Bytes(s), std::string(1, '\0'));

    waves.SaveToStream(&w);
    strings.SaveToStream(&s);
    // Each stream begins with the single byte the empty item wrote above. The saved list starts
    // behind it, at position 1.
    w.SetPosition(1);
    s.SetPosition(1);
    TZEVWaveList wavesBack(nullptr);
    wavesBack.Add();
    LoadBytes(*wavesBack.GetArrayItem(0)->Wave(), WaveHeader(1, 1));
    TZEVStringList stringsBack(nullptr);
    // The mono item made just before must not survive: the count of 2 and the empty first item
    // below show that only the stream's items are there.
    wavesBack.Clear();
    wavesBack.LoadFromStream(&w);
    stringsBack.LoadFromStream(&s);
    ASSERT_EQ(wavesBack.Count(), 2);
    EXPECT_TRUE(wavesBack.GetArrayItem(0)->Wave()->Empty());
    EXPECT_EQ(wavesBack.GetArrayNameItem("ding"), wavesBack.GetArrayItem(1));
    // The second item reads correctly only if the empty one before it took exactly its own bytes
    // from the stream.
    EXPECT_EQ(wavesBack.GetArrayItem(1)->Wave()->ChannelMode(), cmStereo);
    ASSERT_EQ(stringsBack.Count(), 2);
    EXPECT_EQ(stringsBack.GetArrayItem(0)->Items()->Count(), 0);
    EXPECT_TRUE(stringsBack.GetArrayItem(1)->Compressed());
    EXPECT_EQ(stringsBack.GetArrayItem(1)->Items()->Text(), "Alpha\r\n");
}

TEST_F(WaveTest, ListFilesOfBothKindsReadBack) {
    const String dir = FreshFolder();
    TZEVStringList strings(nullptr);
    // The second pair lies outside ASCII and its item is stored compressed, so both the encoding
    // and the packing must round-trip.
    const char* words[][2] = {{"Alpha", "Beta"}, {"один", "два"}};
    for (auto& pair : words) {
        auto* item = strings.GetArrayItem(strings.Add());
        item->Items()->Add(pair[0]);
        item->Items()->Add(pair[1]);
    }
    strings.GetArrayItem(1)->SetCompressed(true);
    strings.SaveToFile(dir + "words.sll");
    // A byte of 8 and then the eight characters it counts. The hex escape ends before the Z, which
    // is no hex digit.
    EXPECT_EQ(FileBytes(dir + "words.sll").substr(0, 9), "\x08ZEVSLL30");
    TZEVStringList back(nullptr);
    back.LoadFromFile(dir + "words.sll");
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.GetArrayItem(0)->Items()->Text(), "Alpha\r\nBeta\r\n");
    EXPECT_EQ(back.GetArrayItem(1)->Items()->Strings(1), "два");

    TZEVWaveList waves(nullptr);
    waves.Add();
    auto* sound = waves.GetArrayItem(waves.Add());
    sound->SetCompressed(true);
    LoadBytes(*sound->Wave(), WaveHeader(1, 2));
    waves.SaveToFile(dir + "sounds.wvl");
    TZEVWave wave;
    // Reads one item straight from the file by its index, counted from 0. An item without sound
    // also succeeds and clears the wave: the second call empties the 44 bytes that the first one
    // loaded.
    EXPECT_TRUE(ZEVWVLGetItem(dir + "sounds.wvl", 1, &wave));
    EXPECT_EQ(wave.Size(), 44);
    EXPECT_TRUE(ZEVWVLGetItem(dir + "sounds.wvl", 0, &wave));
    EXPECT_TRUE(wave.Empty());

    // Copies: items assign header and content, a string item also takes plain lines.
    TZEVWaveListItem copy(nullptr);
    copy.Assign(sound);
    EXPECT_TRUE(copy.Compressed());
    EXPECT_EQ(copy.Wave()->Size(), 44);
    TStringList lines;
    lines.Add("x");
    // Assigning lines replaces the item's content: "Alpha" and "Beta" are gone afterwards, not
    // added to.
    back.GetArrayItem(0)->Assign(&lines);
    EXPECT_EQ(back.GetArrayItem(0)->Items()->Text(), "x\r\n");
}

} // namespace
