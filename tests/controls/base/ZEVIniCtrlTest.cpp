// The settings component over its three storages: section and key names, numbered
// lists, scrambled values, fonts, the memory image and object properties. INI files are
// written in the test's program folder, the registry in its temporary stand-in.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "controls/base/ZEVIniCtrl.h"
#include "controls/base/ZEVProcs.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/StringList.h"
#include "tests/controls/base/LibraryFixture.h"

namespace {

// Writes through a TZEVIniCtrl and then reads the same storage by two routes, the control itself
// and a plain TIniFile or TRegistry. The second route shows where a value landed and in what form,
// which a round trip through the control alone would hide. OnIniFile builds the control for the
// file cases, FileValue is the independent reader, and Lines turns string lists into comparable
// vectors. The registry cases build their controls directly. Within a test the order of calls
// matters, since the control remembers its last section and its settings apply to later calls.
class IniCtrl : public ControlLibraryTest {
protected:
    // A control writing an INI file of its own in the program folder.
    std::unique_ptr<TZEVIniCtrl> OnIniFile(const String& Name, TZEVIniTarget Target = itIniFile) {
        // The prefix and the name come first because GetIniName() is built from them. The file is
        // deleted before the target is chosen, so neither direct access nor a memory image can
        // pick up entries of an earlier run.
        auto ctrl = std::make_unique<TZEVIniCtrl>(nullptr);
        ctrl->SetIniPrefix(ppProgram);
        ctrl->SetIniFile(Name);
        std::filesystem::remove(ctrl->GetIniName());
        ctrl->SetTarget(Target);
        return ctrl;
    }
    static String FileValue(TZEVIniCtrl& Ctrl, const String& Section, const String& Ident) {
        TIniFile ini(Ctrl.GetIniName());
        return ini.ReadString(Section, Ident, "<none>");
    }
    // A vector lets a test compare the whole list at once, so extra, missing and reordered entries
    // all fail.
    static std::vector<String> Lines(TStrings& List) {
        std::vector<String> out;
        for (int i = 0; i < List.Count(); ++i) out.push_back(List.Strings(i));
        return out;
    }
};

// ---- names ----

TEST_F(IniCtrl, PerUserSectionsAndTheSectionOfThePreviousCall) {
    auto ctrl = OnIniFile("names");
    EXPECT_EQ(ctrl->GetIniName(), ZEVAppPath() + "names.INI");

    // Before any call the empty section is "Common".
    ctrl->WriteString("", "First", "1");
    EXPECT_EQ(FileValue(*ctrl, "Common", "First"), "1");

    // With Common off, the user's name and a dot go before the section: "Colors" of "bob" is
    // stored as "bob.Colors".
    ctrl->SetCommon(false);
    ctrl->SetUser("bob");
    ctrl->WriteString("Colors", "Main", "red");
    EXPECT_EQ(FileValue(*ctrl, "bob.Colors", "Main"), "red");
    // The empty section is the one produced last, already made per user.
    ctrl->WriteString(" ", "Second", "2");
    // A single blank counts as an empty section. The remembered name is used as it stands; adding
    // the user again would give "bob.bob.Colors".
    EXPECT_EQ(FileValue(*ctrl, "bob.Colors", "Second"), "2");
    EXPECT_EQ(ctrl->ReadString("", "Main", ""), "red");

    // From here the network user's name replaces "bob", and User() reports the name in effect
    // rather than the one that was set.
    ctrl->SetNetUser(true);
    EXPECT_EQ(ctrl->User(), TZEVIniCtrl::GetNetUserName());
    ctrl->WriteString("Colors", "Net", "3");
    EXPECT_EQ(FileValue(*ctrl, TZEVIniCtrl::GetNetUserName() + ".Colors", "Net"), "3");
}

TEST_F(IniCtrl, RegistryValuesLandUnderTheDefaultPathOrItsRootKey) {
    TZEVIniCtrl ctrl(nullptr);  // the defaults: the registry, the application's path
    EXPECT_EQ(ctrl.Target(), itAuto);
    ctrl.WriteString("Colors", "Main", "blue");
    // "#ROOT" makes no subkey: its values go straight into the key of the default path.
    ctrl.WriteString("#ROOT", "Direct", "here");
    ctrl.WriteInteger("Colors", "Count", 7);

    const String base = ZEVApplication->GetDefaultRegPath();
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(base + "Colors"));
    EXPECT_EQ(reg.ReadString("Main"), "blue");
    // The reader now stands in the Colors key, and a TRegistry path without a leading backslash is
    // taken from the current key. The backslash starts again at the root; without it the path
    // would be looked for below Colors.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\" + base));
    EXPECT_EQ(reg.ReadString("Direct"), "here");

