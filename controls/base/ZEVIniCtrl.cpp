// The settings component: names of files, keys and sections, typed values over the
// storage's strings, numbered lists, scrambling and the memory image.
#include "controls/base/ZEVIniCtrl.h"

#include <algorithm>

#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVStrings.h"
#include "controls/base/ZEVSysIn.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TypInfo.h"

TZEVRegIniFile::TZEVRegIniFile(HKEY Root, const String& Path, bool ReadOnly)
    : TRegIniFile(Root, Path, ReadOnly ? KEY_READ : KEY_ALL_ACCESS) {
    // With lazy writing on, closing the key does not wait for the registry to reach the disk. That
    // keeps single reads and writes cheap, as an accessor is made and closed for each operation.
    SetLazyWrite(true);
}

// A value outside the enumeration also ends at the current user's hive, because that case leaves
// the switch instead of returning inside it.
HKEY ZEVGetRootKey(TZEVRegRootKey Root) {
    switch (Root) {
    case rpClassesRoot: return HKEY_CLASSES_ROOT;
    case rpLocalMachine: return HKEY_LOCAL_MACHINE;
    case rpUsers: return HKEY_USERS;
    case rpCurrentConfig: return HKEY_CURRENT_CONFIG;
    case rpDynData: return HKEY_DYN_DATA;
    case rpCurrentUser: break;
    }
    return HKEY_CURRENT_USER;
}

TZEVIniCtrl::TZEVIniCtrl(TComponent* AOwner) : TZEVCustomComponent(AOwner) {
    AnnounceInsertion();  // list boxes waiting for a settings component take this one
}

// The memory image reaches its file only through Save: what is left of it is dropped.
TZEVIniCtrl::~TZEVIniCtrl() {
    if (FMemIni) FMemIni->Clear();
}

const TPropList& TZEVIniCtrl::PublishedProperties() const {
    // Built on the first call and kept for later ones. The defaults given here must equal the
    // initial values of the fields, such as 16 for FMaxEntries: ZEVSaveObjectProperties leaves out
    // an ordinal that equals its default, so with another number here a value could be skipped
    // that a new object does not start with.
    static const TPropList list =
        TPublisher<TZEVIniCtrl>(TZEVCustomComponent::PublishedProperties())
            .Ordinal("Target", EnumTypeInfo("TZEVIniTarget", {"itIniFile", "itRegistry", "itAuto", "itMemIniFile"}),
                     &TZEVIniCtrl::Target, &TZEVIniCtrl::SetTarget, itAuto)
            .Str("IniFile", &TZEVIniCtrl::IniFile, &TZEVIniCtrl::SetIniFile)
            .Ordinal("IniPrefix", EnumTypeInfo("TZEVPathPrefix", {"ppWindows", "ppSystem", "ppProgram", "ppFixed"}),
                     &TZEVIniCtrl::IniPrefix, &TZEVIniCtrl::SetIniPrefix, ppWindows)
            .Ordinal("RegRoot",
                     EnumTypeInfo("TZEVRegRootKey", {"rpClassesRoot", "rpCurrentUser", "rpLocalMachine", "rpUsers",
                                                     "rpCurrentConfig", "rpDynData"}),
                     &TZEVIniCtrl::RegRoot, &TZEVIniCtrl::SetRegRoot, rpCurrentUser)
            .Str("RegPath", &TZEVIniCtrl::RegPath, &TZEVIniCtrl::SetRegPath)
            .Boolean("Common", &TZEVIniCtrl::Common, &TZEVIniCtrl::SetCommon, true)
            .Boolean("NetUser", &TZEVIniCtrl::NetUser, &TZEVIniCtrl::SetNetUser, false)
            .Str("User", &TZEVIniCtrl::User, &TZEVIniCtrl::SetUser)
            .Boolean("AlphaCounter", &TZEVIniCtrl::AlphaCounter, &TZEVIniCtrl::SetAlphaCounter, false)
            .Integer("MaxEntries", &TZEVIniCtrl::MaxEntries, &TZEVIniCtrl::SetMaxEntries, 16)
            .Boolean("Encoded", &TZEVIniCtrl::Encoded, &TZEVIniCtrl::SetEncoded, false)
            .Ordinal("CryptMode", EnumTypeInfo("TZEVIniCryptMode", {"icmKey", "icmTextKey", "icmCustom"}),
                     &TZEVIniCtrl::CryptMode, &TZEVIniCtrl::SetCryptMode, icmKey)
            .Integer("EncKey", &TZEVIniCtrl::EncKey, &TZEVIniCtrl::SetEncKey, 27409)
            .List();
    return list;
}

