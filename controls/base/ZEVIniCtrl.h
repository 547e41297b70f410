#pragma once
// The settings component of the control library: where typed values, lists and object
// properties are kept (an INI file, the registry, or an INI image in memory), whether
// sections are per user and values scrambled. The application object holds one as the
// library-wide storage.
#include <functional>
#include <memory>

#include "controls/base/ZEVProcs.h"
#include "controls/base/Zevbase.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/Geometry.h"
#include "platform/rtl/Registry.h"

class TCustomIniFile;
class TFont;
class TMemIniFile;
class TStrings;

enum TZEVIniTarget : Byte { itIniFile, itRegistry, itAuto, itMemIniFile };
enum TZEVRegRootKey : Byte { rpClassesRoot, rpCurrentUser, rpLocalMachine, rpUsers, rpCurrentConfig, rpDynData };
enum TZEVIniCryptMode : Byte { icmKey, icmTextKey, icmCustom };
using TZEVIniCryptEvent = std::function<void(TObject* Sender, String& Data)>;

// The default section, and the registry section that means the base key itself.
inline const String IDS_COMMON = "Common";
inline const String IDS_ROOT = "#ROOT";

// The registry accessor opened for one registry operation: read-only (KEY_READ, the key
// is not made) or read-write (the key is made when missing).
class TZEVRegIniFile : public TRegIniFile {
public:
    TZEVRegIniFile(HKEY Root, const String& Path, bool ReadOnly);
};

// The predefined key of a hive.
HKEY ZEVGetRootKey(TZEVRegRootKey Root);
// Writes the object's stored published properties that differ from their defaults
// (ordinals and sets as integers, floats other than 0, texts that are not empty) under
// their names; loads every writable one back with its current value as the default.
void ZEVSaveObjectProperties(TCustomIniFile* Ini, const String& Section, TObject* Object);
void ZEVLoadObjectProperties(TCustomIniFile* Ini, const String& Section, TObject* Object);

class TZEVIniCtrl : public TZEVCustomComponent {
public:
    explicit TZEVIniCtrl(TComponent* AOwner);
    ~TZEVIniCtrl() override;
    const TPropList& PublishedProperties() const override;

    // ---- settings ----
    // itAuto behaves as itRegistry.
    TZEVIniTarget Target() const { return FTarget; }
    void SetTarget(TZEVIniTarget Value);
    // A name without an extension gets ".INI".
    const String& IniFile() const { return FIniFile; }
    void SetIniFile(const String& Value);
    TZEVPathPrefix IniPrefix() const { return FIniPrefix; }
    void SetIniPrefix(TZEVPathPrefix Value) { FIniPrefix = Value; }
    TZEVRegRootKey RegRoot() const { return FRegRoot; }
    void SetRegRoot(TZEVRegRootKey Value) { FRegRoot = Value; }
    const String& RegPath() const { return FRegPath; }
    void SetRegPath(const String& Value) { FRegPath = Value; }
    bool Common() const { return FCommon; }
    void SetCommon(bool Value) { FCommon = Value; }
    // Switching it on takes the logged-on user's name as User.
    bool NetUser() const { return FNetUser; }
    void SetNetUser(bool Value);
    const String& User() const { return FUser; }
    void SetUser(const String& Value) { FUser = Value; }
    // Switching it on lowers MaxEntries to 26.
    bool AlphaCounter() const { return FAlphaCounter; }
    void SetAlphaCounter(bool Value);
    // Above 26 is refused while AlphaCounter is on.
    Byte MaxEntries() const { return FMaxEntries; }
    void SetMaxEntries(Byte Value);
    bool Encoded() const { return FEncoded; }
    void SetEncoded(bool Value) { FEncoded = Value; }
    TZEVIniCryptMode CryptMode() const { return FCryptMode; }
    void SetCryptMode(TZEVIniCryptMode Value) { FCryptMode = Value; }
    Word EncKey() const { return FEncKey; }
    void SetEncKey(Word Value) { FEncKey = Value; }
    // The memory image while the memory target is in use.
    TMemIniFile* MemIni() const { return FMemIni.get(); }

    // ---- names ----
    String GetIniName();
    String GetRegPath() const;
    String GetSectionName(const String& Section);
    void SetSection(const String& Section) { GetSectionName(Section); }
    String GetCounterIdent(int N) const;
    static String GetNetUserName();

