#pragma once
// The registry: hives of keys, subkeys and typed values, kept per user as files in
// the program's folder under the user's configuration folder ($XDG_CONFIG_HOME or
// ~/.config, then the program's name, then "registry"). REGISTRY_DIR names another
// folder instead; the test main points it at a temporary one. Every change reaches
// the file at once, and a file changed by another process is read again.
#include <memory>

#include "platform/rtl/IniFiles.h"

class TStrings;

using HKEY = DWORD;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

constexpr DWORD KEY_QUERY_VALUE = 0x0001;
constexpr DWORD KEY_SET_VALUE = 0x0002;
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr DWORD KEY_NOTIFY = 0x0010;
constexpr DWORD KEY_READ = 0x20019;
constexpr DWORD KEY_WRITE = 0x20006;
constexpr DWORD KEY_EXECUTE = KEY_READ;
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

RTL_EXCEPTION_CLASS(ERegistryException, Exception)

enum TRegDataType : int { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
    TRegDataType RegData = rdUnknown;
    int DataSize = 0;
};

// The folder the hive files are kept in.
String RegistryFolder();

// Key paths are relative to the open key unless they start with "\"; names of keys
// and values compare without regard to case; the empty value name is the key's
// default value.
class TRegistry : public TObject {
public:
    TRegistry() = default;
    explicit TRegistry(DWORD AAccess) : FAccess(AAccess) {}
    ~TRegistry() override;

    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY Value);  // closes the open key
    DWORD Access() const { return FAccess; }
    void SetAccess(DWORD Value) { FAccess = Value; }
    // Non-zero while a key is open.
    HKEY CurrentKey() const { return FKeyOpen ? 1u : 0u; }
    // The access the open key was opened with (KEY_READ after OpenKeyReadOnly); 0 when
    // no key is open.
    DWORD CurrentAccess() const { return FCurrentAccess; }
    const String& CurrentPath() const { return FCurrentPath; }
    // Kept for the callers that set it; every change reaches the file at once either way,
    // which is what a lazy write promises at the latest.
    bool LazyWrite() const { return FLazyWrite; }
    void SetLazyWrite(bool Value) { FLazyWrite = Value; }

    bool OpenKey(const String& Key, bool CanCreate);
    bool OpenKeyReadOnly(const String& Key);
    bool CreateKey(const String& Key);
    // Deletes the key with all its subkeys and values.
    bool DeleteKey(const String& Key);
    bool KeyExists(const String& Key);
    void CloseKey();

    bool HasSubKeys();
    void GetKeyNames(TStrings* Strings);
    void GetValueNames(TStrings* Strings);
    bool ValueExists(const String& Name);
    bool DeleteValue(const String& Name);
    void RenameValue(const String& OldName, const String& NewName);
    TRegDataType GetDataType(const String& ValueName);
    // Bytes of the value (a text counts its terminating zero); -1 when missing.
    int GetDataSize(const String& ValueName);
    bool GetDataInfo(const String& ValueName, TRegDataInfo& Value);

    // A missing text reads as ""; other missing values raise ERegistryException
    // ("Failed to get data for 'X'"), values of another type "Invalid data type for
    // 'X'". Writes without an open key, or on a key opened for reading, raise
    // "Failed to set data for 'X'".
    String ReadString(const String& Name);
    void WriteString(const String& Name, const String& Value);
    void WriteExpandString(const String& Name, const String& Value);
    int ReadInteger(const String& Name);
    void WriteInteger(const String& Name, int Value);
    bool ReadBool(const String& Name);
    void WriteBool(const String& Name, bool Value);
    double ReadFloat(const String& Name);
    void WriteFloat(const String& Name, double Value);
    TDateTime ReadDateTime(const String& Name) { return ReadFloat(Name); }
    void WriteDateTime(const String& Name, TDateTime Value) { WriteFloat(Name, Value); }
    TDateTime ReadDate(const String& Name) { return ReadFloat(Name); }
    void WriteDate(const String& Name, TDateTime Value) { WriteFloat(Name, Value); }
    TDateTime ReadTime(const String& Name) { return ReadFloat(Name); }
    void WriteTime(const String& Name, TDateTime Value) { WriteFloat(Name, Value); }
    // The size of the value; raises when it is not binary or larger than BufSize.
    int ReadBinaryData(const String& Name, void* Buffer, int BufSize);
    void WriteBinaryData(const String& Name, const void* Buffer, int BufSize);

