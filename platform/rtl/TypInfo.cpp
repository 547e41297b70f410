/*
 * Describes the types of published properties and reads and writes those properties on a live
 * object. Basic types are function statics, while types named at run time sit in one locked store;
 * both are handed out as pointers to a single shared description. A by-name call looks the
 * property up in the instance's own list and passes it to the by-property call, which tests that
 * the needed accessor is present before invoking it. Which accessors a property carries therefore
 * decides between a result, a conversion error and a read-only error.
 */
#include "platform/rtl/TypInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"

namespace {

TTypeInfo Ordinal(TTypeKind kind, const char* name, TOrdType ord, Int64 min, Int64 max) {
    TTypeInfo t;
    t.Kind = kind;
    t.Name = name;
    t.OrdType = ord;
    t.MinValue = min;
    t.MaxValue = max;
    return t;
}

TTypeInfo FloatType(const char* name, TFloatType type) {
    TTypeInfo t;
    t.Kind = tkFloat;
    t.Name = name;
    t.FloatType = type;
    return t;
}

TTypeInfo Named(TTypeKind kind, const char* name) {
    TTypeInfo t;
    t.Kind = kind;
    t.Name = name;
    return t;
}

// Types made at run time (enumerations, sets, named types), kept for the program's life.
struct TTypeStore {
    // Guards Types for lookup as well as insertion, since a lookup may add an entry.
    std::mutex Lock;
    std::map<String, std::unique_ptr<TTypeInfo>> Types;
};
// A function static is built on first use, so property lists that are themselves built during
// start-up can already ask for types.
TTypeStore& Store() {
    static TTypeStore store;
    return store;
}

// Returns the type kept under key, calling make only when there is none yet. The lock is held
// while make runs, so make must not call Keep again. If make throws, the slot stays null and the
// next call tries once more.
template <typename Make>
const TTypeInfo* Keep(const String& key, Make make) {
    TTypeStore& s = Store();
    std::lock_guard<std::mutex> guard(s.Lock);
    auto& slot = s.Types[key];
    if (!slot) slot = std::make_unique<TTypeInfo>(make());
    return slot.get();
}

// Being noreturn, this and ReadOnly let the accessors below test first and then invoke without an
// else branch.
[[noreturn]] void Mismatch(const TPropInfo* Prop) {
    throw EPropertyConvertError("Invalid property type: " + (Prop != nullptr ? Prop->Name : String()));
}
[[noreturn]] void ReadOnly(const TPropInfo* Prop) { throw EPropReadOnly("Property " + Prop->Name + " is read-only"); }

// Turns the null that GetPropInfo gives for an unknown name into an exception, so the by-name
// calls can use the result directly.
const TPropInfo* Require(TObject* Instance, const String& PropName) {
    const TPropInfo* p = GetPropInfo(Instance, PropName);
    if (p == nullptr) throw EPropertyError("Unknown property: '" + PropName + "'");
    return p;
}

} // namespace

// The pointer parameter in this and the following overloads only selects the type; TypeInfoOf<T>()
// passes null, so it must not be dereferenced.
const TTypeInfo* TypeInfoOf(Integer*) {
    static const TTypeInfo t = Ordinal(tkInteger, "Integer", otSLong, INT32_MIN, INT32_MAX);
    return &t;
}
const TTypeInfo* TypeInfoOf(Cardinal*) {
    static const TTypeInfo t = Ordinal(tkInteger, "Cardinal", otULong, 0, UINT32_MAX);
    return &t;
}
const TTypeInfo* TypeInfoOf(SmallInt*) {
    static const TTypeInfo t = Ordinal(tkInteger, "SmallInt", otSWord, INT16_MIN, INT16_MAX);
    return &t;
}
const TTypeInfo* TypeInfoOf(Word*) {
    static const TTypeInfo t = Ordinal(tkInteger, "Word", otUWord, 0, UINT16_MAX);
    return &t;
}
const TTypeInfo* TypeInfoOf(ShortInt*) {
    static const TTypeInfo t = Ordinal(tkInteger, "ShortInt", otSByte, INT8_MIN, INT8_MAX);
    return &t;
}
const TTypeInfo* TypeInfoOf(Byte*) {
    static const TTypeInfo t = Ordinal(tkInteger, "Byte", otUByte, 0, UINT8_MAX);
    return &t;
}
const TTypeInfo* TypeInfoOf(Int64*) {
    static const TTypeInfo t = Ordinal(tkInt64, "Int64", otSLong, INT64_MIN, INT64_MAX);
    return &t;
}
const TTypeInfo* TypeInfoOf(bool*) {
    static const TTypeInfo t = [] {
        TTypeInfo b = Ordinal(tkEnumeration, "Boolean", otUByte, 0, 1);
        // Position is value here, so GetEnumName with 1 gives "True".
        b.Names = {"False", "True"};
        return b;
    }();
    return &t;
}
const TTypeInfo* TypeInfoOf(char*) {
    static const TTypeInfo t = Ordinal(tkChar, "Char", otUByte, 0, 255);
    return &t;
}
const TTypeInfo* TypeInfoOf(double*) {
    static const TTypeInfo t = FloatType("Double", ftDouble);
    return &t;
}
const TTypeInfo* TypeInfoOf(float*) {
    static const TTypeInfo t = FloatType("Single", ftSingle);
    return &t;
}
const TTypeInfo* TypeInfoOf(String*) {
    static const TTypeInfo t = Named(tkLString, "String");
    return &t;
}
const TTypeInfo* TypeInfoOf(WideString*) {
    static const TTypeInfo t = Named(tkWString, "WideString");
    return &t;
}

