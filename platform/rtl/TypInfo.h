#pragma once
// Published properties: what each class tells about the properties it publishes (name,
// kind, type, default, whether it is stored, how to read and write it), for the settings
// code that walks an object's properties and for component streaming (Filer.h).
//
// A class publishes by overriding TPersistent::PublishedProperties with a list built from
// its base class's, each property read and written through a getter and a setter (member
// functions or lambdas), as the grid's binary file does for one cell
// (grid/editors/VerAvurBinary.cpp):
//
//   class TGridCellIO : public TComponent {
//   public:
//       using TComponent::TComponent;
//       SmallInt Col = 0, Row = 0;
//       String Cell;
//       bool HasProp = false;
//       const TPropList& PublishedProperties() const override {
//           using T = TGridCellIO;
//           static const TPropList List =
//               TPublisher<T>(TComponent::PublishedProperties())
//                   .Integer("Col", [](T* o) { return o->Col; }, [](T* o, SmallInt v) { o->Col = v; })
//                   .Integer("Row", [](T* o) { return o->Row; }, [](T* o, SmallInt v) { o->Row = v; })
//                   .Str("Cell", [](T* o) { return o->Cell; }, [](T* o, const String& v) { o->Cell = v; })
//                   .Boolean("HasProp", [](T* o) { return o->HasProp; }, [](T* o, bool v) { o->HasProp = v; })
//                   .List();
//           return List;
//       }
//   };
#include <cctype>
#include <functional>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Object.h"

enum TTypeKind : int {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod, tkWChar,
    tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray
};
enum TOrdType : int { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : int { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    String Name;
    TOrdType OrdType = otSLong;           // ordinals: how wide the value is
    Int64 MinValue = 0, MaxValue = 0;     // ordinals
    std::vector<String> Names;            // enumerations: the values' names, from 0
    const TTypeInfo* CompType = nullptr;  // sets: the element type
    TFloatType FloatType = ftDouble;      // floats
    // Classes: a test for an object of the class (null: any object).
    std::function<bool(const TObject*)> IsClass;
};

// The types of the basic values.
const TTypeInfo* TypeInfoOf(Integer*);
const TTypeInfo* TypeInfoOf(Cardinal*);
const TTypeInfo* TypeInfoOf(SmallInt*);
const TTypeInfo* TypeInfoOf(Word*);
const TTypeInfo* TypeInfoOf(ShortInt*);
const TTypeInfo* TypeInfoOf(Byte*);
const TTypeInfo* TypeInfoOf(Int64*);
const TTypeInfo* TypeInfoOf(bool*);   // the enumeration False, True
const TTypeInfo* TypeInfoOf(char*);
const TTypeInfo* TypeInfoOf(double*);
const TTypeInfo* TypeInfoOf(float*);
const TTypeInfo* TypeInfoOf(String*);
const TTypeInfo* TypeInfoOf(WideString*);
template <typename T>
const TTypeInfo* TypeInfoOf() {
    return TypeInfoOf(static_cast<T*>(nullptr));
}

// The type of an enumeration by its name and its values' names; asking again for the
// same name gives the same type.
const TTypeInfo* EnumTypeInfo(const String& Name, std::initializer_list<const char*> ValueNames);
// The type of a set of an enumeration.
const TTypeInfo* SetTypeInfo(const TTypeInfo* ElementType);
// A named type of ordinals over another type's values (TColor over Integer, say).
const TTypeInfo* NamedTypeInfo(const String& Name, const TTypeInfo* Base);
// The type of properties holding objects of T.
template <typename T>
const TTypeInfo* ClassTypeInfo() {
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.Kind = tkClass;
        t.Name = ClassNameOf(typeid(T));
        t.IsClass = [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; };
        return t;
    }();
    return &info;
}

String GetEnumName(const TTypeInfo* Type, int Value);
// The value of a name (without regard to case); -1 for a name the type lacks.
int GetEnumValue(const TTypeInfo* Type, const String& Name);

// A property without a default: always stored (the platform's "nodefault").
constexpr Int64 NoDefault = std::numeric_limits<Int64>::min();