    // ---- values ----
    String ReadString(const String& Section, const String& Ident, const String& Default);
    void WriteString(const String& Section, const String& Ident, const String& Value);
    int ReadInteger(const String& Section, const String& Ident, int Default);
    void WriteInteger(const String& Section, const String& Ident, int Value);
    bool ReadBool(const String& Section, const String& Ident, bool Default);
    void WriteBool(const String& Section, const String& Ident, bool Value);
    double ReadFloat(const String& Section, const String& Ident, double Default);
    void WriteFloat(const String& Section, const String& Ident, double Value);
    TDateTime ReadDate(const String& Section, const String& Ident, TDateTime Default);
    void WriteDate(const String& Section, const String& Ident, TDateTime Value);
    TDateTime ReadTime(const String& Section, const String& Ident, TDateTime Default);
    void WriteTime(const String& Section, const String& Ident, TDateTime Value);
    TDateTime ReadDateTime(const String& Section, const String& Ident, TDateTime Default);
    void WriteDateTime(const String& Section, const String& Ident, TDateTime Value);
    TColor ReadColor(const String& Section, const String& Ident, TColor Default);
    void WriteColor(const String& Section, const String& Ident, TColor Value);
    // False, the font left alone, when nothing is stored.
    bool ReadFont(const String& Section, const String& Ident, TFont* Font);
    void WriteFont(const String& Section, const String& Ident, TFont* Font);
    TPoint ReadPoint(const String& Section, const String& Ident, const TPoint& Default);
    void WritePoint(const String& Section, const String& Ident, const TPoint& Value);
    TRect ReadRect(const String& Section, const String& Ident, const TRect& Default);
    void WriteRect(const String& Section, const String& Ident, const TRect& Value);

    // ---- lists ----
    // Numbered entries Prefix + counter; reading stops at the first empty one, writing
    // erases the section first.
    void ReadStrings(const String& Section, const String& Prefix, TStrings* List);
    void WriteStrings(const String& Section, const String& Prefix, TStrings* List);
    void ReadStringsExt(const String& Section, const String& Prefix, TStrings* List, int Count);
    void WriteStringsExt(const String& Section, const String& Prefix, TStrings* List, int Count);
    void ReadColorList(const String& Section, TStrings* List);
    void WriteColorList(const String& Section, TStrings* List);

    // ---- sections ----
    void ReadSection(const String& Section, TStrings* List);
    void ReadSections(TStrings* List);
    void ReadSectionValues(const String& Section, TStrings* List);
    void EraseSection(const String& Section);
    void DeleteKey(const String& Section, const String& Ident);
    bool SectionExists(const String& Section);
    bool ValueExists(const String& Section, const String& Ident);

    // ---- objects ----
    void ReadObject(const String& Section, TObject* Object);
    void WriteObject(const String& Section, TObject* Object);

    // ---- the memory image ----
    // Reads the file again into a new image; memory target only.
    void Load();
    // Writes the image to its file; memory target only.
    void Save();
    void Clear();

    // ---- scrambling ----
    String DoEncode(const String& Text);
    String DoDecode(const String& Text);

    TZEVIniCryptEvent OnEncodeString;
    TZEVIniCryptEvent OnDecodeString;

private:
    // Runs Action on the storage of the effective target, opened for this call (the
    // memory image is kept); Default when there is none.
    template <class R, class F>
    R WithStore(bool ReadOnly, R Default, F&& Action);
    template <class F>
    void WithStore(bool ReadOnly, F&& Action);
    // Runs Action on the settings-file view of the storage that objects are kept in.
    void WithObjectStore(bool ReadOnly, const std::function<void(TCustomIniFile* Ini)>& Action);

    TZEVIniTarget FTarget = itAuto;
    TZEVIniTarget FEffectiveTarget = itRegistry;
    String FIniFile;
    TZEVPathPrefix FIniPrefix = ppWindows;
    TZEVRegRootKey FRegRoot = rpCurrentUser;
    String FRegPath;
    bool FCommon = true;
    bool FNetUser = false;
    String FUser;
    bool FAlphaCounter = false;
    Byte FMaxEntries = 16;
    bool FEncoded = false;
    TZEVIniCryptMode FCryptMode = icmKey;
    Word FEncKey = 27409;
    std::unique_ptr<TMemIniFile> FMemIni;  // only while the memory target is in use
    String FLastSection;
};
