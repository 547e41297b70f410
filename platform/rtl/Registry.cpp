/*
 * Keeps a tree of keys and typed values for each root key in a text file of its own, and offers it
 * through registry calls and through ini-style sections. A TRegistry holds no node, only a root
 * and the path of its open key; its calls build a HiveAccess, which locks the process-wide store,
 * re-reads the file if its stamp changed, and finds the path anew. Changes are made in the tree in
 * memory and then written out by HiveAccess::Save as a whole file. TRegIniFile treats the subkeys
 * of its open key as sections, and TRegistryIniFile forwards to one while adding typed integers,
 * floats and dates. The store's lock is not recursive, so one HiveAccess must be gone before the
 * same thread makes another.
 */
#include "platform/rtl/Registry.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/Collation.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FileText.h"
#include "platform/rtl/StringList.h"


namespace {

// ---- the hive store shared by every TRegistry of the process

struct RegValue {
    // Empty for the key's default value, which the file writes as @.
    String Name;
    TRegDataType Type = rdUnknown;
    // The raw bytes for the type: text without a closing zero, an integer as its four bytes in
    // memory order.
    std::string Data;
};

struct RegNode {
    String Name;
    // Held by pointer, so a RegNode keeps its address when a sibling is added. Values are stored
    // directly, so a RegValue pointer is good only until the vector grows or shrinks.
    std::vector<std::unique_ptr<RegNode>> Keys;
    std::vector<RegValue> Values;

