#pragma once
// Variants: values whose type is known only at run time, as automation passes them
// (numbers, texts, truth values, dates, error values, automation objects and arrays of
// variants with bounds of their own), and the late-bound calls made through a variant
// that holds an automation object:
//
//     Variant book = excel.Call("WorkBooks").Call("Add");
//     book.Call("Sheets", 1).Call("Range", "A1:B3").Set("Value", values);
//     doc.Call("Range", NamedArg("start", 0), NamedArg("end", 0));
//
// Names are matched without regard to case. A call that the object refuses raises the
// platform's OLE errors (ComObj.h).
#include <concepts>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/HResult.h"
#include "platform/rtl/Interfaces.h"

using TVarType = Word;
enum : TVarType {
    varEmpty = 0x0000, varNull = 0x0001, varSmallint = 0x0002, varInteger = 0x0003, varSingle = 0x0004,
    varDouble = 0x0005, varCurrency = 0x0006, varDate = 0x0007, varOleStr = 0x0008, varDispatch = 0x0009,
    varError = 0x000A, varBoolean = 0x000B, varVariant = 0x000C, varUnknown = 0x000D, varShortInt = 0x0010,
    varByte = 0x0011, varWord = 0x0012, varLongWord = 0x0013, varInt64 = 0x0014, varString = 0x0100,
    varTypeMask = 0x0FFF, varArray = 0x2000,
};

// A variant that cannot be converted or indexed as asked.
RTL_EXCEPTION_CLASS(EVariantError, Exception)

class IDispatch;
struct TOleArg;

class Variant {
public:
    Variant() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>)
    Variant(T Value) {   // NOLINT: numbers convert as they do in assignments
        if (std::in_range<std::int32_t>(Value)) FValue = TInt{static_cast<std::int32_t>(Value)};
        else FValue = static_cast<Int64>(Value);
    }
    Variant(double Value) : FValue(Value) {}
    Variant(bool Value) : FValue(Value) {}
    Variant(const char* Value) : FValue(String(Value)) {}
    Variant(const String& Value) : FValue(Value) {}
    Variant(String&& Value) : FValue(std::move(Value)) {}
    Variant(const WideString& Value) : FValue(Value) {}
    Variant(const char16_t* Value) : FValue(WideString(Value)) {}
    Variant(IDispatch* Object);
    Variant(const TInterfaceRef<IDispatch>& Object);
    Variant(const Variant&);
    Variant(Variant&&) noexcept;
    Variant& operator=(const Variant&);
    Variant& operator=(Variant&&) noexcept;
    ~Variant();

    static Variant Null();
    // An error value (varError) carrying Code.
    static Variant Error(HRESULT Code);
    // A date and time (varDate): days since 1899-12-30.
    static Variant Date(double Value);

    TVarType VarType() const;
    bool IsEmpty() const { return VarType() == varEmpty; }
    bool IsNull() const { return VarType() == varNull; }
    bool IsArray() const { return (VarType() & varArray) != 0; }
    bool IsObject() const { return VarType() == varDispatch; }
    bool IsError() const { return VarType() == varError; }

    // Conversions; EVariantError when the value has no such form.
    int AsInteger() const;
    double AsDouble() const;
    bool AsBoolean() const;
    // Texts: a number in the locale's form, truth values as "True" and "False", empty and
    // null as "".
    String AsString() const;
    WideString AsWideString() const;
    // The text (or the 64-bit whole number) a variant holds, without a copy; null when it
    // holds another type.
    const String* IfString() const { return std::get_if<String>(&FValue); }
    const WideString* IfWideString() const { return std::get_if<WideString>(&FValue); }
    const Int64* IfInt64() const { return std::get_if<Int64>(&FValue); }
    HRESULT ErrorCode() const;
    IDispatch* Object() const;   // null unless an object

    // Arrays.
    int DimCount() const;
    int LowBound(int Dim) const;    // Dim from 1
    int HighBound(int Dim) const;
    const Variant& Element(std::initializer_list<int> Indices) const;
    void SetElement(std::initializer_list<int> Indices, Variant Value);
    // Every element in order, the last dimension running fastest; none unless an array.
    std::span<const Variant> Elements() const;

    // Late-bound calls of the object the variant holds: Call runs a method or reads a
    // property (with arguments, an indexed one); Set writes a property.
    template <typename... A>
    Variant Call(const String& Name, A&&... Args) const;
    void Set(const String& Name, const Variant& Value) const;
    Variant Invoke(const String& Name, Word Flags, std::vector<TOleArg> Args) const;

