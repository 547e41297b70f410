/*
 * Checks ini files through two classes: TIniFile, whose writes reach the file at once, and
 * TMemIniFile, which holds the contents in memory until UpdateFile. Many tests prepare the file as
 * raw bytes, change it through an object and compare all its bytes, so order, line ends and
 * encoding count as well as values. The later tests cover refused writes: a file that is too
 * large, or could not be read, must keep its contents while the write raises EIniFileException.
 */
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "TempFolder.h"
#include "platform/rtl/FileText.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/PeakAllocation.h"
#include "tests/support/StringLines.h"

TEST(IniFile, CyrillicNamesRoundTripInCp1251WithCrLfInWrittenOrder) {
    String name = FreshFolder() + "Конфигуратор.ini";
    {
        TIniFile ini(name);
        ini.WriteString("Настройки", "Порт", "COM3");
        ini.WriteString("Настройки", "Адрес", "Прибор №1");
        ini.WriteString("Latin", "b", "2");
        ini.WriteString("Latin", "a", "1");
        ini.WriteString("настройки", "ПОРТ", "COM4");  // same section and key, any case
    }
    // Every write is in the file at once: Windows-1251 bytes, CR LF lines.
    EXPECT_EQ(FileBytes(name),
              "[Настройки]\r\nПорт=COM4\r\nАдрес=Прибор №1\r\n\r\n[Latin]\r\nb=2\r\na=1\r\n");
    // A new object has to take its values from the file, so this checks the stored encoding and
    // not the first object's memory. Cyrillic names match in any case too.
    TIniFile again(name);
    EXPECT_EQ(again.ReadString("НАСТРОЙКИ", "адрес", ""), "Прибор №1");
    TStringList keys;
    again.ReadSection("Latin", &keys);
    EXPECT_EQ(Lines(keys), (std::vector<String>{"b", "a"}));
}

TEST(IniFile, TypedReadsFallBackToTheDefault) {
    String name = FreshFolder() + "typed.ini";
    WriteBytes(name,
               "[S]\nbad=abc\nhex=0x1F\ndollar=$10\nneg = -5 \nempty=\nyes=1\nfloat=2,5\nfloatDot=1.25\n"
               "date=31.12.2023\ntime=13:05:09\nbaddate=31.02.2023\n");
    TIniFile ini(name);
    struct IntCase {
        const char* key;
        int expected;
    };
    // Both 0x1F and $10 are read as hexadecimal, giving 31 and 16, and the spaces around "neg = -5
    // " do not count. Text that is no number, an empty value and a missing key all give the
    // default, 7.
    for (IntCase c : {IntCase{"bad", 7}, IntCase{"hex", 31}, IntCase{"dollar", 16}, IntCase{"neg", -5},
                      IntCase{"empty", 7}, IntCase{"missing", 7}}) {
        EXPECT_EQ(ini.ReadInteger("S", c.key, 7), c.expected) << c.key;
    }
    EXPECT_TRUE(ini.ReadBool("S", "yes", false));
    // The value is abc; a default of true tells the fallback from a plain false.
    EXPECT_TRUE(ini.ReadBool("S", "bad", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "float", 0), 2.5);
    // Numbers are read with the current format settings, as they were written.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "floatDot", 9.5), 9.5);
    const TFormatSettings saved = GetFormatSettings();
    TFormatSettings dot = saved;
    dot.DecimalSeparator = '.';
    SetFormatSettings(dot);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "floatDot", 0), 1.25);
    SetFormatSettings(saved);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "bad", 9.5), 9.5);
    // A date is a count of days, 45291 for 31.12.2023, and a time is a fraction of a day: 13:05:09
    // is 47109 seconds out of 86400.
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "date", 0), 45291.0);
    EXPECT_NEAR(ini.ReadTime("S", "time", 0), (13 * 3600 + 5 * 60 + 9) / 86400.0, 1e-9);
    // 31 February must give the default, not roll over into March.
    EXPECT_DOUBLE_EQ(ini.ReadDate("S", "baddate", 1.0), 1.0);

    ini.WriteInteger("W", "i", -12);
    ini.WriteBool("W", "b", true);
    ini.WriteFloat("W", "f", 0.1);
    ini.WriteDateTime("W", "dt", 45291.5);
    TStringList values;
    ini.ReadSectionValues("W", &values);
    // A Boolean is stored as 1, and the half day in 45291.5 as 12:00:00. The test sets no Russian
    // profile itself, so the comma and the date layout depend on the one in force when it starts.
    EXPECT_EQ(Lines(values), (std::vector<String>{"i=-12", "b=1", "f=0,1", "dt=31.12.2023 12:00:00"}));
    EXPECT_DOUBLE_EQ(ini.ReadDateTime("W", "dt", 0), 45291.5);
}