    // Compares names without regard to case, as Value does, so "View" and "VIEW" are one key; the
    // spelling used at creation is what gets saved.
    RegNode* Child(const String& name) {
        for (auto& k : Keys)
            if (AnsiSameText(k->Name, name)) return k.get();
        return nullptr;
    }
    RegValue* Value(const String& name) {
        for (RegValue& v : Values)
            if (AnsiSameText(v.Name, name)) return &v;
        return nullptr;
    }
};

// Empty parts are dropped, so leading, trailing and doubled backslashes do not matter: "\A\\B\"
// gives "A" and "B". An empty path gives no parts, which Resolve takes as the root.
std::vector<String> SplitPath(const String& path) {
    std::vector<String> parts;
    size_t p = 0;
    while (p <= path.size()) {
        size_t q = path.find('\\', p);
        if (q == String::npos) q = path.size();
        if (q > p) parts.push_back(path.substr(p, q - p));
        p = q + 1;
    }
    return parts;
}

// Together with SplitPath this brings a path to its plain form, with no backslash at either end.
String JoinPath(const std::vector<String>& parts) {
    String path;
    for (const String& part : parts) {
        if (!path.empty()) path += '\\';
        path += part;
    }
    return path;
}

// Walks down one part at a time. With create, each missing key on the way is added in memory only,
// and the caller has to save; without it the first missing part ends the search with nullptr.
RegNode* Resolve(RegNode& root, const String& path, bool create) {
    RegNode* node = &root;
    for (const String& part : SplitPath(path)) {
        RegNode* next = node->Child(part);
        if (next == nullptr) {
            if (!create) return nullptr;
            node->Keys.push_back(std::make_unique<RegNode>());
            next = node->Keys.back().get();
            next->Name = part;
        }
        node = next;
    }
    return node;
}

// The hive file: "[key\path]" lines, each followed by its values as
// "name"=type:data, where the name is @ for the default value and the types are
// sz and expand (quoted text), dword (8 hex digits) and hex (byte pairs).
String Quote(const String& s) {
    // Line breaks must be escaped because ParseHive cuts the file into lines before it looks at
    // quotes. Characters are taken as unsigned so that Cyrillic bytes are not mistaken for control
    // characters; a tab becomes \x09.
    String r = "\"";
    for (unsigned char c : s) {
        if (c == '\\' || c == '"') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c == '\r') {
            r += "\\r";
        } else if (c == '\n') {
            r += "\\n";
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            r += buf;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r + "\"";
}

// Reads a quoted text at p; p moves past it.
bool Unquote(const String& line, size_t& p, String& out) {
    // On false, p and out may already have changed, so callers drop the whole line. A text without
    // its closing quote is refused.
    if (p >= line.size() || line[p] != '"') return false;
    ++p;
    out.clear();
    while (p < line.size() && line[p] != '"') {
        char c = line[p++];
        // A backslash that ends the line has nothing to escape and is kept as it is.
        if (c != '\\' || p >= line.size()) {
            out += c;
            continue;
        }
        char e = line[p++];
        if (e == 'r') out += '\r';
        else if (e == 'n') out += '\n';
        else if (e == 'x' && p + 2 <= line.size()) {
            out += static_cast<char>(std::strtol(line.substr(p, 2).c_str(), nullptr, 16));
            p += 2;
        } else out += e;
    }
    if (p >= line.size()) return false;
    ++p;
    return true;
}

// Two upper-case digits a byte, high half first: the bytes 1F A0 become "1FA0".
String HexBytes(const std::string& data) {
    static const char digits[] = "0123456789ABCDEF";
    String r;
    for (unsigned char c : data) {
        r += digits[c >> 4];
        r += digits[c & 15];
    }
    return r;
}

void RenderNode(const RegNode& node, const String& path, String& out) {
    // The root gets a header only when it has values of its own. That header is "[]", which
    // ParseHive resolves back to the root.
    if (!path.empty() || !node.Values.empty()) {
        out += "[" + path + "]\n";
        for (const RegValue& v : node.Values) {
            out += v.Name.empty() ? String("@") : Quote(v.Name);
            // A type without a case of its own is written as hex, and therefore comes back from
            // the file as rdBinary.
            switch (v.Type) {
            case rdString: out += "=sz:" + Quote(v.Data); break;
            case rdExpandString: out += "=expand:" + Quote(v.Data); break;
            case rdInteger: {
                DWORD d = 0;
                // Copies at most four bytes over a zeroed number, so shorter data neither overruns
                // nor leaves garbage.
                std::memcpy(&d, v.Data.data(), std::min<size_t>(4, v.Data.size()));
                char buf[16];
                std::snprintf(buf, sizeof buf, "=dword:%08X", d);
                out += buf;
                break;
            }
            default: out += "=hex:" + HexBytes(v.Data); break;
            }
            out += "\n";
        }
        out += "\n";
    }
    // Subkeys come after the key's own values, each under its full path: key "View" below
    // "Software\App" is headed [Software\App\View]. Keys without values get a header too, so empty
    // keys survive a save.
    for (const auto& k : node.Keys) RenderNode(*k, path.empty() ? k->Name : path + "\\" + k->Name, out);
}

// Expects a line that is not empty. A line that does not fit the format is skipped whole, because
// v joins the node only at the end. For example, "Width"=dword:0000001F becomes an rdInteger
// holding 31.
void ParseValueLine(RegNode& node, const String& line) {
    size_t p = 0;
    RegValue v;
    if (line[0] == '@') {
        p = 1;
    } else if (!Unquote(line, p, v.Name)) {
        return;
    }
    if (p >= line.size() || line[p] != '=') return;
    String rest = line.substr(p + 1);
    auto colon = rest.find(':');
    if (colon == String::npos) return;
    String type = rest.substr(0, colon);
    size_t q = colon + 1;
    if (type == "sz" || type == "expand") {
        v.Type = type == "sz" ? rdString : rdExpandString;
        if (!Unquote(rest, q, v.Data)) return;
    } else if (type == "dword") {
        DWORD d = static_cast<DWORD>(std::strtoul(rest.substr(q).c_str(), nullptr, 16));
        v.Type = rdInteger;
        v.Data.assign(reinterpret_cast<const char*>(&d), 4);
    } else if (type == "hex") {
        v.Type = rdBinary;
        // Takes whole pairs only; in "0A1" the last digit is left out and one byte, 0A, remains.
        for (; q + 1 < rest.size(); q += 2)
            v.Data += static_cast<char>(std::strtol(rest.substr(q, 2).c_str(), nullptr, 16));
    } else {
        return;
    }
    // A name that occurs twice in a key keeps one entry, the one from the later line.
    if (RegValue* existing = node.Value(v.Name))
        *existing = v;
    else
        node.Values.push_back(v);
}

void ParseHive(RegNode& root, const String& text) {
    // Values ahead of the first header belong to the root.
    RegNode* node = &root;
    size_t p = 0;
    while (p < text.size()) {
        size_t e = text.find('\n', p);
        if (e == String::npos) e = text.size();
        String line = text.substr(p, e - p);
        p = e + 1;
        // Accepts files with CR LF line ends as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '[') {
            // Looks for the last bracket, so a key name may contain one: "[a]b]" opens the key
            // "a]b". Without a closing bracket the rest of the line is the path.
            auto close = line.rfind(']');
            node = Resolve(root, line.substr(1, close == String::npos ? String::npos : close - 1), true);
        } else if (line[0] == '@' || line[0] == '"') {
            ParseValueLine(*node, line);
        }
    }
}

// The text doubles as the name of the hive's file. An unknown root gives an empty name, which
// leaves HiveAccess without a hive.
String HiveName(HKEY root) {
    switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    case HKEY_PERFORMANCE_DATA: return "HKEY_PERFORMANCE_DATA";
    case HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    case HKEY_DYN_DATA: return "HKEY_DYN_DATA";
    default: return String();
    }
}