protected:
    // The full path of Key as the open key and Key's leading "\" make it.
    String FullPath(const String& Key) const;
    // The value of Name under the key at Path as text ("" when missing), and whether
    // it exists there.
    bool ReadValueText(const String& Path, const String& Name, String& Text, TRegDataType& Type);

private:
    void PutValue(const String& Name, TRegDataType Type, const std::string& Data);
    bool GetValue(const String& Name, TRegDataType& Type, std::string& Data);
    [[noreturn]] static void ReadError(const String& Name);

    HKEY FRootKey = HKEY_CURRENT_USER;
    DWORD FAccess = KEY_ALL_ACCESS;
    DWORD FCurrentAccess = 0;
    bool FKeyOpen = false;
    bool FLazyWrite = true;
    String FCurrentPath;
};

// The registry read and written like a settings file: sections are subkeys of the
// open key, names are values. Integers and booleans are stored as text. The key
// FileName is opened at creation, under HKEY_CURRENT_USER or the hive given: made when
// missing if the access allows creating keys, opened for reading only (and not made)
// when it does not, as with KEY_READ. Through a key opened for reading only, writes
// raise and erasing or deleting does nothing.
class TRegIniFile : public TRegistry {
public:
    explicit TRegIniFile(const String& AFileName, DWORD AAccess = KEY_ALL_ACCESS);
    TRegIniFile(HKEY ARootKey, const String& AFileName, DWORD AAccess);
    const String& FileName() const { return FFileName; }

    String ReadString(const String& Section, const String& Ident, const String& Default);
    void WriteString(const String& Section, const String& Ident, const String& Value);
    int ReadInteger(const String& Section, const String& Ident, int Default);
    void WriteInteger(const String& Section, const String& Ident, int Value);
    bool ReadBool(const String& Section, const String& Ident, bool Default);
    void WriteBool(const String& Section, const String& Ident, bool Value);
    void ReadSection(const String& Section, TStrings* Strings);
    void ReadSections(TStrings* Strings);
    void ReadSectionValues(const String& Section, TStrings* Strings);
    void EraseSection(const String& Section);
    using TRegistry::DeleteKey;
    void DeleteKey(const String& Section, const String& Ident);

    // The same with the value's own type: integers stay integers.
    bool ReadTyped(const String& Section, const String& Ident, String& Text, TRegDataType& Type);
    void WriteTyped(const String& Section, const String& Ident, TRegDataType Type, const void* Data, int Size);

private:
    String SectionPath(const String& Section) const;
    bool Writable() const { return CurrentKey() != 0 && (CurrentAccess() & KEY_SET_VALUE) != 0; }
    String FFileName;
};

// The settings-file interface over the registry: sections are subkeys of the key
// FileName under HKEY_CURRENT_USER. Integers are stored as numbers, unless the
// value already holds text.
class TRegistryIniFile : public TCustomIniFile {
public:
    explicit TRegistryIniFile(const String& AFileName, DWORD AAccess = KEY_ALL_ACCESS);
    ~TRegistryIniFile() override;
    TRegIniFile* RegIniFile() const { return FRegIniFile.get(); }

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    int ReadInteger(const String& Section, const String& Ident, int Default) override;
    void WriteInteger(const String& Section, const String& Ident, int Value) override;
    double ReadFloat(const String& Section, const String& Ident, double Default) override;
    void WriteFloat(const String& Section, const String& Ident, double Value) override;
    TDateTime ReadDate(const String& Section, const String& Ident, TDateTime Default) override;
    void WriteDate(const String& Section, const String& Ident, TDateTime Value) override;
    TDateTime ReadTime(const String& Section, const String& Ident, TDateTime Default) override;
    void WriteTime(const String& Section, const String& Ident, TDateTime Value) override;
    TDateTime ReadDateTime(const String& Section, const String& Ident, TDateTime Default) override;
    void WriteDateTime(const String& Section, const String& Ident, TDateTime Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const String& Section, TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    bool SectionExists(const String& Section) override;
    bool ValueExists(const String& Section, const String& Ident) override;
    void UpdateFile() override {}

private:
    std::unique_ptr<TRegIniFile> FRegIniFile;
};