private:
    friend Variant VarArrayCreate(std::initializer_list<int> Bounds, TVarType ElementType);
    struct TInt {
        std::int32_t Value;
    };
    struct TDate {
        double Value;
    };
    struct TError {
        HRESULT Code;
    };
    struct TNull {};
    struct TArray {
        std::vector<std::pair<int, int>> Bounds;   // low and high of each dimension
        std::vector<Variant> Items;                // the last dimension runs fastest
    };
    struct TObjectRef;
    std::size_t Offset(std::initializer_list<int> Indices) const;

    std::variant<std::monostate, TNull, TInt, Int64, double, TDate, bool, TError, String, WideString,
                 std::shared_ptr<TObjectRef>, std::shared_ptr<TArray>>
        FValue;
};

// A variant array of variants; Bounds are pairs of low and high bounds, one pair a
// dimension (VarArrayCreate({0, 2, 0, 1}, varVariant) is 3 x 2).
Variant VarArrayCreate(std::initializer_list<int> Bounds, TVarType ElementType = varVariant);
inline int VarArrayDimCount(const Variant& V) { return V.DimCount(); }
inline int VarArrayLowBound(const Variant& V, int Dim) { return V.LowBound(Dim); }
inline int VarArrayHighBound(const Variant& V, int Dim) { return V.HighBound(Dim); }
inline TVarType VarType(const Variant& V) { return V.VarType(); }
inline bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
inline bool VarIsNull(const Variant& V) { return V.IsNull(); }
inline bool VarIsArray(const Variant& V) { return V.IsArray(); }
inline String VarToStr(const Variant& V) { return V.IsNull() ? String() : V.AsString(); }
inline Variant VarAsError(HRESULT Code) { return Variant::Error(Code); }

// An argument of a late-bound call: positional, or named (NamedArg).
struct TNamedArg {
    String Name;
    Variant Value;
};
inline TNamedArg NamedArg(const String& Name, Variant Value) { return {Name, std::move(Value)}; }

struct TOleArg {
    String Name;   // empty: positional
    Variant Value;
    TOleArg(TNamedArg A) : Name(std::move(A.Name)), Value(std::move(A.Value)) {}   // NOLINT
    template <typename T>
        requires(!std::same_as<std::decay_t<T>, TNamedArg> && !std::same_as<std::decay_t<T>, TOleArg>)
    TOleArg(T&& V) : Value(std::forward<T>(V)) {}   // NOLINT
};

// What a failing call leaves for the caller when the object itself raised an error.
struct EXCEPINFO {
    String Source;
    String Description;
    String HelpFile;
    int HelpContext = 0;
    HRESULT SCode = 0;
};

enum : Word { DISPATCH_METHOD = 1, DISPATCH_PROPERTYGET = 2, DISPATCH_PROPERTYPUT = 4 };

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000Fu);

// {00020400-0000-0000-C000-000000000046}
constexpr TGUID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// An automation object, reached by the names of its members.
class IDispatch : public virtual IInterface {
public:
    // Runs the member Name with Args (positional ones first, then named ones); a property
    // put passes the value as the last positional argument. S_OK with the answer in
    // Result; DISP_E_EXCEPTION with Error filled when the member itself failed; another
    // DISP_E_ code when the call does not fit the member.
    virtual HRESULT Invoke(const String& Name, Word Flags, const std::vector<TOleArg>& Args, Variant* Result,
                           EXCEPINFO* Error) = 0;

protected:
    ~IDispatch() = default;
};

template <typename... A>
Variant Variant::Call(const String& Name, A&&... Args) const {
    return Invoke(Name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::vector<TOleArg>{TOleArg(std::forward<A>(Args))...});
}