struct Hive {
    RegNode Root;
    // The state of the file that Root corresponds to; a different stamp means that the file was
    // changed from elsewhere.
    TFileStamp Stamp;
    bool Loaded = false;
    int ReadError = 0;  // why the file, there when last read, could not be read (an errno value)
};

// A local static is built at its first use, so the lock is ready even for registry calls made
// while other globals are being constructed.
std::mutex& StoreLock() {
    static std::mutex lock;
    return lock;
}

// One hive, current with its file, under the store's lock.
class HiveAccess {
public:
    // The guard is taken before the body runs, so the static map and the hives in it are touched
    // only under the lock. Reloading replaces the whole tree, so node pointers must not outlive
    // the HiveAccess that gave them.
    explicit HiveAccess(HKEY root) : FGuard(StoreLock()) {
        static std::map<String, Hive> hives;
        String name = HiveName(root);
        if (name.empty()) return;
        // The folder is worked out again on each access and is part of the map's key, so a changed
        // REGISTRY_DIR leads to another hive instead of mixing two.
        FFileName = IncludeTrailingPathDelimiter(RegistryFolder()) + name + ".reg";
        FHive = &hives[FFileName];
        // The stamp is taken before the file is read. If somebody writes in between, the stored
        // stamp is the older one and the next access reads again.
        auto stamp = TFileStamp::Of(FFileName);
        // An earlier read error forces another try even with an unchanged stamp, since the cause
        // may have gone without the file changing.
        if (!FHive->Loaded || FHive->ReadError != 0 || !(stamp == FHive->Stamp)) {
            FHive->Root = RegNode();
            ParseHive(FHive->Root, LoadFileText(FFileName, MaxSettingsFileBytes, nullptr, &FHive->ReadError));
            FHive->Stamp = stamp;
            FHive->Loaded = true;
        }
    }

    bool Valid() const { return FHive != nullptr; }
    // Gives nullptr for an unknown root as well as for a missing path, so callers of the lookup
    // form need no separate Valid check.
    RegNode* Node(const String& path, bool create) { return FHive ? Resolve(FHive->Root, path, create) : nullptr; }

    // A hive too large to have been read, or one there that could not be read, is never
    // replaced: what is in memory lacks its keys.
    bool Save() {
        // Needs a valid hive, because FHive is used unchecked; callers get here only after Valid
        // or a node they found.
        bool ok = !SettingsFileTooLarge(FFileName) && UnreadSettingsFileRefusal(FFileName, FHive->ReadError).empty();
        if (ok) {
            String text;
            RenderNode(FHive->Root, String(), text);
            ok = ForceDirectories(ExtractFileDir(FFileName)) && SaveFileText(FFileName, text);
        }
        // Takes the stamp of the file just written, so the process's own save does not cause a
        // reload at the next access.
        FHive->Stamp = TFileStamp::Of(FFileName);
        if (!ok) FHive->Loaded = false;  // what is in memory follows the file again
        return ok;
    }

private:
    std::lock_guard<std::mutex> FGuard;
    Hive* FHive = nullptr;
    String FFileName;
};

// Integers are shown signed: the dword FFFFFFFF reads as "-1".
String ValueAsText(const RegValue& v) {
    switch (v.Type) {
    case rdString:
    case rdExpandString: return v.Data;
    case rdInteger: {
        std::int32_t i = 0;
        std::memcpy(&i, v.Data.data(), std::min<size_t>(4, v.Data.size()));
        return std::to_string(i);
    }
    default: return HexBytes(v.Data);
    }
}

std::string IntegerData(int value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

}  // namespace

