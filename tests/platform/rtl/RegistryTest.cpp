/*
 * Checks a registry kept as files, one .reg file for each root key, in the folder that
 * REGISTRY_DIR names. The fixture points that variable at a fresh folder, so a test meets only the
 * keys it made itself. Several tests write through one object, let it go out of scope and look
 * through a second one, which shows what was stored rather than what the writer remembers. The
 * ini-style classes are checked against a plain TRegistry on the same keys, which shows the type
 * each value really has. The last two tests damage or block a hive file and check that it is not
 * overwritten.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "TempFolder.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/StringList.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/StringLines.h"

namespace {
// Each test starts on an empty registry folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("REGISTRY_DIR");
        // The text is copied at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        FOld = old != nullptr ? old : "";
        FFolder = FreshFolder();
        setenv("REGISTRY_DIR", NativeFileName(FFolder).c_str(), 1);
    }
    void TearDown() override { setenv("REGISTRY_DIR", FOld.c_str(), 1); }
    String FFolder;
    std::string FOld;
};
}  // namespace

TEST_F(RegistryTest, ValueOutlivesTheObjectThatWroteIt) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Maker\\Конфигуратор", true));
        reg.WriteString("Порт", "COM1");
        reg.WriteInteger("Count", 42);
        reg.WriteBool("On", true);
        reg.WriteFloat("Ratio", 0.25);
    }
    // The writer never chose a root key and this object names HKEY_CURRENT_USER, so finding the
    // key shows that this root is the default. The lower-case path and value name show that lookup
    // ignores case, for Cyrillic letters too.
    TRegistry other;
    other.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(other.OpenKey("software\\maker\\конфигуратор", false));
    EXPECT_EQ(other.ReadString("порт"), "COM1");
    EXPECT_EQ(other.ReadInteger("Count"), 42);
    EXPECT_TRUE(other.ReadBool("On"));
    EXPECT_DOUBLE_EQ(other.ReadFloat("Ratio"), 0.25);
    EXPECT_EQ(other.GetDataType("Count"), rdInteger);
    // The size of a string counts its terminating zero: four characters of COM1 and one more make
    // 5.
    EXPECT_EQ(other.GetDataSize("Порт"), 5);
    EXPECT_TRUE(FileExists(FFolder + "HKEY_CURRENT_USER.reg"));
}

TEST_F(RegistryTest, HiveFileReadsBackEveryKindOfValue) {
    // Holds what a text file format has to escape: its own quote and escape characters, a line
    // break and a control character. The space after \x01 ends the hex escape, which would
    // otherwise take in the e of "end".
    const String awkward = "quote \" backslash \\ line\r\nnext \x01 end";
    const unsigned char bytes[] = {0, 1, 0xFE, 0xFF};
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(reg.OpenKey("A\\Б", true));
        reg.WriteString("", "default");
        reg.WriteString("text", awkward);
        reg.WriteExpandString("expand", "%HOME%");
        reg.WriteInteger("int", -7);
        reg.WriteBinaryData("bin", bytes, 4);
        ASSERT_TRUE(reg.CreateKey("Empty"));
    }
    // A copy in a folder no object has read yet is parsed from the file alone.
    String copy = FreshFolder();
    std::filesystem::copy_file(NativeFileName(FFolder + "HKEY_LOCAL_MACHINE.reg"),
                               NativeFileName(copy + "HKEY_LOCAL_MACHINE.reg"));
    // The folder is switched in the middle of the test, so the objects made from here on look in
    // the copy. TearDown still puts the outer value back.
    setenv("REGISTRY_DIR", NativeFileName(copy).c_str(), 1);
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly("A\\Б"));
    EXPECT_EQ(reg.ReadString(""), "default");
    EXPECT_EQ(reg.ReadString("text"), awkward);
    EXPECT_EQ(reg.GetDataType("expand"), rdExpandString);
    EXPECT_EQ(reg.ReadInteger("int"), -7);
    unsigned char got[8] = {};
    // The buffer has room for 8 bytes, but the result is the size of the stored value, 4.
    EXPECT_EQ(reg.ReadBinaryData("bin", got, sizeof got), 4);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 4), std::vector<unsigned char>(bytes, bytes + 4));
    TStringList keys;
    reg.GetKeyNames(&keys);
    EXPECT_EQ(Lines(keys), (std::vector<String>{"Empty"}));
}

TEST_F(RegistryTest, MissingAndMistypedValuesAndReadOnlyKeys) {
    TRegistry reg;
    // Opening a missing key without asking for its creation answers false instead of throwing, and
    // the next check shows that it left no key behind.
    EXPECT_FALSE(reg.OpenKey("Nowhere", false));
    EXPECT_FALSE(reg.KeyExists("Nowhere"));
    // No key is open after the failed OpenKey, so the write has nowhere to go and throws. FAIL()
    // returns from the test, so a write that wrongly succeeds cannot slip past the handler.
    try {
        reg.WriteString("x", "y");
        FAIL();
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'x'");
    }
    ASSERT_TRUE(reg.OpenKey("Key", true));
    reg.WriteString("text", "abc");
    // A missing value reads as an empty string and has size -1, but reading it as an integer
    // throws, since no integer could stand for "not there".
    EXPECT_EQ(reg.ReadString("missing"), "");
    EXPECT_EQ(reg.GetDataSize("missing"), -1);
    try {
        reg.ReadInteger("missing");
        FAIL();
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to get data for 'missing'");
    }
    try {
        reg.ReadInteger("text");
        FAIL();
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Invalid data type for 'text'");
    }
    TRegistry readOnly(KEY_READ);
    ASSERT_TRUE(readOnly.OpenKey("Key", false));
    EXPECT_THROW(readOnly.WriteInteger("n", 1), ERegistryException);
    // On a read-only key a write throws, while a deletion only answers false.
    EXPECT_FALSE(readOnly.DeleteValue("text"));
}

TEST_F(RegistryTest, KeysOpenRelativeOrAbsoluteAndDeleteWithTheirSubkeys) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Maker", true));
    ASSERT_TRUE(reg.OpenKey("App\\1.0", true));  // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\Maker\\App\\1.0");
    reg.WriteString("v", "1");
    // The leading backslash starts again from the root. Without it the path would be looked for
    // below App\1.0, the key now open.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Maker", false));
    EXPECT_TRUE(reg.HasSubKeys());
    EXPECT_TRUE(reg.KeyExists("App\\1.0"));
    // App still has the subkey 1.0, so this deletion has to take the whole branch with it.
    EXPECT_TRUE(reg.DeleteKey("App"));
    EXPECT_FALSE(reg.KeyExists("App\\1.0"));
    EXPECT_FALSE(reg.HasSubKeys());
    // With no key open, CurrentKey is 0 and a path without a leading backslash starts at the root
    // again, which is why the last check gives the path in full.
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentKey(), 0u);
    EXPECT_TRUE(reg.KeyExists("Software\\Maker"));
}

TEST_F(RegistryTest, RegistryIniFileKeepsSectionsAsSubkeys) {
    {
        TRegistryIniFile ini("Software\\Maker\\Grid");
        ini.WriteInteger("Columns", "Width0", 64);
        ini.WriteString("Columns", "Title", "Дата");
        ini.WriteBool("Print", "Landscape", true);
        ini.WriteString("", "Root", "here");  // the base key itself
    }
    TRegistryIniFile ini("Software\\Maker\\Grid");
    EXPECT_EQ(ini.ReadInteger("columns", "width0", 0), 64);
    // The value was written as an integer, and reading it as a string yields its decimal text.
    EXPECT_EQ(ini.ReadString("Columns", "Width0", ""), "64");
    EXPECT_EQ(ini.ReadString("Columns", "Title", ""), "Дата");
    // Text that is no number gives the caller's default instead of the exception TRegistry throws
    // for a mistyped value.
    EXPECT_EQ(ini.ReadInteger("Columns", "Title", -1), -1);
    EXPECT_TRUE(ini.ReadBool("Print", "Landscape", false));
    EXPECT_EQ(ini.ReadString("Missing", "x", "def"), "def");
    TStringList sections;
    ini.ReadSections(&sections);
    EXPECT_EQ(Lines(sections), (std::vector<String>{"Columns", "Print"}));
    TStringList values;
    ini.ReadSectionValues("Columns", &values);
    // Values are listed in the order they were written; sorted by name, Title would come before
    // Width0.
    EXPECT_EQ(Lines(values), (std::vector<String>{"Width0=64", "Title=Дата"}));

    TRegistry direct;
    ASSERT_TRUE(direct.OpenKey("Software\\Maker\\Grid\\Columns", false));
    EXPECT_EQ(direct.GetDataType("Width0"), rdInteger);  // a number stays a number

    // Erasing the base key's own section clears its values, not the sections below it.
    ini.EraseSection("");
    EXPECT_FALSE(ini.ValueExists("", "Root"));
    EXPECT_TRUE(ini.SectionExists("Columns"));
    // In the ini-style classes DeleteKey removes one value of a section, while in TRegistry it
    // removes a key with its subkeys.
    ini.DeleteKey("Columns", "Title");
    EXPECT_FALSE(ini.ValueExists("Columns", "Title"));
    ini.EraseSection("Print");
    EXPECT_FALSE(ini.SectionExists("Print"));
}

TEST_F(RegistryTest, RegIniFileStoresIntegersAsText) {
    TRegIniFile reg("Software\\Maker\\Colors");
    reg.WriteInteger("Custom", "ColorA", 255);
    EXPECT_EQ(reg.ReadString("Custom", "ColorA", ""), "255");
    EXPECT_EQ(reg.ReadInteger("Custom", "ColorA", 0), 255);
    TRegistry direct;
    ASSERT_TRUE(direct.OpenKey("Software\\Maker\\Colors\\Custom", false));
    // Unlike TRegistryIniFile, which keeps an integer as rdInteger, this class stores 255 as the
    // string "255" and converts it on reading.
    EXPECT_EQ(direct.GetDataType("ColorA"), rdString);
}

TEST_F(RegistryTest, RegIniFileOpensAKeyOfAnyHiveForWritingOrOnlyForReading) {
    {
        TRegIniFile writer(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Maker\\Lists", KEY_ALL_ACCESS);
        EXPECT_TRUE(writer.LazyWrite());
        writer.WriteString("Colors", "Main", "clRed");
    }
    // A key of another hive is not the current user's.
    TRegIniFile user("\\SOFTWARE\\Maker\\Lists", KEY_READ);
    // A constructor cannot return false, so a current key of 0 is how a failed opening shows.
    // Reads then give the caller's default.
    EXPECT_EQ(user.CurrentKey(), 0u);
    EXPECT_EQ(user.ReadString("Colors", "Main", "none"), "none");

    TRegIniFile reader(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Maker\\Lists", KEY_READ);
    ASSERT_NE(reader.CurrentKey(), 0u);
    EXPECT_EQ(reader.ReadString("Colors", "Main", ""), "clRed");
    EXPECT_THROW(reader.WriteString("Colors", "Main", "clBlue"), ERegistryException);
    // Neither of these two calls throws on a read-only key, unlike the write above; the read after
    // them shows that they removed nothing.
    reader.DeleteKey("Colors", "Main");
    reader.EraseSection("Colors");
    EXPECT_EQ(reader.ReadString("Colors", "Main", ""), "clRed");
}

TEST_F(RegistryTest, OpeningForReadingOnlyMakesNoKey) {
    TRegIniFile reader(HKEY_CURRENT_USER, "Software\\Maker\\Missing", KEY_READ);
    EXPECT_EQ(reader.CurrentKey(), 0u);
    TRegistry check;
    EXPECT_FALSE(check.KeyExists("\\Software\\Maker\\Missing"));

    // The same key reopened for reading only refuses writes, though the object may write.
    TRegIniFile reg("Software\\Maker\\Present");
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Maker\\Present"));
    EXPECT_THROW(reg.WriteInteger("S", "N", 1), ERegistryException);
}

TEST_F(RegistryTest, AHivePastTheSettingsBoundIsNeitherReadNorReplaced) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Maker", true));
        reg.WriteString("Kept", "yes");
    }
    const std::string hive = NativeFileName(FFolder) + "HKEY_CURRENT_USER.reg";
    const off_t size = off_t{100} << 20;
    // Growing a file with truncate fills the new part with zero bytes, so the hive reaches 100 MB
    // (104857600 bytes) without the test writing them.
    ASSERT_EQ(truncate(hive.c_str(), size), 0);
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("\\Software\\Maker", false)) << "nothing of it is read";
    // Creation is asked for here, so a hive taken as empty would be written anew with only this
    // key. The unchanged file size shows that it was not.
    EXPECT_FALSE(reg.OpenKey("\\Software\\Other", true)) << "nor is it replaced";
    EXPECT_EQ(std::filesystem::file_size(hive), std::uintmax_t(size));
}

// A hive there that could not be read (here the disk failing its reads) is not replaced
// by what a write makes of nothing; readable again, it is read and kept.
TEST_F(RegistryTest, AHiveThatCouldNotBeReadIsNotReplaced) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Maker", true));
        reg.WriteString("Kept", "yes");
    }
    const String hive = FFolder + "HKEY_CURRENT_USER.reg";
    const Int64 size = FileSizeOf(hive);
    // Another copy of the file takes its place, so that the next access reads it again.
    const std::string native = NativeFileName(hive);
    std::filesystem::copy_file(native, native + ".copy");
    std::filesystem::rename(native + ".copy", native);
    // Reads fail with EIO only while the lambda runs, so the object that meets the failure is made
    // inside it. A non-empty result says why the failure could not be arranged, and the test is
    // then skipped.
    const std::string why = WithSystemCallFailing(SYS_read, EIO, [] {
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\Software\\Other", true));
    });
    if (!why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(FileSizeOf(hive), size);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Maker", false));
    EXPECT_EQ(reg.ReadString("Kept"), "yes");
}