// ---- settings ----

void TZEVIniCtrl::SetTarget(TZEVIniTarget Value) {
    if (Value == FTarget) return;
    FTarget = Value;
    // FTarget keeps itAuto for the property's reader, while the storage code looks only at
    // FEffectiveTarget, which is never itAuto.
    FEffectiveTarget = Value == itAuto ? itRegistry : Value;
    if (FEffectiveTarget != itMemIniFile) {
        // Changes that should survive have to be saved before the target is switched, since Save
        // does nothing for the other targets.
        if (FMemIni) FMemIni->Clear();
        FMemIni.reset();
    } else if (!FMemIni) {
        // The image is filled from the file named at this moment; a later SetIniFile renames it
        // but does not read again.
        FMemIni = std::make_unique<TMemIniFile>(GetIniName());
    }
}

void TZEVIniCtrl::SetIniFile(const String& Value) {
    // "Settings" becomes "Settings.INI" and "Settings.cfg" stays as it is. An empty name stays
    // empty, and GetIniName fills it in later.
    FIniFile = !Value.empty() && ExtractFileExt(Value).empty() ? Value + ".INI" : Value;
    // GetIniName works from FIniFile, so the field has to be set first. False keeps the image's
    // present contents under the new name, and the next Save writes them there; Load is what reads
    // the new file.
    if (FMemIni) FMemIni->Rename(GetIniName(), false);
}

void TZEVIniCtrl::SetNetUser(bool Value) {
    FNetUser = Value;
    // Switching it off leaves the name in FUser, where GetSectionName goes on using it as the
    // prefix.
    if (Value) FUser = GetNetUserName();
}

void TZEVIniCtrl::SetAlphaCounter(bool Value) {
    FAlphaCounter = Value;
    // The counter is then a single letter, and A to Z gives names for 26 entries.
    if (Value && FMaxEntries > 26) FMaxEntries = 26;
}

void TZEVIniCtrl::SetMaxEntries(Byte Value) {
    if (Value == FMaxEntries) return;
    // A refused value is dropped without any error and the old limit stays, so AlphaCounter has to
    // be switched off before the limit is raised above 26.
    if (!FAlphaCounter || Value <= 26) FMaxEntries = Value;
}

// ---- names ----

String TZEVIniCtrl::GetIniName() {
    // The default is the program's own path with the extension .INI. It is stored in the field, so
    // IniFile returns it from then on.
    if (FIniFile.empty()) FIniFile = ChangeFileExt(ProgramFileName(), ".INI");
    // Only ppFixed uses a folder given in FIniFile. For the other prefixes the folder is cut off
    // and the one belonging to the prefix is put in front.
    if (FIniPrefix == ppFixed) return FIniFile;
    return ZEVCreatePathPrefix(FIniPrefix, true) + ExtractFileName(FIniFile);
}

String TZEVIniCtrl::GetRegPath() const {
    // Without a path of its own the component asks the application object, which must exist by
    // then.
    if (ZEVEmpty(FRegPath)) return ZEVApplication->GetDefaultRegPath();
    return ZEVSlashAdd(FRegPath);
}