// REGISTRY_DIR is used as it stands. Otherwise the folder is built below XDG_CONFIG_HOME or,
// failing that, HOME: with HOME=/home/u and a program "app" it is /home/u/.config/app/registry.
String RegistryFolder() {
    const char* dir = std::getenv("REGISTRY_DIR");
    if (dir != nullptr && *dir != '\0') return FromNativeFileName(dir);
    String base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && *config != '\0')
        base = FromNativeFileName(config);
    else
        base = IncludeTrailingPathDelimiter(FromNativeFileName(home != nullptr ? home : "")) + ".config";
    String program = ChangeFileExt(ExtractFileName(ProgramFileName()), "");
    if (program.empty()) program = "program";
    return IncludeTrailingPathDelimiter(base) + program + PathDelim + "registry";
}

// ---- TRegistry

TRegistry::~TRegistry() { CloseKey(); }

// Does not return. The readers rely on this, as the lines after their type check copy data of the
// expected size.
void TRegistry::ReadError(const String& Name) { throw ERegistryException("Invalid data type for '" + Name + "'"); }

void TRegistry::SetRootKey(HKEY Value) {
    // Setting the same root keeps the open key. A different one closes it, because the stored path
    // belongs to the old root.
    if (FRootKey == Value) return;
    CloseKey();
    FRootKey = Value;
}

// A leading backslash means from the root, otherwise the name is below the open key, if there is
// one. With "Software\App" open, "View" gives "Software\App\View", "\View" gives "View", and an
// empty name gives the open key itself.
String TRegistry::FullPath(const String& Key) const {
    bool absolute = !Key.empty() && Key[0] == '\\';
    String path = absolute || !FKeyOpen ? Key : FCurrentPath + "\\" + Key;
    return JoinPath(SplitPath(path));
}

// On failure the key that was open before stays open, since CloseKey comes only after success. The
// full path is worked out first because CloseKey clears the path that a relative name depends on.
bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    String path = FullPath(Key);
    {
        HiveAccess hive(FRootKey);
        if (!hive.Valid()) return false;
        if (hive.Node(path, false) == nullptr) {
            if (!CanCreate) return false;
            hive.Node(path, true);
            if (!hive.Save()) return false;
        }
    }
    CloseKey();
    FCurrentPath = path;
    FKeyOpen = true;
    // The rights are fixed at opening; a later change of FAccess affects only keys opened after
    // it.
    FCurrentAccess = FAccess;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String& Key) {
    DWORD access = FAccess;
    // OpenKey copies FAccess into the opened key, so it is lowered for the call and then put back.
    // PutValue, DeleteValue and RenameValue then refuse to change that key.
    FAccess = KEY_READ;
    bool ok = OpenKey(Key, false);
    FAccess = access;
    return ok;
}

// Leaves the open key as it is. An existing key counts as success and is not saved again; the root
// itself cannot be created.
bool TRegistry::CreateKey(const String& Key) {
    String path = FullPath(Key);
    if (path.empty()) return false;
    HiveAccess hive(FRootKey);
    if (!hive.Valid()) return false;
    if (hive.Node(path, false) != nullptr) return true;
    hive.Node(path, true);
    return hive.Save();
}

// Works from the parent, as that owns the key; erasing the entry frees everything below it. The
// root has no parent and is refused. An empty name with a key open deletes that open key.
bool TRegistry::DeleteKey(const String& Key) {
    std::vector<String> parts = SplitPath(FullPath(Key));
    if (parts.empty()) return false;
    String last = parts.back();
    parts.pop_back();
    HiveAccess hive(FRootKey);
    RegNode* parent = hive.Node(JoinPath(parts), false);
    if (parent == nullptr) return false;
    for (size_t i = 0; i < parent->Keys.size(); ++i) {
        if (AnsiSameText(parent->Keys[i]->Name, last)) {
            parent->Keys.erase(parent->Keys.begin() + static_cast<long>(i));
            return hive.Save();
        }
    }
    return false;
}

bool TRegistry::KeyExists(const String& Key) {
    HiveAccess hive(FRootKey);
    return hive.Node(FullPath(Key), false) != nullptr;
}

// Only forgets the path. There is nothing to flush, as the methods that change the tree save at
// once.
void TRegistry::CloseKey() {
    FKeyOpen = false;
    FCurrentPath.clear();
    FCurrentAccess = 0;
}

bool TRegistry::HasSubKeys() {
    if (!FKeyOpen) return false;
    HiveAccess hive(FRootKey);
    RegNode* node = hive.Node(FCurrentPath, false);
    return node != nullptr && !node->Keys.empty();
}