struct TPropInfo {
    String Name;
    const TTypeInfo* PropType = nullptr;
    Int64 Default = NoDefault;  // ordinals and sets (the set's bits)
    // Whether the value is stored (streamed); empty: always.
    std::function<bool(TObject*)> Stored;
    // The accessors; only those of the property's kind are set. Without a setter the
    // property is read-only.
    std::function<Int64(TObject*)> GetOrd;
    std::function<void(TObject*, Int64)> SetOrd;
    std::function<double(TObject*)> GetFloat;
    std::function<void(TObject*, double)> SetFloat;
    std::function<String(TObject*)> GetStr;
    std::function<void(TObject*, const String&)> SetStr;
    std::function<WideString(TObject*)> GetWideStr;
    std::function<void(TObject*, const WideString&)> SetWideStr;
    std::function<TObject*(TObject*)> GetObj;
    std::function<void(TObject*, TObject*)> SetObj;

    // Made, copied and ended in one place (TypInfo.cpp): the property lists build many of
    // them, and eleven accessors inline at each would swell every class's list.
    TPropInfo();
    TPropInfo(const TPropInfo&);
    TPropInfo(TPropInfo&&) noexcept;
    TPropInfo& operator=(const TPropInfo&);
    TPropInfo& operator=(TPropInfo&&) noexcept;
    ~TPropInfo();

    TTypeKind Kind() const { return PropType != nullptr ? PropType->Kind : tkUnknown; }
    bool HasWrite() const { return SetOrd || SetFloat || SetStr || SetWideStr || SetObj; }
};

// The published properties of an object's class, its bases' first.
const TPropList& GetPropList(TObject* Instance);
// The property of that name (without regard to case), or null.
const TPropInfo* GetPropInfo(TObject* Instance, const String& PropName);
bool IsStoredProp(TObject* Instance, const TPropInfo* Prop);
// Whether the value is the property's default: an ordinal or set equal to its default, a
// float of 0, an empty text, no object.
bool IsDefaultPropValue(TObject* Instance, const TPropInfo* Prop);

// Values by property; a property of another kind raises EPropertyConvertError, a missing
// setter EPropReadOnly.
RTL_EXCEPTION_CLASS(EPropertyError, Exception)
RTL_EXCEPTION_CLASS(EPropertyConvertError, Exception)
RTL_EXCEPTION_CLASS(EPropReadOnly, EPropertyError)
Int64 GetOrdProp(TObject* Instance, const TPropInfo* Prop);
void SetOrdProp(TObject* Instance, const TPropInfo* Prop, Int64 Value);
double GetFloatProp(TObject* Instance, const TPropInfo* Prop);
void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value);
String GetStrProp(TObject* Instance, const TPropInfo* Prop);
void SetStrProp(TObject* Instance, const TPropInfo* Prop, const String& Value);
WideString GetWideStrProp(TObject* Instance, const TPropInfo* Prop);
void SetWideStrProp(TObject* Instance, const TPropInfo* Prop, const WideString& Value);
TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop);
void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value);
// The same by name; EPropertyError ("Unknown property: 'X'") for a name the class lacks.
Int64 GetOrdProp(TObject* Instance, const String& PropName);
void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value);
String GetStrProp(TObject* Instance, const String& PropName);
void SetStrProp(TObject* Instance, const String& PropName, const String& Value);

// A property of that name and type, without accessors yet.
TPropInfo StartPropInfo(const String& Name, const TTypeInfo* Type, Int64 Default);
// Adds a property to a list; a class may publish again a property of its base (the same
// name without regard to case), and the new one takes its place. The property's index.
std::size_t AddPropInfo(TPropList& List, TPropInfo&& Prop);

// Builds a class's property list on its base's (see the top of this file). Getters and
// setters are member functions of T or callables taking a T*.
template <typename T>
class TPublisher {
public:
    explicit TPublisher(const TPropList& Base) : FList(Base) {}