// Turns the caller's section into the name used in the storage. It must run once per operation,
// because a finished name passed in again would get a second user prefix. For this reason the
// readers and writers built on ReadString and WriteString hand on Section untouched.
String TZEVIniCtrl::GetSectionName(const String& Section) {
    if (ZEVEmpty(Section)) return FLastSection.empty() ? IDS_COMMON : FLastSection;
    String name;
    // The user prefix and FCommon count for the INI targets alone. There, with FCommon off and
    // FUser "guest", the section "View" becomes "guest.View".
    if (FEffectiveTarget == itRegistry)
        name = Section == IDS_ROOT ? String() : Section;
    else if (FCommon)
        name = Section;
    else
        name = (FNetUser ? GetNetUserName() : FUser) + "." + Section;
    // The finished name is remembered with its prefix, so a later call with an empty Section can
    // return it as it is. Reading a value therefore changes state too, and SetSection is nothing
    // but this side effect.
    FLastSection = name;
    return name;
}

String TZEVIniCtrl::GetCounterIdent(int N) const {
    // 65 is the code of "A", so N = 0 gives "A" and N = 25 gives "Z"; letters come out only for N
    // from 0 to 25. Without AlphaCounter the names are "0", "1", "2" and so on.
    return FAlphaCounter ? String(1, static_cast<char>(65 + N)) : IntToStr(N);
}

String TZEVIniCtrl::GetNetUserName() { return ZEVSIUserName(); }

// ---- the storage ----

template <class F>
void TZEVIniCtrl::WithStore(bool ReadOnly, F&& Action) {
    // Action is compiled separately for each accessor class, because the registry accessor is not
    // a TCustomIniFile. The callers' lambdas take auto& for that reason and may use only what all
    // these classes offer.
    switch (FEffectiveTarget) {
    case itIniFile: {
        // Made anew for each call, so a changed file name or prefix takes effect at the next
        // access.
        TIniFile ini(GetIniName());
        Action(ini);
        return;
    }
    case itMemIniFile:
        if (FMemIni) Action(*FMemIni);
        return;
    default: {
        TZEVRegIniFile reg(ZEVGetRootKey(FRegRoot), GetRegPath(), ReadOnly);
        Action(reg);
        return;
    }
    }
}

template <class R, class F>
R TZEVIniCtrl::WithStore(bool ReadOnly, R Default, F&& Action) {
    // Set before the action runs, so that the caller's default is returned when there is no memory
    // image and the action is skipped.
    R result = Default;
    WithStore(ReadOnly, [&](auto& ini) { result = Action(ini); });
    return result;
}

// The counterpart of WithStore for code that needs one common base class: the property functions
// take a TCustomIniFile, so the registry is wrapped in a TRegistryIniFile here.
void TZEVIniCtrl::WithObjectStore(bool ReadOnly, const std::function<void(TCustomIniFile* Ini)>& Action) {
    switch (FEffectiveTarget) {
    case itIniFile: {
        TIniFile ini(GetIniName());
        Action(&ini);
        return;
    }
    case itMemIniFile:
        if (FMemIni) Action(FMemIni.get());
        return;
    default: {
        const String path = GetRegPath();
        // TRegistryIniFile opens its path under the current user's hive by itself, so this hive
        // needs no second opening.
        if (FRegRoot == rpCurrentUser) {
            TRegistryIniFile reg(path, ReadOnly ? KEY_READ : KEY_ALL_ACCESS);
            Action(&reg);
            return;
        }
        // Opened first without making anything under the current user's hive, then
        // again on the hive asked for.
        TRegistryIniFile reg(path, KEY_READ);
        TRegIniFile* r = reg.RegIniFile();
        // The hive has to be set before the key is opened, as the path is looked up below it.
        r->SetRootKey(ZEVGetRootKey(FRegRoot));
        if (ReadOnly) {
            r->OpenKeyReadOnly(path);
        } else {
            // The accessor was made with KEY_READ, and OpenKey uses the access set at the time of
            // the call, so the rights are raised first. True makes the key when it is missing.
            r->SetAccess(KEY_ALL_ACCESS);
            r->OpenKey(path, true);
        }
        Action(&reg);
        return;
    }
    }
}

// ---- values ----

String TZEVIniCtrl::ReadString(const String& Section, const String& Ident, const String& Default) {
    const String section = GetSectionName(Section);
    // Whatever the storage returns is decoded, so the default is encoded as well; left plain, it
    // would come out garbled whenever the entry is missing.
    const String fallback = FEncoded ? DoEncode(Default) : Default;
    const String stored = WithStore(true, fallback, [&](auto& ini) { return ini.ReadString(section, Ident, fallback); });
    return FEncoded ? DoDecode(stored) : stored;
}