// The list is emptied even when no key is open. The hive is released before EndUpdate.
void TRegistry::GetKeyNames(TStrings* Strings) {
    Strings->BeginUpdate();
    Strings->Clear();
    if (FKeyOpen) {
        HiveAccess hive(FRootKey);
        if (RegNode* node = hive.Node(FCurrentPath, false))
            for (auto& k : node->Keys) Strings->Add(k->Name);
    }
    Strings->EndUpdate();
}

// A default value that has been set appears as an empty string in the list.
void TRegistry::GetValueNames(TStrings* Strings) {
    Strings->BeginUpdate();
    Strings->Clear();
    if (FKeyOpen) {
        HiveAccess hive(FRootKey);
        if (RegNode* node = hive.Node(FCurrentPath, false))
            for (RegValue& v : node->Values) Strings->Add(v.Name);
    }
    Strings->EndUpdate();
}

// Copies the data out while the lock is held, so the caller keeps no pointer into the tree. On
// false, Type and Data are left untouched, and callers must not read them.
bool TRegistry::GetValue(const String& Name, TRegDataType& Type, std::string& Data) {
    if (!FKeyOpen) return false;
    HiveAccess hive(FRootKey);
    RegNode* node = hive.Node(FCurrentPath, false);
    RegValue* v = node != nullptr ? node->Value(Name) : nullptr;
    if (v == nullptr) return false;
    Type = v->Type;
    Data = v->Data;
    return true;
}

// The typed Write methods end here. A missing right, a key deleted in the meantime and a failed
// save all raise the same exception. Overwriting replaces the type along with the data but keeps
// the stored spelling of the name.
void TRegistry::PutValue(const String& Name, TRegDataType Type, const std::string& Data) {
    bool ok = FKeyOpen && (FCurrentAccess & KEY_SET_VALUE) != 0;
    if (ok) {
        HiveAccess hive(FRootKey);
        RegNode* node = hive.Node(FCurrentPath, false);
        ok = node != nullptr;
        if (ok) {
            RegValue* v = node->Value(Name);
            if (v == nullptr) {
                node->Values.push_back(RegValue{Name, Type, Data});
            } else {
                v->Type = Type;
                v->Data = Data;
            }
            ok = hive.Save();
        }
    }
    if (!ok) throw ERegistryException("Failed to set data for '" + Name + "'");
}

bool TRegistry::ValueExists(const String& Name) {
    TRegDataType type;
    std::string data;
    return GetValue(Name, type, data);
}

bool TRegistry::DeleteValue(const String& Name) {
    if (!FKeyOpen || (FCurrentAccess & KEY_SET_VALUE) == 0) return false;
    HiveAccess hive(FRootKey);
    RegNode* node = hive.Node(FCurrentPath, false);
    if (node == nullptr) return false;
    for (size_t i = 0; i < node->Values.size(); ++i) {
        if (AnsiSameText(node->Values[i].Name, Name)) {
            node->Values.erase(node->Values.begin() + static_cast<long>(i));
            return hive.Save();
        }
    }
    return false;
}

void TRegistry::RenameValue(const String& OldName, const String& NewName) {
    if (!FKeyOpen || (FCurrentAccess & KEY_SET_VALUE) == 0) return;
    HiveAccess hive(FRootKey);
    RegNode* node = hive.Node(FCurrentPath, false);
    // An existing value is not overwritten. As names ignore case, renaming "width" to "Width"
    // finds the value itself and does nothing.
    if (node == nullptr || node->Value(NewName) != nullptr) return;
    if (RegValue* v = node->Value(OldName)) {
        v->Name = NewName;
        hive.Save();
    }
}

TRegDataType TRegistry::GetDataType(const String& ValueName) {
    TRegDataInfo info;
    return GetDataInfo(ValueName, info) ? info.RegData : rdUnknown;
}