// The first call for a name fixes its value names; a later call with another list gets the first
// type back. The key's prefix keeps an enumeration apart from a set or named type of the same
// name.
const TTypeInfo* EnumTypeInfo(const String& Name, std::initializer_list<const char*> ValueNames) {
    return Keep("enum " + Name, [&] {
        TTypeInfo t = Ordinal(tkEnumeration, "", otUByte, 0, static_cast<Int64>(ValueNames.size()) - 1);
        t.Name = Name;
        // 256 names have values 0 to 255 and still fit a byte; a 257th needs the value 256 and so
        // a word.
        if (ValueNames.size() > 256) t.OrdType = otUWord;
        for (const char* n : ValueNames) t.Names.emplace_back(n);
        return t;
    });
}

const TTypeInfo* SetTypeInfo(const TTypeInfo* ElementType) {
    return Keep("set " + ElementType->Name, [&] {
        TTypeInfo t = Named(tkSet, "");
        t.Name = "set of " + ElementType->Name;
        t.CompType = ElementType;
        return t;
    });
}

// Copies the whole base description, so kind, range and any value names carry over and only the
// name differs. As with enumerations, the first Base given for a name stays.
const TTypeInfo* NamedTypeInfo(const String& Name, const TTypeInfo* Base) {
    return Keep("named " + Name, [&] {
        TTypeInfo t = *Base;
        t.Name = Name;
        return t;
    });
}

// A null type or a value outside the names gives an empty string, as does any value of a type
// without names.
String GetEnumName(const TTypeInfo* Type, int Value) {
    if (Type == nullptr || Value < 0 || Value >= static_cast<int>(Type->Names.size())) return String();
    return Type->Names[static_cast<std::size_t>(Value)];
}

int GetEnumValue(const TTypeInfo* Type, const String& Name) {
    if (Type == nullptr) return -1;
    for (std::size_t i = 0; i < Type->Names.size(); ++i)
        if (SameText(Type->Names[i], Name)) return static_cast<int>(i);
    return -1;
}

TPropInfo::TPropInfo() = default;
TPropInfo::TPropInfo(const TPropInfo&) = default;
// A std::vector moves its elements on growth only when the move cannot throw; without noexcept it
// would copy every accessor instead.
TPropInfo::TPropInfo(TPropInfo&&) noexcept = default;
TPropInfo& TPropInfo::operator=(const TPropInfo&) = default;
TPropInfo& TPropInfo::operator=(TPropInfo&&) noexcept = default;
TPropInfo::~TPropInfo() = default;

TPropInfo StartPropInfo(const String& Name, const TTypeInfo* Type, Int64 Default) {
    TPropInfo p;
    p.Name = Name;
    p.PropType = Type;
    p.Default = Default;
    return p;
}

// A republished property keeps its old position but is replaced whole, including default,
// accessors and stored test. Adding "left" to a list of Left and Top replaces the first entry and
// returns 0, the index TPublisher::Stored then works on.
std::size_t AddPropInfo(TPropList& List, TPropInfo&& Prop) {
    for (std::size_t i = 0; i < List.size(); ++i)
        if (SameText(List[i].Name, Prop.Name)) {
            List[i] = std::move(Prop);
            return i;
        }
    List.push_back(std::move(Prop));
    return List.size() - 1;
}

// A null instance, or one that is not a TPersistent, gets the shared empty list.
const TPropList& GetPropList(TObject* Instance) {
    static const TPropList none;
    auto* persistent = dynamic_cast<TPersistent*>(Instance);
    return persistent != nullptr ? persistent->PublishedProperties() : none;
}

// The result points into the list PublishedProperties returned by reference, so it is good only as
// long as that list lives.
const TPropInfo* GetPropInfo(TObject* Instance, const String& PropName) {
    for (const TPropInfo& p : GetPropList(Instance))
        if (SameText(p.Name, PropName)) return &p;
    return nullptr;
}