void TZEVIniCtrl::WriteString(const String& Section, const String& Ident, const String& Value) {
    const String section = GetSectionName(Section);
    const String text = FEncoded ? DoEncode(Value) : Value;
    WithStore(false, [&](auto& ini) { ini.WriteString(section, Ident, text); });
}

// Integers and booleans go straight to the storage and stay readable there even with Encoded on.
// Floats, dates, colors, fonts, points and rectangles travel as text through ReadString and
// WriteString and are scrambled with it.
int TZEVIniCtrl::ReadInteger(const String& Section, const String& Ident, int Default) {
    const String section = GetSectionName(Section);
    return WithStore(true, Default, [&](auto& ini) { return ini.ReadInteger(section, Ident, Default); });
}

void TZEVIniCtrl::WriteInteger(const String& Section, const String& Ident, int Value) {
    const String section = GetSectionName(Section);
    WithStore(false, [&](auto& ini) { ini.WriteInteger(section, Ident, Value); });
}

bool TZEVIniCtrl::ReadBool(const String& Section, const String& Ident, bool Default) {
    const String section = GetSectionName(Section);
    return WithStore(true, Default, [&](auto& ini) { return ini.ReadBool(section, Ident, Default); });
}

void TZEVIniCtrl::WriteBool(const String& Section, const String& Ident, bool Value) {
    const String section = GetSectionName(Section);
    WithStore(false, [&](auto& ini) { ini.WriteBool(section, Ident, Value); });
}

double TZEVIniCtrl::ReadFloat(const String& Section, const String& Ident, double Default) {
    // The default makes the same trip through text as a stored value, so it comes back with the
    // precision that FloatToStr keeps.
    return StrToFloat(ReadString(Section, Ident, FloatToStr(Default)));
}

void TZEVIniCtrl::WriteFloat(const String& Section, const String& Ident, double Value) {
    WriteString(Section, Ident, FloatToStr(Value));
}

// Only the date survives: DateToStr leaves out the time of day, in Default as well as in a stored
// value.
TDateTime TZEVIniCtrl::ReadDate(const String& Section, const String& Ident, TDateTime Default) {
    return StrToDate(ReadString(Section, Ident, DateToStr(Default)));
}

void TZEVIniCtrl::WriteDate(const String& Section, const String& Ident, TDateTime Value) {
    WriteString(Section, Ident, DateToStr(Value));
}

// The mirror case of ReadDate: the text holds the time of day, and the date part of Default is not
// returned.
TDateTime TZEVIniCtrl::ReadTime(const String& Section, const String& Ident, TDateTime Default) {
    return StrToTime(ReadString(Section, Ident, TimeToStr(Default)));
}

void TZEVIniCtrl::WriteTime(const String& Section, const String& Ident, TDateTime Value) {
    WriteString(Section, Ident, TimeToStr(Value));
}

TDateTime TZEVIniCtrl::ReadDateTime(const String& Section, const String& Ident, TDateTime Default) {
    // Writing and reading must use the same date and time format, because the stored text carries
    // no mark of the format it was made with.
    return StrToDateTime(ReadString(Section, Ident, DateTimeToStr(Default)));
}

void TZEVIniCtrl::WriteDateTime(const String& Section, const String& Ident, TDateTime Value) {
    WriteString(Section, Ident, DateTimeToStr(Value));
}

TColor TZEVIniCtrl::ReadColor(const String& Section, const String& Ident, TColor Default) {
    return StringToColor(ReadString(Section, Ident, ColorToString(Default)));
}

void TZEVIniCtrl::WriteColor(const String& Section, const String& Ident, TColor Value) {
    WriteString(Section, Ident, ColorToString(Value));
}