// -1 tells a missing value from an empty one, which has size 0 as binary and 1 as text.
int TRegistry::GetDataSize(const String& ValueName) {
    TRegDataInfo info;
    return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

bool TRegistry::GetDataInfo(const String& ValueName, TRegDataInfo& Value) {
    TRegDataType type;
    std::string data;
    Value = TRegDataInfo{};
    if (!GetValue(ValueName, type, data)) return false;
    Value.RegData = type;
    // Text is counted with the closing zero that the platform's registry includes, though none is
    // stored: "abc" has size 4.
    Value.DataSize = static_cast<int>(data.size()) + (type == rdString || type == rdExpandString ? 1 : 0);
    return true;
}

// A missing value gives an empty string, while one of another type raises an exception;
// ReadInteger and ReadFloat raise one in both cases.
String TRegistry::ReadString(const String& Name) {
    TRegDataType type;
    std::string data;
    if (!GetValue(Name, type, data)) return String();
    if (type != rdString && type != rdExpandString) ReadError(Name);
    return data;
}

void TRegistry::WriteString(const String& Name, const String& Value) { PutValue(Name, rdString, Value); }

void TRegistry::WriteExpandString(const String& Name, const String& Value) { PutValue(Name, rdExpandString, Value); }

int TRegistry::ReadInteger(const String& Name) {
    TRegDataType type;
    std::string data;
    if (!GetValue(Name, type, data)) throw ERegistryException("Failed to get data for '" + Name + "'");
    if (type != rdInteger || data.size() != 4) ReadError(Name);
    int value;
    std::memcpy(&value, data.data(), 4);
    return value;
}

void TRegistry::WriteInteger(const String& Name, int Value) { PutValue(Name, rdInteger, IntegerData(Value)); }

bool TRegistry::ReadBool(const String& Name) { return ReadInteger(Name) != 0; }

void TRegistry::WriteBool(const String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

double TRegistry::ReadFloat(const String& Name) {
    TRegDataType type;
    std::string data;
    if (!GetValue(Name, type, data)) throw ERegistryException("Failed to get data for '" + Name + "'");
    if (type != rdBinary || data.size() != sizeof(double)) ReadError(Name);
    double value;
    std::memcpy(&value, data.data(), sizeof value);
    return value;
}

void TRegistry::WriteFloat(const String& Name, double Value) {
    PutValue(Name, rdBinary, std::string(reinterpret_cast<const char*>(&Value), sizeof Value));
}

int TRegistry::ReadBinaryData(const String& Name, void* Buffer, int BufSize) {
    TRegDataType type;
    std::string data;
    if (!GetValue(Name, type, data)) return 0;
    int size = static_cast<int>(data.size());
    // Data larger than the buffer is an error, not cut short. A missing value has already returned
    // 0, the same result as an empty one.
    if ((type != rdBinary && type != rdUnknown) || size > BufSize) ReadError(Name);
    if (size > 0) std::memcpy(Buffer, data.data(), static_cast<size_t>(size));
    return size;
}

void TRegistry::WriteBinaryData(const String& Name, const void* Buffer, int BufSize) {
    // A negative size counts as zero; cast to size_t directly it would turn into a huge length.
    PutValue(Name, rdBinary, std::string(static_cast<const char*>(Buffer), static_cast<size_t>(std::max(BufSize, 0))));
}

// Path is taken from the root, whatever key is open. Binary data is passed on raw so that
// TRegistryIniFile::ReadFloat can decode it; other types arrive as text.
bool TRegistry::ReadValueText(const String& Path, const String& Name, String& Text, TRegDataType& Type) {
    HiveAccess hive(FRootKey);
    RegNode* node = hive.Node(Path, false);
    RegValue* v = node != nullptr ? node->Value(Name) : nullptr;
    if (v == nullptr) return false;
    Type = v->Type;
    Text = Type == rdBinary ? v->Data : ValueAsText(*v);
    return true;
}

// ---- TRegIniFile

TRegIniFile::TRegIniFile(const String& AFileName, DWORD AAccess) : TRegIniFile(HKEY_CURRENT_USER, AFileName, AAccess) {}

TRegIniFile::TRegIniFile(HKEY ARootKey, const String& AFileName, DWORD AAccess)
    : TRegistry(AAccess), FFileName(AFileName) {
    // The root comes first, because changing it closes the open key. The key is created only if
    // the access includes KEY_CREATE_SUB_KEY; if it cannot be opened, the object exists without an
    // open key.
    SetRootKey(ARootKey);
    OpenKey(AFileName, (AAccess & KEY_CREATE_SUB_KEY) != 0);
}

String TRegIniFile::SectionPath(const String& Section) const {
    // Sections are below the open key; without one there is nowhere to look.
    if (CurrentKey() == 0) return String();
    // The result has no leading backslash, so callers put one in front to mark it as absolute. An
    // empty Section gives the open key itself.
    return JoinPath(SplitPath(CurrentPath() + "\\" + Section));
}

bool TRegIniFile::ReadTyped(const String& Section, const String& Ident, String& Text, TRegDataType& Type) {
    // Needed because SectionPath returns an empty path without an open key, and ReadValueText
    // would take that as the root.
    if (CurrentKey() == 0) return false;
    return ReadValueText(SectionPath(Section), Ident, Text, Type);
}

void TRegIniFile::WriteTyped(const String& Section, const String& Ident, TRegDataType Type, const void* Data,
                             int Size) {
    if (!Writable()) throw ERegistryException("Failed to set data for '" + Ident + "'");
    String path = SectionPath(Section);
    // A second TRegistry opens the section, creating it if needed, so this object's own open key
    // stays where the other sections are looked up.
    TRegistry writer(CurrentAccess());
    writer.SetRootKey(RootKey());
    if (!writer.OpenKey("\\" + path, true)) throw ERegistryException("Failed to set data for '" + Ident + "'");
    switch (Type) {
    // Data must point to an int here, and Size is not used. The other cases take exactly Size
    // bytes, so text needs no closing zero; types other than rdInteger and rdBinary are stored as
    // plain text.
    case rdInteger: {
        int value;
        std::memcpy(&value, Data, sizeof value);
        writer.WriteInteger(Ident, value);
        break;
    }
    case rdBinary: writer.WriteBinaryData(Ident, Data, Size); break;
    default: writer.WriteString(Ident, String(static_cast<const char*>(Data), static_cast<size_t>(Size))); break;
    }
}

// An integer value is returned as its decimal text; a binary one has no text form here and gives
// Default.
String TRegIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    String text;
    TRegDataType type;
    return ReadTyped(Section, Ident, text, type) && type != rdBinary ? text : Default;
}

void TRegIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    WriteTyped(Section, Ident, rdString, Value.data(), static_cast<int>(Value.size()));
}