    EXPECT_EQ(ctrl.ReadString("Colors", "Main", ""), "blue");
    EXPECT_EQ(ctrl.ReadInteger("Colors", "Count", 0), 7);
    EXPECT_EQ(ctrl.ReadString("#ROOT", "Direct", ""), "here");
    EXPECT_TRUE(ctrl.SectionExists("Colors"));
    EXPECT_TRUE(ctrl.ValueExists("Colors", "Main"));
    EXPECT_FALSE(ctrl.ValueExists("Nowhere", "Main"));
    // A key that is not there reads as the defaults.
    ctrl.SetRegPath("Software\\Nobody\\Here");
    EXPECT_EQ(ctrl.ReadString("Colors", "Main", "none"), "none");
    // The path was set without its final backslash. The control adds it, so a section name can be
    // joined on directly.
    EXPECT_EQ(ctrl.GetRegPath(), "Software\\Nobody\\Here\\");
}

// ---- lists ----

TEST_F(IniCtrl, LettersNumberAListThatReplacesItsWholeSection) {
    auto ctrl = OnIniFile("lists");
    // Neither entry is part of the new list: one has another name, the other a number. Both must
    // be gone afterwards, because WriteStrings replaces the section and not merely the entries it
    // writes.
    ctrl->WriteString("Recent", "Other", "gone soon");
    ctrl->WriteString("Recent", "File9", "old");
    ctrl->SetAlphaCounter(true);
    TStringList lines;
    for (const char* s : {"один", "two", "three"}) lines.Add(s);
    ctrl->WriteStrings("Recent", "File", &lines);

    TStringList idents;
    ctrl->ReadSection("Recent", &idents);
    EXPECT_EQ(Lines(idents), (std::vector<String>{"FileA", "FileB", "FileC"}));
    TStringList back;
    // An entry already in the target shows that ReadStrings replaces the contents and does not
    // append to them.
    back.Add("left over");
    ctrl->ReadStrings("Recent", "File", &back);
    EXPECT_EQ(Lines(back), Lines(lines));
}

TEST_F(IniCtrl, TheLetterCounterKeepsAtMost26Entries) {
    TZEVIniCtrl ctrl(nullptr);
    ctrl.SetMaxEntries(40);
    EXPECT_EQ(ctrl.MaxEntries(), 40);
    // There are 26 letters to number with, so turning them on cuts 40 down to 26 at once. Later
    // values are capped as well: 30 becomes 26, while 5 stays 5.
    ctrl.SetAlphaCounter(true);
    EXPECT_EQ(ctrl.MaxEntries(), 26);
    ctrl.SetMaxEntries(30);
    EXPECT_EQ(ctrl.MaxEntries(), 26);
    ctrl.SetMaxEntries(5);
    EXPECT_EQ(ctrl.MaxEntries(), 5);
    EXPECT_EQ(ctrl.GetCounterIdent(0), "A");
    EXPECT_EQ(ctrl.GetCounterIdent(25), "Z");
}

TEST_F(IniCtrl, AnEncodedTextListStopsAtTheFirstMissingEntry) {
    auto ctrl = OnIniFile("textkey");
    ctrl->SetEncoded(true);
    ctrl->SetCryptMode(icmTextKey);
    TStringList lines;
    lines.Add("first");
    lines.Add("second");
    ctrl->WriteStrings("Hist", "H", &lines);
    TStringList back;
    // Two entries are stored, H0 and H1, and the list ends where H2 is missing. What a missing
    // entry gives is not encoded text, so it must end the loop and not be decoded.
    ASSERT_NO_THROW(ctrl->ReadStrings("Hist", "H", &back));
    EXPECT_EQ(Lines(back), Lines(lines));
    // What is stored is printable text: the length, a colon and the 6-bit characters.
    const String stored = FileValue(*ctrl, "Hist", "H0");
    ASSERT_NE(stored.find(':'), String::npos) << stored;
    // The number before the colon is the length of the text before encoding: "first" has 5
    // characters.
    EXPECT_EQ(stored.substr(0, stored.find(':')), "5");
    for (char c : stored) EXPECT_TRUE(std::isprint(static_cast<unsigned char>(c))) << stored;
}