bool TZEVIniCtrl::ReadFont(const String& Section, const String& Ident, TFont* Font) {
    // An empty text stands for nothing stored. This works with Encoded on too, since the empty
    // default is encoded and decoded like any other text.
    const String text = ReadString(Section, Ident, String());
    if (text.empty()) return false;
    ZEVStringToFont(text, Font);
    return true;
}

void TZEVIniCtrl::WriteFont(const String& Section, const String& Ident, TFont* Font) {
    WriteString(Section, Ident, ZEVFontToString(Font));
}

TPoint TZEVIniCtrl::ReadPoint(const String& Section, const String& Ident, const TPoint& Default) {
    return ZEVStringToPoint(ReadString(Section, Ident, ZEVPointToString(Default)));
}

void TZEVIniCtrl::WritePoint(const String& Section, const String& Ident, const TPoint& Value) {
    WriteString(Section, Ident, ZEVPointToString(Value));
}

TRect TZEVIniCtrl::ReadRect(const String& Section, const String& Ident, const TRect& Default) {
    return ZEVStringToRect(ReadString(Section, Ident, ZEVRectToString(Default)));
}

void TZEVIniCtrl::WriteRect(const String& Section, const String& Ident, const TRect& Value) {
    WriteString(Section, Ident, ZEVRectToString(Value));
}

// ---- lists ----

void TZEVIniCtrl::ReadStrings(const String& Section, const String& Prefix, TStrings* List) {
    // With MaxEntries at 16, the entries 0 to 15 are looked at. Callers of ReadStringsExt give a
    // limit of their own, which MaxEntries does not bound.
    ReadStringsExt(Section, Prefix, List, FMaxEntries);
}

void TZEVIniCtrl::WriteStrings(const String& Section, const String& Prefix, TStrings* List) {
    WriteStringsExt(Section, Prefix, List, FMaxEntries);
}

void TZEVIniCtrl::ReadStringsExt(const String& Section, const String& Prefix, TStrings* List, int Count) {
    List->Clear();
    const String section = GetSectionName(Section);
    WithStore(true, [&](auto& ini) {
        // The storage is opened once for the whole list, so scrambling is handled here and not by
        // ReadString, which would open it for each entry. A missing entry has to decode to an
        // empty text, hence the encoded default.
        const String missing = FEncoded ? DoEncode(String()) : String();
        for (int i = 0; i < Count; ++i) {
            String value = ini.ReadString(section, Prefix + GetCounterIdent(i), missing);
            if (FEncoded) value = DoDecode(value);
            // An empty line inside a written list ends it here as well: of "a", "", "b" only "a"
            // comes back.
            if (value.empty()) break;
            List->Add(value);
        }
    });
}

void TZEVIniCtrl::WriteStringsExt(const String& Section, const String& Prefix, TStrings* List, int Count) {
    const String section = GetSectionName(Section);
    WithStore(false, [&](auto& ini) {
        // Clears the tail of a longer list stored before: after five entries, writing three would
        // otherwise leave the numbers 3 and 4 to be read back. Everything else in the section goes
        // too, so two lists with different prefixes cannot share one section.
        ini.EraseSection(section);
        // With a Count of 16 and 20 lines, the first 16 are stored and the rest are left out.
        const int last = std::min(Count, List->Count());
        for (int i = 0; i < last; ++i) {
            const String line = List->Strings(i);
            ini.WriteString(section, Prefix + GetCounterIdent(i), FEncoded ? DoEncode(line) : line);
        }
    });
}

void TZEVIniCtrl::ReadColorList(const String& Section, TStrings* List) {
    List->Clear();
    // Section is used as given: it gets no user prefix and does not become the last section. The
    // lines arrive as name=value and are not decoded.
    WithStore(true, [&](auto& ini) { ini.ReadSectionValues(Section, List); });
}

void TZEVIniCtrl::WriteColorList(const String& Section, TStrings* List) {
    WithStore(false, [&](auto& ini) {
        for (int i = 0; i < List->Count(); ++i) {
            const String line = List->Strings(i);
            // The line is split at its first equals sign, so "A=B=C" is stored as the key "A" with
            // the value "B=C". A line without the sign is skipped, and keys that List does not
            // name stay in the section.
            const size_t eq = line.find('=');
            if (eq != String::npos) ini.WriteString(Section, line.substr(0, eq), line.substr(eq + 1));
        }
    });
}