// Going through the text form lets it read both the string "12" and a dword of 12; text that is no
// number gives Default.
int TRegIniFile::ReadInteger(const String& Section, const String& Ident, int Default) {
    return StrToIntDef(ReadString(Section, Ident, String()), Default);
}

// Stores the number as text, unlike TRegistryIniFile::WriteInteger, which prefers a dword.
void TRegIniFile::WriteInteger(const String& Section, const String& Ident, int Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TRegIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

void TRegIniFile::ReadSection(const String& Section, TStrings* Strings) {
    Strings->BeginUpdate();
    Strings->Clear();
    if (CurrentKey() != 0) {
        // A separate read-only reader visits the section, so the open key does not move. A missing
        // section leaves the list empty.
        TRegistry reader(KEY_READ);
        reader.SetRootKey(RootKey());
        if (reader.OpenKeyReadOnly("\\" + SectionPath(Section))) reader.GetValueNames(Strings);
    }
    Strings->EndUpdate();
}

void TRegIniFile::ReadSections(TStrings* Strings) { GetKeyNames(Strings); }

void TRegIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
    TStringList names;
    ReadSection(Section, &names);
    Strings->BeginUpdate();
    Strings->Clear();
    // Each value is read under its own lock after the names were collected. Binary values, and
    // values deleted in between, appear as "name=" with nothing after it.
    for (int i = 0; i < names.Count(); ++i) Strings->Add(names[i] + "=" + ReadString(Section, names[i], String()));
    Strings->EndUpdate();
}

void TRegIniFile::EraseSection(const String& Section) {
    if (!Writable()) return;
    // The check is needed because DeleteKey with an empty name would delete the open key together
    // with the sections below it.
    if (!SplitPath(Section).empty()) {
        TRegistry::DeleteKey(Section);
        return;
    }
    // The empty section is the open key itself: erasing it clears its values and
    // keeps the key and the sections below it.
    TStringList names;
    // The names are gathered before anything is deleted, so the deletions do not disturb the loop.
    GetValueNames(&names);
    TRegistry writer(CurrentAccess());
    writer.SetRootKey(RootKey());
    if (writer.OpenKey("\\" + CurrentPath(), false))
        for (int i = 0; i < names.Count(); ++i) writer.DeleteValue(names[i]);
}

// Removes one value, not a key. A section that does not exist is not created for it.
void TRegIniFile::DeleteKey(const String& Section, const String& Ident) {
    if (!Writable()) return;
    TRegistry writer(CurrentAccess());
    writer.SetRootKey(RootKey());
    if (writer.OpenKey("\\" + SectionPath(Section), false)) writer.DeleteValue(Ident);
}

// ---- TRegistryIniFile