    // Integer-like values of any width (Integer, SmallInt, Byte, Word, Cardinal, Int64).
    template <typename G, typename S = std::nullptr_t>
    TPublisher& Integer(const String& Name, G Get, S Set = nullptr, Int64 Default = NoDefault) {
        using V = Value<G>;
        return Ordinal(Name, TypeInfoOf<V>(), Get, Set, Default);
    }
    template <typename G, typename S = std::nullptr_t>
    TPublisher& Boolean(const String& Name, G Get, S Set = nullptr, Int64 Default = NoDefault) {
        return Ordinal(Name, TypeInfoOf<bool>(), Get, Set, Default);
    }
    template <typename G, typename S = std::nullptr_t>
    TPublisher& Char(const String& Name, G Get, S Set = nullptr, Int64 Default = NoDefault) {
        return Ordinal(Name, TypeInfoOf<char>(), Get, Set, Default);
    }
    // An enumeration, or a named type of integers (Type from EnumTypeInfo or NamedTypeInfo).
    template <typename G, typename S = std::nullptr_t>
    TPublisher& Ordinal(const String& Name, const TTypeInfo* Type, G Get, S Set = nullptr,
                        Int64 Default = NoDefault) {
        using V = Value<G>;
        TPropInfo p = StartPropInfo(Name, Type, Default);
        p.GetOrd = [Get](TObject* o) { return static_cast<Int64>(std::invoke(Get, Self(o))); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.SetOrd = [Set](TObject* o, Int64 v) { std::invoke(Set, Self(o), static_cast<V>(v)); };
        return Add(std::move(p));
    }
    // A set (TSet<E>) of an enumeration; the default is the set's bits.
    template <typename G, typename S = std::nullptr_t>
    TPublisher& Set(const String& Name, const TTypeInfo* ElementType, G Get, S Setter = nullptr,
                    Int64 Default = NoDefault) {
        using V = Value<G>;
        TPropInfo p = StartPropInfo(Name, SetTypeInfo(ElementType), Default);
        p.GetOrd = [Get](TObject* o) { return static_cast<Int64>(std::invoke(Get, Self(o)).bits()); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.SetOrd = [Setter](TObject* o, Int64 v) {
                std::invoke(Setter, Self(o), V::fromBits(static_cast<std::uint64_t>(v)));
            };
        return Add(std::move(p));
    }
    // Double, Single or TDateTime values.
    template <typename G, typename S = std::nullptr_t>
    TPublisher& Float(const String& Name, G Get, S Set = nullptr) {
        using V = Value<G>;
        TPropInfo p = StartPropInfo(Name, TypeInfoOf<V>(), NoDefault);
        p.GetFloat = [Get](TObject* o) { return static_cast<double>(std::invoke(Get, Self(o))); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.SetFloat = [Set](TObject* o, double v) { std::invoke(Set, Self(o), static_cast<V>(v)); };
        return Add(std::move(p));
    }
    template <typename G, typename S = std::nullptr_t>
    TPublisher& Str(const String& Name, G Get, S Set = nullptr) {
        TPropInfo p = StartPropInfo(Name, TypeInfoOf<String>(), NoDefault);
        p.GetStr = [Get](TObject* o) { return String(std::invoke(Get, Self(o))); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.SetStr = [Set](TObject* o, const String& v) { std::invoke(Set, Self(o), v); };
        return Add(std::move(p));
    }
    template <typename G, typename S = std::nullptr_t>
    TPublisher& WideStr(const String& Name, G Get, S Set = nullptr) {
        TPropInfo p = StartPropInfo(Name, TypeInfoOf<WideString>(), NoDefault);
        p.GetWideStr = [Get](TObject* o) { return WideString(std::invoke(Get, Self(o))); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.SetWideStr = [Set](TObject* o, const WideString& v) { std::invoke(Set, Self(o), v); };
        return Add(std::move(p));
    }
    // An object: a sub-object the instance owns (streamed with its own properties under
    // the property's name), a collection, or a reference to a component. The setter, when
    // given, takes the object type the getter gives.
    template <typename G, typename S = std::nullptr_t>
    TPublisher& Object(const String& Name, G Get, S Set = nullptr) {
        using V = std::remove_pointer_t<Value<G>>;
        TPropInfo p = StartPropInfo(Name, ClassTypeInfo<V>(), NoDefault);
        p.GetObj = [Get](TObject* o) -> TObject* { return std::invoke(Get, Self(o)); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            p.SetObj = [Set](TObject* o, TObject* v) { std::invoke(Set, Self(o), dynamic_cast<V*>(v)); };
        return Add(std::move(p));
    }
    // Whether the last property added (or published again) is stored: a fixed answer or a
    // test of the instance.
    TPublisher& Stored(bool Value) {
        FList.at(FLast).Stored = [Value](TObject*) { return Value; };
        return *this;
    }
    template <typename P>
    TPublisher& Stored(P Predicate) {
        FList.at(FLast).Stored = [Predicate](TObject* o) {
            return static_cast<bool>(std::invoke(Predicate, Self(o)));
        };
        return *this;
    }

    TPropList List() { return std::move(FList); }

private:
    template <typename G>
    using Value = std::decay_t<std::invoke_result_t<G, T*>>;
    static T* Self(TObject* o) { return static_cast<T*>(o); }
    TPublisher& Add(TPropInfo p) {
        FLast = AddPropInfo(FList, std::move(p));
        return *this;
    }

    TPropList FList;
    std::size_t FLast = 0;  // the property Stored applies to
};