TEST(IniFile, SectionsErasingAndExistence) {
    String name = FreshFolder() + "s.ini";
    WriteBytes(name, "; settings\r\n[A]\r\nx=1\r\n; keep me\r\n\r\n[B]\r\ny=2\r\n[C]\r\n");
    TIniFile ini(name);
    TStringList sections;
    ini.ReadSections(&sections);
    EXPECT_EQ(Lines(sections), (std::vector<String>{"A", "B", "C"}));
    EXPECT_TRUE(ini.SectionExists("c"));
    EXPECT_TRUE(ini.ValueExists("a", "X"));
    EXPECT_FALSE(ini.ValueExists("A", "y"));
    // With B erased and x deleted, A has no key left, so z goes below the comment and above the
    // blank line that closes the section.
    ini.EraseSection("B");
    ini.DeleteKey("A", "x");
    ini.WriteString("A", "z", "3");
    EXPECT_FALSE(ini.SectionExists("B"));
    // Comments and blank lines the program did not touch stay; a new key goes
    // after the section's last key, or before its closing blank lines.
    EXPECT_EQ(FileBytes(name), "; settings\r\n[A]\r\n; keep me\r\nz=3\r\n\r\n[C]\r\n");
}

TEST(IniFile, SeesChangesMadeThroughAnotherObject) {
    String name = FreshFolder() + "shared.ini";
    // Made before the file exists: a read then gives the default and raises nothing.
    TIniFile reader(name);
    EXPECT_EQ(reader.ReadString("S", "k", "none"), "none");
    TIniFile writer(name);
    writer.WriteString("S", "k", "v1");
    EXPECT_EQ(reader.ReadString("S", "k", "none"), "v1");
    writer.WriteString("S", "k", "v2");
    // v2 is as long as v1, so the size of the file alone cannot tell the reader that it changed.
    EXPECT_EQ(reader.ReadString("S", "k", "none"), "v2");
}

TEST(IniFile, WriteIntoAMissingFolderRaises) {
    TIniFile ini(FreshFolder() + "no/such/folder.ini");
    EXPECT_EQ(ini.ReadInteger("S", "k", 3), 3);
    EXPECT_THROW(ini.WriteInteger("S", "k", 1), EIniFileException);
    // The refused value 1 must not stay behind in memory and be read as if it had been stored.
    EXPECT_EQ(ini.ReadInteger("S", "k", 3), 3);
}

TEST(MemIniFile, WritesTheFileOnlyOnUpdate) {
    String folder = FreshFolder();
    String name = folder + "mem.ini";
    WriteBytes(name, "[S]\r\nold=1\r\n");
    auto mem = std::make_unique<TMemIniFile>(name);
    mem->WriteString("S", "new", "Значение");
    EXPECT_EQ(FileBytes(name), "[S]\r\nold=1\r\n");
    mem->UpdateFile();
    EXPECT_EQ(FileBytes(name), "[S]\r\nold=1\r\nnew=Значение\r\n");

    mem->Rename(folder + "other.ini", false);  // keeps what it holds
    mem->UpdateFile();
    // Read by a new object, so the contents carried over by Rename must really be in the second
    // file.
    EXPECT_EQ(TMemIniFile(folder + "other.ini").ReadString("S", "NEW", ""), "Значение");
    mem->Clear();
    EXPECT_FALSE(mem->SectionExists("S"));

    TStringList lines;
    lines.SetText("[X]\r\na=b");
    // The section and key come from the list's lines; the last one counts although it has no line
    // end.
    mem->SetStrings(&lines);
    EXPECT_EQ(mem->ReadString("x", "A", ""), "b");
}