TRegistryIniFile::TRegistryIniFile(const String& AFileName, DWORD AAccess)
    : TCustomIniFile(AFileName), FRegIniFile(std::make_unique<TRegIniFile>(AFileName, AAccess)) {}

TRegistryIniFile::~TRegistryIniFile() = default;

String TRegistryIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    return FRegIniFile->ReadString(Section, Ident, Default);
}

void TRegistryIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    FRegIniFile->WriteString(Section, Ident, Value);
}

int TRegistryIniFile::ReadInteger(const String& Section, const String& Ident, int Default) {
    String text;
    TRegDataType type;
    // The type is looked at only after a successful read, as ReadTyped does not set it otherwise.
    if (!FRegIniFile->ReadTyped(Section, Ident, text, type) || type == rdBinary) return Default;
    return StrToIntDef(text, Default);
}

// Keeps the form already in use: a value stored as text stays text, though an expandable one
// becomes plain. A new value, or one of another type, is written as a dword.
void TRegistryIniFile::WriteInteger(const String& Section, const String& Ident, int Value) {
    String text;
    TRegDataType type = rdUnknown;
    if (FRegIniFile->ReadTyped(Section, Ident, text, type) && (type == rdString || type == rdExpandString))
        FRegIniFile->WriteString(Section, Ident, IntToStr(Value));
    else
        FRegIniFile->WriteTyped(Section, Ident, rdInteger, &Value, sizeof Value);
}

// Eight binary bytes are taken as the double itself, and binary of another length gives Default.
// Other types are read as number text, so a dword of 5 gives 5.0.
double TRegistryIniFile::ReadFloat(const String& Section, const String& Ident, double Default) {
    String data;
    TRegDataType type;
    if (!FRegIniFile->ReadTyped(Section, Ident, data, type)) return Default;
    if (type == rdBinary) {
        if (data.size() != sizeof(double)) return Default;
        double value;
        std::memcpy(&value, data.data(), sizeof value);
        return value;
    }
    return StrToFloatDef(data, Default);
}

// Stores the eight bytes of the double, which keeps its exact value. On a little-endian machine
// 1.5 appears in the file as hex:000000000000F83F.
void TRegistryIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
    FRegIniFile->WriteTyped(Section, Ident, rdBinary, &Value, sizeof Value);
}

// Dates, times and both together share the float form. Nothing is cut off on the way, so a value
// written with a time of day comes back with it here too.
TDateTime TRegistryIniFile::ReadDate(const String& Section, const String& Ident, TDateTime Default) {
    return ReadFloat(Section, Ident, Default);
}

void TRegistryIniFile::WriteDate(const String& Section, const String& Ident, TDateTime Value) {
    WriteFloat(Section, Ident, Value);
}

TDateTime TRegistryIniFile::ReadTime(const String& Section, const String& Ident, TDateTime Default) {
    return ReadFloat(Section, Ident, Default);
}

void TRegistryIniFile::WriteTime(const String& Section, const String& Ident, TDateTime Value) {
    WriteFloat(Section, Ident, Value);
}

TDateTime TRegistryIniFile::ReadDateTime(const String& Section, const String& Ident, TDateTime Default) {
    return ReadFloat(Section, Ident, Default);
}

void TRegistryIniFile::WriteDateTime(const String& Section, const String& Ident, TDateTime Value) {
    WriteFloat(Section, Ident, Value);
}

void TRegistryIniFile::ReadSection(const String& Section, TStrings* Strings) {
    FRegIniFile->ReadSection(Section, Strings);
}

void TRegistryIniFile::ReadSections(TStrings* Strings) { FRegIniFile->ReadSections(Strings); }

void TRegistryIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
    FRegIniFile->ReadSectionValues(Section, Strings);
}

void TRegistryIniFile::EraseSection(const String& Section) { FRegIniFile->EraseSection(Section); }

void TRegistryIniFile::DeleteKey(const String& Section, const String& Ident) {
    FRegIniFile->DeleteKey(Section, Ident);
}

bool TRegistryIniFile::SectionExists(const String& Section) {
    // Without an open key, KeyExists would look for the section directly below the root, hence the
    // first test.
    return FRegIniFile->CurrentKey() != 0 && FRegIniFile->KeyExists(Section);
}

// A value of any type counts, including binary ones for which ReadString returns its default.
bool TRegistryIniFile::ValueExists(const String& Section, const String& Ident) {
    String text;
    TRegDataType type;
    return FRegIniFile->ReadTyped(Section, Ident, text, type);
}