// ---- sections ----

void TZEVIniCtrl::ReadSection(const String& Section, TStrings* List) {
    const String section = GetSectionName(Section);
    WithStore(true, [&](auto& ini) { ini.ReadSection(section, List); });
}

void TZEVIniCtrl::ReadSections(TStrings* List) {
    // The names come as they are stored, so under an INI target a user's sections still carry
    // their prefix.
    WithStore(true, [&](auto& ini) { ini.ReadSections(List); });
}

void TZEVIniCtrl::ReadSectionValues(const String& Section, TStrings* List) {
    const String section = GetSectionName(Section);
    WithStore(true, [&](auto& ini) { ini.ReadSectionValues(section, List); });
}

void TZEVIniCtrl::EraseSection(const String& Section) {
    // An empty Section means the last one used, and it is that section which is erased.
    const String section = GetSectionName(Section);
    WithStore(false, [&](auto& ini) { ini.EraseSection(section); });
}

void TZEVIniCtrl::DeleteKey(const String& Section, const String& Ident) {
    const String section = GetSectionName(Section);
    WithStore(false, [&](auto& ini) { ini.DeleteKey(section, Ident); });
}

namespace {
bool IniSectionExists(TCustomIniFile& Ini, const String& Section) { return Ini.SectionExists(Section); }
bool IniSectionExists(TRegIniFile& Reg, const String& Section) {
    // Without an open base key the name would be looked up from the root of the hive, where a key
    // of the same name could give a false yes.
    return Reg.CurrentKey() != 0 && Reg.KeyExists(Section);
}
bool IniValueExists(TCustomIniFile& Ini, const String& Section, const String& Ident) {
    return Ini.ValueExists(Section, Ident);
}
bool IniValueExists(TRegIniFile& Reg, const String& Section, const String& Ident) {
    String text;
    TRegDataType type;
    // Only the success of the read counts; the text and type it delivers are thrown away.
    return Reg.ReadTyped(Section, Ident, text, type);
}
}  // namespace

bool TZEVIniCtrl::SectionExists(const String& Section) {
    return WithStore(false, false, [&](auto& ini) { return IniSectionExists(ini, Section); });
}

bool TZEVIniCtrl::ValueExists(const String& Section, const String& Ident) {
    const String section = GetSectionName(Section);
    // The first false opens the storage for writing, the second is the answer when there is no
    // memory image.
    return WithStore(false, false, [&](auto& ini) { return IniValueExists(ini, section, Ident); });
}

// ---- objects ----

void TZEVIniCtrl::ReadObject(const String& Section, TObject* Object) {
    const String section = GetSectionName(Section);
    // The properties pass directly between the object and the storage, so Encoded has no effect on
    // them.
    WithObjectStore(true, [&](TCustomIniFile* ini) { ZEVLoadObjectProperties(ini, section, Object); });
}

void TZEVIniCtrl::WriteObject(const String& Section, TObject* Object) {
    const String section = GetSectionName(Section);
    WithObjectStore(false, [&](TCustomIniFile* ini) { ZEVSaveObjectProperties(ini, section, Object); });
}

void ZEVSaveObjectProperties(TCustomIniFile* Ini, const String& Section, TObject* Object) {
    if (Ini == nullptr || Object == nullptr) return;
    for (const TPropInfo& p : GetPropList(Object)) {
        // A property without a setter could not be loaded back, so it is not written.
        if (!p.HasWrite() || !IsStoredProp(Object, &p)) continue;
        switch (p.Kind()) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet: {
            const Int64 value = GetOrdProp(Object, &p);
            // A property marked NoDefault has nothing to compare with and is written whatever its
            // value. With a default of 16, a value of 16 writes nothing and 20 is written.
            if (p.Default == NoDefault || value != p.Default)
                Ini->WriteInteger(Section, p.Name, static_cast<int>(value));
            break;
        }
        case tkFloat:
            if (const double value = GetFloatProp(Object, &p); value != 0) Ini->WriteFloat(Section, p.Name, value);
            break;
        case tkString:
        case tkLString:
            if (const String value = GetStrProp(Object, &p); !value.empty()) Ini->WriteString(Section, p.Name, value);
            break;
        case tkWString:
            // The storage holds ANSI text, so characters that the code page lacks do not survive
            // the conversion.
            if (const WideString value = GetWideStrProp(Object, &p); !value.empty())
                Ini->WriteString(Section, p.Name, WideToAnsi(value));
            break;
        default:
            break;
        }
    }
}

