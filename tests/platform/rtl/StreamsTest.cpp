/*
 * Checks the stream classes against real files, memory, text and registered resources. The file
 * tests work in a fresh folder and compare what a stream reports with the bytes found on disk, so
 * a stream's scope or its writes have to be finished before the file is looked at. Reading,
 * writing and seeking share one position per stream, and most expected numbers follow from tracing
 * that position through the calls.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "TempFolder.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"

TEST(FileStream, AFileThatCannotBeOpenedRaisesWithItsNameAndTheReason) {
    const String folder = FreshFolder();
    String name = folder + "нет такого.bin";
    try {
        TFileStream stream(name, fmOpenRead | fmShareDenyWrite);
        // FAIL() returns from the test and throws nothing, so the handler below is reached just by
        // the expected exception.
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + name + "\". Файл не найден");
        // errno has to survive building the message and throwing, so that a handler can still tell
        // the cause.
        EXPECT_EQ(errno, ENOENT);
    }
    try {
        TFileStream stream(folder, fmOpenRead | fmShareDenyWrite);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + folder + "\". Это папка");
    }
    String inMissingFolder = FreshFolder() + "no\\such\\folder.bin";
    try {
        TFileStream stream(inMissingFolder, fmCreate);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + inMissingFolder + "\". Папка не найдена");
    }
}

TEST(FileStream, WritesReadsAndSeeksUnderACyrillicName) {
    String folder = FreshFolder();
    String name = folder + "архив\\данные.bin";
    ASSERT_TRUE(ForceDirectories(folder + "архив"));
    {
        // The inner block closes the stream before the file is read back and opened again for
        // reading and writing.
        TFileStream out(name, fmCreate);
        out.WriteBuffer("0123456789", 10);
        EXPECT_EQ(out.Size(), 10);
    }
    // On disk the name is UTF-8 and the backslash a folder separator.
    EXPECT_EQ(FileBytes(folder + "архив/данные.bin"), "0123456789");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(NativeFileName(folder)) / u8"архив" / u8"данные.bin"));

    TFileStream in(name, fmOpenReadWrite);
    char buf[4] = {};
    EXPECT_EQ(in.Seek(-3, soEnd), 7);
    in.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    in.SetPosition(2);
    in.WriteBuffer("ab", 2);
    // The write at 2 left the position at 4, so one step on is 5. The file is then 01ab456789, and
    // cutting it to 6 bytes leaves 01ab45.
    EXPECT_EQ(in.Seek(1, soCurrent), 5);
    in.SetSize(6);
    EXPECT_EQ(FileBytes(name), "01ab45");
}

TEST(FileStream, ShortReadBufferRaisesTheReadError) {
    String name = FreshFolder() + "short.bin";
    WriteBytes(name, "abc");
    TFileStream in(name, fmOpenRead | fmShareDenyWrite);
    char buf[8];
    try {
        in.ReadBuffer(buf, 8);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    // The failed ReadBuffer has already consumed the three bytes, so the position is at the end
    // and nothing is left.
    EXPECT_EQ(in.Read(buf, 8), 0);  // plain Read just reports what it got
}

TEST(FileStream, ShareFlagsKeepOthersOut) {
    struct Case {
        Word first, second;
        bool allowed;
    };
    const Case cases[] = {
        {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
        {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyNone, true},
        {fmOpenRead | fmShareExclusive, fmOpenRead | fmShareDenyNone, false},
        {fmOpenRead | fmShareDenyWrite, fmOpenWrite | fmShareDenyWrite, false},
        {fmOpenReadWrite, fmOpenRead | fmShareDenyNone, false},  // compatibility mode is exclusive
        {fmOpenRead | fmShareDenyWrite, fmCreate, false},
    };
    String name = FreshFolder() + "shared.bin";
    WriteBytes(name, "data");
    for (const Case& c : cases) {
        // Opened anew for each case and closed at the end of the pass, so one case's share mode
        // does not reach into the next.
        TFileStream first(name, c.first);
        bool opened = true;
        try {
            TFileStream second(name, c.second);
        } catch (const EStreamError& e) {
            opened = false;
            EXPECT_NE(e.Message().find("\". Файл занят"), String::npos) << e.Message();
        }
        EXPECT_EQ(opened, c.allowed) << std::hex << c.first << " then " << c.second;
    }
    EXPECT_EQ(FileBytes(name), "data");  // a refused fmCreate truncates nothing
}

TEST(MemoryStream, GrowsReadsBackAndCopies) {
    TMemoryStream mem;
    mem.SetPosition(4);
    mem.WriteBuffer("xy", 2);  // past the end: the gap is zeros
    EXPECT_EQ(mem.Size(), 6);
    EXPECT_EQ(std::memcmp(mem.Memory(), "\0\0\0\0xy", 6), 0);

    TStringStream source("hello, world");
    source.SetPosition(7);
    TMemoryStream all;
    // The source stands at 7, yet 12 bytes arrive: a count of 0 goes back to the start first.
    EXPECT_EQ(all.CopyFrom(&source, 0), 12);  // 0 copies the whole source
    EXPECT_EQ(std::string(static_cast<const char*>(all.Memory()), 12), "hello, world");
    source.SetPosition(7);
    TMemoryStream part;
    // A count other than 0 starts at the current position: 7 + 5 = 12 reaches the end, so asking
    // for one more byte raises.
    part.CopyFrom(&source, 5);
    EXPECT_EQ(part.Size(), 5);
    EXPECT_THROW(part.CopyFrom(&source, 1), EReadError);

    String name = FreshFolder() + "mem.bin";
    all.SaveToFile(name);
    TMemoryStream loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.Size(), 12);
    char c = 0;
    loaded.SetPosition(11);
    EXPECT_EQ(loaded.Read(&c, 1), 1);
    EXPECT_EQ(c, 'd');
    EXPECT_EQ(loaded.Read(&c, 1), 0);
}

TEST(StringStream, ReadsAndWritesText) {
    TStringStream s("abcdef");
    EXPECT_EQ(s.ReadString(2), "ab");
    // The write starts at 2, where the read stopped, and drops the rest of the old text, so ef is
    // gone too. Seeking to 10 then stops at the new end, 4.
    s.WriteString("XY");  // the text ends where the write ends
    EXPECT_EQ(s.DataString(), "abXY");
    EXPECT_EQ(s.Seek(10, soBeginning), 4);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadString(100), "abXY");
}

TEST(ResourceStream, ReadsARegisteredResourceAndRefusesMissingOnes) {
    static const char data[] = "GLYPHS";
    RegisterResource("RCDATA", "ZEVTEST", data, 6);
    // A resource with a number is registered under # and its digits, and the constructor taking
    // 101 finds it there. Names are matched without regard to case, as zevtest shows.
    RegisterResource("RCDATA", "#101", data, 3);
    TResourceStream byName("zevtest", "RCDATA");
    EXPECT_EQ(byName.Size(), 6);
    TResourceStream byId(101, "RCDATA");
    char buf[3];
    byId.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "GLY");
    EXPECT_THROW(byId.WriteBuffer("x", 1), EStreamError);
    try {
        TResourceStream missing("NOPE", "RCDATA");
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NOPE not found");
    }
}