// ---- values ----

TEST_F(IniCtrl, AScrambledValueNeedsItsOwnKey) {
    auto ctrl = OnIniFile("keyed");
    ctrl->SetEncoded(true);
    ctrl->WriteString("S", "Secret", "Пароль 123");
    // The round trip alone would also pass with unscrambled text, so the stored form is checked
    // too.
    EXPECT_NE(FileValue(*ctrl, "S", "Secret"), "Пароль 123");
    EXPECT_EQ(ctrl->ReadString("S", "Secret", ""), "Пароль 123");
    // A new key also applies to what is already stored. Reading then gives different, non-empty
    // text and no exception, so a caller cannot count on an error to notice a wrong key.
    ctrl->SetEncKey(4711);
    const String other = ctrl->ReadString("S", "Secret", "");
    EXPECT_NE(other, "Пароль 123");
    EXPECT_FALSE(other.empty());
    // A missing value gives the default whatever the key.
    EXPECT_EQ(ctrl->ReadString("S", "Missing", "dflt"), "dflt");

    // Custom scrambling is the handlers'; without them the text passes unchanged.
    ctrl->SetCryptMode(icmCustom);
    ctrl->WriteString("S", "Plain", "as is");
    EXPECT_EQ(FileValue(*ctrl, "S", "Plain"), "as is");
    // Each handler changes the text in place, and the decoder must undo exactly what the encoder
    // did. "x" is stored as "<x>", and substr(1, 3 - 2) takes the one character between the
    // brackets.
    ctrl->OnEncodeString = [](TObject*, String& Data) { Data = "<" + Data + ">"; };
    ctrl->OnDecodeString = [](TObject*, String& Data) { Data = Data.substr(1, Data.size() - 2); };
    ctrl->WriteString("S", "Wrapped", "x");
    EXPECT_EQ(FileValue(*ctrl, "S", "Wrapped"), "<x>");
    EXPECT_EQ(ctrl->ReadString("S", "Wrapped", ""), "x");
}

TEST_F(IniCtrl, TypedValuesGoThroughTheirTextForms) {
    auto ctrl = OnIniFile("typed");
    ctrl->WriteFloat("V", "F", 2.5);
    ctrl->WriteBool("V", "B", true);
    ctrl->WritePoint("V", "P", {3, -4});
    ctrl->WriteRect("V", "R", {1, 2, 3, 4});
    ctrl->WriteColor("V", "C", clRed);
    // 2.5 and 1.25 are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(ctrl->ReadFloat("V", "F", 0), 2.5);
    EXPECT_EQ(ctrl->ReadFloat("V", "Missing", 1.25), 1.25);
    EXPECT_TRUE(ctrl->ReadBool("V", "B", false));
    EXPECT_EQ(ctrl->ReadPoint("V", "P", {0, 0}), (TPoint{3, -4}));
    EXPECT_EQ(ctrl->ReadRect("V", "R", {0, 0, 0, 0}), (TRect{1, 2, 3, 4}));
    EXPECT_EQ(ctrl->ReadColor("V", "C", clBlack), clRed);
    ctrl->WriteString("V", "Bad", "abc");
    // Text that is present but is no number raises the error; the default stands in for a missing
    // entry, not for a malformed one.
    EXPECT_THROW(ctrl->ReadFloat("V", "Bad", 0), EConvertError);

    TFont font;
    font.SetName("Arial");
    font.SetSize(14);
    // False means that nothing was stored. The font keeps its name and size, so a caller can put
    // its defaults there beforehand.
    EXPECT_FALSE(ctrl->ReadFont("V", "Font", &font));
    EXPECT_EQ(font.Name(), "Arial");
    EXPECT_EQ(font.Size(), 14);
    TFont stored;
    stored.SetName("Courier New");
    stored.SetSize(9);
    stored.SetStyle({fsBold});
    ctrl->WriteFont("V", "Font", &stored);
    EXPECT_TRUE(ctrl->ReadFont("V", "Font", &font));
    EXPECT_EQ(font.Name(), "Courier New");
    EXPECT_EQ(font.Size(), 9);
    EXPECT_TRUE(font.Style().contains(fsBold));
}