bool IsStoredProp(TObject* Instance, const TPropInfo* Prop) { return !Prop->Stored || Prop->Stored(Instance); }

bool IsDefaultPropValue(TObject* Instance, const TPropInfo* Prop) {
    switch (Prop->Kind()) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkEnumeration:
    // NoDefault is tested first, so a property without a default never counts as default, even
    // when its value is 0.
    case tkSet: return Prop->Default != NoDefault && Prop->GetOrd(Instance) == Prop->Default;
    case tkFloat: return Prop->GetFloat(Instance) == 0;
    case tkString:
    case tkLString: return Prop->GetStr(Instance).empty();
    case tkWString: return Prop->GetWideStr(Instance).empty();
    case tkClass: return Prop->GetObj(Instance) == nullptr;
    default: return false;
    }
}

Int64 GetOrdProp(TObject* Instance, const TPropInfo* Prop) {
    if (!Prop->GetOrd) Mismatch(Prop);
    return Prop->GetOrd(Instance);
}
// The getter marks the property's kind, so it is tested before the setter: a wrong kind is a
// mismatch, not a read-only property. Setters made by TPublisher::Ordinal cast to the getter's
// type, so callers keep Value in range; 300 sent to a Byte arrives as 44.
void SetOrdProp(TObject* Instance, const TPropInfo* Prop, Int64 Value) {
    if (!Prop->GetOrd) Mismatch(Prop);
    if (!Prop->SetOrd) ReadOnly(Prop);
    Prop->SetOrd(Instance, Value);
}
double GetFloatProp(TObject* Instance, const TPropInfo* Prop) {
    if (!Prop->GetFloat) Mismatch(Prop);
    return Prop->GetFloat(Instance);
}
void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value) {
    if (!Prop->GetFloat) Mismatch(Prop);
    if (!Prop->SetFloat) ReadOnly(Prop);
    Prop->SetFloat(Instance, Value);
}
// Either kind of text property can be read as String; a wide one is converted on the way out.
String GetStrProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->GetWideStr) return WideToAnsi(Prop->GetWideStr(Instance));
    if (!Prop->GetStr) Mismatch(Prop);
    return Prop->GetStr(Instance);
}
void SetStrProp(TObject* Instance, const TPropInfo* Prop, const String& Value) {
    if (Prop->GetWideStr) {
        if (!Prop->SetWideStr) ReadOnly(Prop);
        Prop->SetWideStr(Instance, AnsiToWide(Value));
        return;
    }
    if (!Prop->GetStr) Mismatch(Prop);
    if (!Prop->SetStr) ReadOnly(Prop);
    Prop->SetStr(Instance, Value);
}
WideString GetWideStrProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->GetStr) return AnsiToWide(Prop->GetStr(Instance));
    if (!Prop->GetWideStr) Mismatch(Prop);
    return Prop->GetWideStr(Instance);
}
// Mirrors SetStrProp: a String property takes the converted text, and only a property with neither
// text getter is a mismatch.
void SetWideStrProp(TObject* Instance, const TPropInfo* Prop, const WideString& Value) {
    if (Prop->GetStr) {
        if (!Prop->SetStr) ReadOnly(Prop);
        Prop->SetStr(Instance, WideToAnsi(Value));
        return;
    }
    if (!Prop->GetWideStr) Mismatch(Prop);
    if (!Prop->SetWideStr) ReadOnly(Prop);
    Prop->SetWideStr(Instance, Value);
}
TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop) {
    if (!Prop->GetObj) Mismatch(Prop);
    return Prop->GetObj(Instance);
}
void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value) {
    if (!Prop->GetObj) Mismatch(Prop);
    if (!Prop->SetObj) ReadOnly(Prop);
    // Null skips the class test so that a reference can be cleared. An object of another class
    // must be stopped here, because the setter from TPublisher::Object casts with dynamic_cast and
    // would receive null instead.
    if (Value != nullptr && Prop->PropType->IsClass && !Prop->PropType->IsClass(Value)) Mismatch(Prop);
    Prop->SetObj(Instance, Value);
}

// The by-name forms search the list on each call; code that uses one property repeatedly can keep
// the pointer from GetPropInfo.
Int64 GetOrdProp(TObject* Instance, const String& PropName) { return GetOrdProp(Instance, Require(Instance, PropName)); }
void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value) {
    SetOrdProp(Instance, Require(Instance, PropName), Value);
}
String GetStrProp(TObject* Instance, const String& PropName) { return GetStrProp(Instance, Require(Instance, PropName)); }
void SetStrProp(TObject* Instance, const String& PropName, const String& Value) {
    SetStrProp(Instance, Require(Instance, PropName), Value);
}