TEST(IniFile, ASettingsFilePastItsBoundIsNeitherReadNorReplaced) {
    // 100 MB of one line: no settings file holds that. Its size alone decides, before
    // anything is read.
    const String name = FreshFolder() + "settings.ini";
    WriteBytes(name, "[S]\r\nK=stored");
    // Truncating to a larger size extends the file with zero bytes, so K's line grows to 100 MB
    // without the test writing them.
    const off_t size = off_t{100} << 20;
    ASSERT_EQ(truncate(NativeFileName(name).c_str(), size), 0);
    const String refused = "Ошибка записи файла '" + name + "': " + SSettingsFileTooLarge;
    {
        // Starts before the two objects are made, so that their loading counts: a peak under 1 MB
        // shows the contents were not brought into memory.
        TPeakAllocation peak;
        TMemIniFile mem(name);
        TIniFile ini(name);
        EXPECT_EQ(mem.ReadString("S", "K", "default"), "default");
        EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");
        EXPECT_LT(peak.Peak(), std::size_t{1} << 20);
        mem.WriteString("S", "K", "new");
        try {
            mem.UpdateFile();
            ADD_FAILURE() << "replaced";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), refused);
        }
        EXPECT_THROW(ini.WriteString("S", "K", "new"), EIniFileException);
        // After the refused write the object still gives the default, not the value it failed to
        // store.
        EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");
    }
    EXPECT_EQ(FileSizeOf(name), size);
    // Thirteen bytes are the whole text written at the start: five for the section line and eight
    // for K=stored. With the size, they show that the file was left alone.
    std::string head(13, '\0');
    std::ifstream(NativeFileName(name), std::ios::binary).read(head.data(), 13);
    EXPECT_EQ(head, "[S]\r\nK=stored");
    // One at the bound is a settings file.
    ASSERT_EQ(truncate(NativeFileName(name).c_str(), off_t{MaxSettingsFileBytes}), 0);
    // The bound itself is allowed. Zero bytes follow the value in the file, so only its first six
    // characters are compared.
    TMemIniFile whole(name);
    EXPECT_EQ(whole.ReadString("S", "K", "default").substr(0, 6), "stored");
}

TEST(IniFile, ASettingsFileThatIsThereButCouldNotBeReadIsNeverWrittenOver) {
    // What was read in its place is no more than defaults: written, they would wipe the
    // file's settings. Each cause on the thread that reads; the write comes after, with
    // the file readable again, and is refused all the same.
    const String folder = FreshFolder();
    const String name = folder + "settings.ini";
    const std::string text = "[Settings]\r\nNetAddr=33\r\n";
    // Each case runs the given read with its cause in force. It returns an empty text, or the
    // reason the cause could not be arranged, which skips the test; error is the code ReadError
    // must then report.
    const struct {
        const char* what;
        std::function<std::string(const std::function<void()>&)> under;
        int error;
    } cases[] = {
        {"held by another",
         [&](const std::function<void()>& Read) {
             // The exclusive hold ends when the lambda returns, so the file is free again before
             // the first write.
             TFileStream holder(name, fmOpenReadWrite | fmShareExclusive);
             Read();
             return std::string();
         },
         EBUSY},
        {"no access", [](const std::function<void()>& Read) { return WithSystemCallFailing(SYS_openat, EACCES, Read); },
         EACCES},
        {"a failing disk", [](const std::function<void()>& Read) { return WithSystemCallFailing(SYS_read, EIO, Read); },
         EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each cause, since the pass before ends with a Log line added to the
        // file.
        WriteBytes(name, text);
        std::unique_ptr<TMemIniFile> mem;
        std::unique_ptr<TIniFile> ini;
        const std::string why = c.under([&] {
            // Both objects are made inside the call, so that their first read meets the failure.
            mem = std::make_unique<TMemIniFile>(name);
            ini = std::make_unique<TIniFile>(name);
        });
        if (!why.empty()) GTEST_SKIP() << why;
        EXPECT_EQ(mem->ReadError(), c.error);
        // The file says 33, but only the default is known here; saving this state would lose the
        // real address.
        EXPECT_EQ(mem->ReadInteger("Settings", "NetAddr", 247), 247);
        mem->WriteInteger("Settings", "Log", 1);
        try {
            // The object remembers its failed read. That the file can be read by now does not
            // help, because its settings never reached memory.
            mem->UpdateFile();
            ADD_FAILURE() << "written over";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), "Ошибка записи файла '" + name + "': Файл не удалось прочитать (" +
                                       FileOpenErrorText(c.error) + "): он оставлен как есть");
        }
        EXPECT_EQ(FileBytes(name), text);
        // The file read on its own reads again before a write: readable now, it is kept.
        EXPECT_EQ(ini->ReadError(), c.error);
        ini->WriteInteger("Settings", "Log", 1);
        EXPECT_EQ(FileBytes(name), text + "Log=1\r\n");
    }
    // A file not there yet is made from what is in memory.
    TMemIniFile missing(folder + "new.ini");
    // A missing file is no read error: the code is 0, and so the update may create it.
    EXPECT_EQ(missing.ReadError(), 0);
    missing.WriteInteger("Settings", "NetAddr", 33);
    missing.UpdateFile();
    EXPECT_EQ(FileBytes(folder + "new.ini"), text);
}