TEST_F(IniCtrl, TheMemoryImageReachesItsFileOnlyThroughSave) {
    auto ctrl = OnIniFile("memory", itMemIniFile);
    ASSERT_NE(ctrl->MemIni(), nullptr);
    ctrl->WriteString("M", "Value", "kept");
    EXPECT_EQ(ctrl->ReadString("M", "Value", ""), "kept");
    // OnIniFile removed the file, so its absence here proves that the write stayed in memory
    // although it can be read back.
    EXPECT_FALSE(std::filesystem::exists(ctrl->GetIniName()));
    ctrl->Save();
    EXPECT_EQ(FileValue(*ctrl, "M", "Value"), "kept");

    ctrl->WriteString("M", "Value", "changed");
    ctrl->Load();  // the file again: the unsaved change is gone
    EXPECT_EQ(ctrl->ReadString("M", "Value", ""), "kept");
    // Leaving the memory target drops the image, so MemIni() has to be fetched and tested again
    // after a change of target.
    ctrl->SetTarget(itIniFile);
    EXPECT_EQ(ctrl->MemIni(), nullptr);
}

TEST_F(IniCtrl, ObjectsKeepTheirPublishedPropertiesThatDifferFromTheDefaults) {
    auto store = OnIniFile("objects");
    // Here the control is also the object being stored. Its target and prefix are mere property
    // values and take no part in the writing, which is done by store.
    TZEVIniCtrl source(nullptr);
    source.SetTarget(itIniFile);
    source.SetIniPrefix(ppProgram);
    source.SetUser("bob");
    source.SetCommon(false);
    source.SetAlphaCounter(true);
    source.SetMaxEntries(20);
    source.SetCryptMode(icmTextKey);
    source.SetEncKey(1234);
    source.SetTag(7);
    store->WriteObject("Object", &source);

    TStringList written;
    store->ReadSection("Object", &written);
    // Nine properties were changed and exactly nine names are written, in an order other than that
    // of the setter calls: Tag was set last and comes first. IniFile is absent because source left
    // it alone, and copy still agrees on it below since both start from the same default.
    EXPECT_EQ(Lines(written), (std::vector<String>{"Tag", "Target", "IniPrefix", "Common", "User",
                                                   "AlphaCounter", "MaxEntries", "CryptMode", "EncKey"}));

    TZEVIniCtrl copy(nullptr);
    store->ReadObject("Object", &copy);
    EXPECT_EQ(copy.Tag(), 7);
    EXPECT_EQ(copy.Target(), itIniFile);
    EXPECT_EQ(copy.IniPrefix(), ppProgram);
    EXPECT_EQ(copy.IniFile(), source.IniFile());
    EXPECT_EQ(copy.User(), "bob");
    EXPECT_FALSE(copy.Common());
    EXPECT_TRUE(copy.AlphaCounter());
    EXPECT_EQ(copy.MaxEntries(), 20);
    EXPECT_EQ(copy.CryptMode(), icmTextKey);
    EXPECT_EQ(copy.EncKey(), 1234);
}

TEST_F(IniCtrl, ObjectsInAnotherHiveLeaveTheCurrentUsersAlone) {
    TZEVIniCtrl store(nullptr);
    store.SetRegRoot(rpLocalMachine);
    store.SetRegPath("Software\\ObjectTest");
    TZEVIniCtrl source(nullptr);
    source.SetUser("ann");
    store.WriteObject("Obj", &source);

    TRegistry machine(KEY_READ);
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKeyReadOnly("Software\\ObjectTest\\Obj"));
    EXPECT_EQ(machine.ReadString("User"), "ann");
    // A new TRegistry starts at HKEY_CURRENT_USER, so this looks for the same path in the other
    // hive and would find properties written without regard to the root.
    TRegistry user(KEY_READ);
    EXPECT_FALSE(user.KeyExists("Software\\ObjectTest"));

    TZEVIniCtrl copy(nullptr);
    store.ReadObject("Obj", &copy);
    EXPECT_EQ(copy.User(), "ann");
}

}  // namespace