void ZEVLoadObjectProperties(TCustomIniFile* Ini, const String& Section, TObject* Object) {
    if (Ini == nullptr || Object == nullptr) return;
    for (const TPropInfo& p : GetPropList(Object)) {
        if (!p.HasWrite()) continue;
        // A value that reads back as it is is not set again: setters may act on any call.
        switch (p.Kind()) {
        case tkInteger:
        case tkChar:
        case tkEnumeration:
        case tkSet: {
            const Int64 current = GetOrdProp(Object, &p);
            // The current value serves as the default, so a missing entry changes nothing.
            // Enumerations are stored by number, itMemIniFile as 3 for example, which makes the
            // order of the enumerators part of the stored format.
            const Int64 value = Ini->ReadInteger(Section, p.Name, static_cast<int>(current));
            if (value != current) SetOrdProp(Object, &p, value);
            break;
        }
        case tkFloat: {
            const double current = GetFloatProp(Object, &p);
            const double value = Ini->ReadFloat(Section, p.Name, current);
            if (value != current) SetFloatProp(Object, &p, value);
            break;
        }
        case tkString:
        case tkLString: {
            const String current = GetStrProp(Object, &p);
            const String value = Ini->ReadString(Section, p.Name, current);
            if (value != current) SetStrProp(Object, &p, value);
            break;
        }
        case tkWString: {
            // The comparison is made between the ANSI forms. When nothing is stored both are
            // equal, and the wide text keeps characters that a conversion there and back would
            // lose.
            const String current = WideToAnsi(GetWideStrProp(Object, &p));
            const String value = Ini->ReadString(Section, p.Name, current);
            if (value != current) SetWideStrProp(Object, &p, AnsiToWide(value));
            break;
        }
        default:
            break;
        }
    }
}

// ---- the memory image ----

void TZEVIniCtrl::Load() {
    if (FEffectiveTarget != itMemIniFile) return;
    // Changes made since the last Save are lost here. The new image takes the file name that holds
    // now.
    if (FMemIni) FMemIni->Clear();
    FMemIni = std::make_unique<TMemIniFile>(GetIniName());
}

void TZEVIniCtrl::Save() {
    if (FEffectiveTarget == itMemIniFile && FMemIni) FMemIni->UpdateFile();
}

void TZEVIniCtrl::Clear() {
    // The file keeps its contents until Save writes the emptied image over it.
    if (FMemIni) FMemIni->Clear();
}

// ---- scrambling ----

String TZEVIniCtrl::DoEncode(const String& Text) {
    // Neither mode nor key is stored with a text, so it can be decoded only under the settings it
    // was encoded with.
    switch (FCryptMode) {
    case icmKey: return ZEVEncode(Text, FEncKey);
    case icmTextKey: return ZEVEncode64(ZEVEncode(Text, FEncKey));
    case icmCustom: break;
    }
    String data = Text;
    // The handler changes the text in place; without one it is stored plain. A pair of handlers
    // must undo each other exactly, because ReadString sends even its default through both.
    if (OnEncodeString) OnEncodeString(this, data);
    return data;
}

String TZEVIniCtrl::DoDecode(const String& Text) {
    switch (FCryptMode) {
    case icmKey: return ZEVDecode(Text, FEncKey);
    // The two steps of DoEncode are undone in reverse order.
    case icmTextKey: return ZEVDecode(ZEVDecode64(Text), FEncKey);
    case icmCustom: break;
    }
    String data = Text;
    if (OnDecodeString) OnDecodeString(this, data);
    return data;
}
