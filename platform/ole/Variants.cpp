#include "platform/ole/Variants.h"

#include <cmath>

#include "platform/ole/ComObj.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"

struct Variant::TObjectRef {
    TInterfaceRef<IDispatch> Object;
};

namespace {

const char* TypeName(TVarType T) {
    switch (T & varTypeMask) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varInteger: return "Integer";
    case varInt64: return "Int64";
    case varDouble: return "Double";
    case varDate: return "Date";
    case varBoolean: return "Boolean";
    case varError: return "Error";
    case varString: return "String";
    case varOleStr: return "OleStr";
    case varDispatch: return "Dispatch";
    default: return "Variant";
    }
}

[[noreturn]] void CannotConvert(TVarType From, const char* To) {
    throw EVariantError(String("Cannot convert a variant of type ") + ((From & varArray) ? "Array" : TypeName(From)) +
                        " to " + To);
}

} // namespace

Variant::Variant(IDispatch* Object) {
    if (Object != nullptr) FValue = std::make_shared<TObjectRef>(TObjectRef{TInterfaceRef<IDispatch>(Object)});
}
Variant::Variant(const TInterfaceRef<IDispatch>& Object) : Variant(Object.get()) {}
// Arrays are values: copies share the elements until one of them changes an element
// (SetElement), which then takes elements of its own.
Variant::Variant(const Variant& Other) : FValue(Other.FValue) {}
Variant::Variant(Variant&&) noexcept = default;
Variant& Variant::operator=(const Variant& Other) {
    if (this != &Other) *this = Variant(Other);
    return *this;
}
Variant& Variant::operator=(Variant&&) noexcept = default;
Variant::~Variant() = default;

Variant Variant::Null() {
    Variant v;
    v.FValue = TNull{};
    return v;
}
Variant Variant::Error(HRESULT Code) {
    Variant v;
    v.FValue = TError{Code};
    return v;
}
Variant Variant::Date(double Value) {
    Variant v;
    v.FValue = TDate{Value};
    return v;
}

TVarType Variant::VarType() const {
    switch (FValue.index()) {
    case 0: return varEmpty;
    case 1: return varNull;
    case 2: return varInteger;
    case 3: return varInt64;
    case 4: return varDouble;
    case 5: return varDate;
    case 6: return varBoolean;
    case 7: return varError;
    case 8: return varString;
    case 9: return varOleStr;
    case 10: return varDispatch;
    default: return varArray | varVariant;
    }
}

double Variant::AsDouble() const {
    switch (FValue.index()) {
    case 0: return 0;
    case 2: return std::get<TInt>(FValue).Value;
    case 3: return static_cast<double>(std::get<Int64>(FValue));
    case 4: return std::get<double>(FValue);
    case 5: return std::get<TDate>(FValue).Value;
    case 6: return std::get<bool>(FValue) ? -1 : 0;
    case 8:
    case 9: {
        Extended value;
        if (TryStrToFloat(Trim(AsString()), value)) return static_cast<double>(value);
        CannotConvert(VarType(), "Double");
    }
    default: CannotConvert(VarType(), "Double");
    }
}

int Variant::AsInteger() const {
    if (const TInt* i = std::get_if<TInt>(&FValue)) return i->Value;
    if (FValue.index() == 8 || FValue.index() == 9) {
        Integer value;
        if (TryStrToInt(Trim(AsString()), value)) return value;
    }
    const double d = AsDouble();
    if (!(std::fabs(d) < 2147483648.0)) CannotConvert(VarType(), "Integer");
    return static_cast<int>(Round(d));
}

bool Variant::AsBoolean() const {
    if (const bool* b = std::get_if<bool>(&FValue)) return *b;
    if (FValue.index() == 8 || FValue.index() == 9) {
        const String s = UpperCase(Trim(AsString()));
        if (s == "TRUE") return true;
        if (s == "FALSE") return false;
    }
    return AsDouble() != 0;
}

String Variant::AsString() const {
    switch (FValue.index()) {
    case 0:
    case 1: return String();
    case 2: return IntToStr(std::get<TInt>(FValue).Value);
    case 3: return IntToStr(std::get<Int64>(FValue));
    case 4: return FloatToStr(std::get<double>(FValue));
    case 5: {
        // A time of day without a date reads as the time alone, as automation gives it.
        const double moment = std::get<TDate>(FValue).Value;
        return moment > 0 && moment < 1 ? TimeToStr(moment) : DateTimeToStr(moment);
    }
    case 6: return std::get<bool>(FValue) ? "True" : "False";
    case 8: return std::get<String>(FValue);
    case 9: return WideToAnsi(std::get<WideString>(FValue));
    default: CannotConvert(VarType(), "String");
    }
}

WideString Variant::AsWideString() const {
    if (const WideString* w = std::get_if<WideString>(&FValue)) return *w;
    return AnsiToWide(AsString());
}

HRESULT Variant::ErrorCode() const {
    if (const TError* e = std::get_if<TError>(&FValue)) return e->Code;
    CannotConvert(VarType(), "Error");
}

IDispatch* Variant::Object() const {
    if (const auto* o = std::get_if<std::shared_ptr<TObjectRef>>(&FValue)) return (*o)->Object.get();
    return nullptr;
}

// ---- arrays -------------------------------------------------------------------------------

Variant VarArrayCreate(std::initializer_list<int> Bounds, TVarType ElementType) {
    if (Bounds.size() == 0 || Bounds.size() % 2 != 0) throw EVariantError("Invalid variant array bounds");
    if (ElementType != varVariant) throw EVariantError("Only arrays of variants are supported");
    auto array = std::make_shared<Variant::TArray>();
    std::size_t count = 1;
    for (auto it = Bounds.begin(); it != Bounds.end(); it += 2) {
        const long long low = it[0], high = it[1];
        if (high < low - 1) throw EVariantError("Invalid variant array bounds");
        count *= static_cast<std::size_t>(high - low + 1);
        if (count > (std::size_t{1} << 26)) throw EOutOfMemory("Out of memory");
        array->Bounds.emplace_back(it[0], it[1]);
    }
    array->Items.resize(count);
    Variant v;
    v.FValue = std::move(array);
    return v;
}

int Variant::DimCount() const {
    if (const auto* a = std::get_if<std::shared_ptr<TArray>>(&FValue)) return static_cast<int>((*a)->Bounds.size());
    return 0;
}

int Variant::LowBound(int Dim) const {
    if (Dim < 1 || Dim > DimCount()) throw EVariantError("Variant array bound out of range");
    return std::get<std::shared_ptr<TArray>>(FValue)->Bounds[Dim - 1].first;
}

int Variant::HighBound(int Dim) const {
    if (Dim < 1 || Dim > DimCount()) throw EVariantError("Variant array bound out of range");
    return std::get<std::shared_ptr<TArray>>(FValue)->Bounds[Dim - 1].second;
}

std::size_t Variant::Offset(std::initializer_list<int> Indices) const {
    const auto* a = std::get_if<std::shared_ptr<TArray>>(&FValue);
    if (a == nullptr) throw EVariantError("Variant is not an array");
    const TArray& array = **a;
    if (Indices.size() != array.Bounds.size()) throw EVariantError("Variant array index out of bounds");
    std::size_t offset = 0;
    auto index = Indices.begin();
    for (const auto& [low, high] : array.Bounds) {
        if (*index < low || *index > high) throw EVariantError("Variant array index out of bounds");
        offset = offset * static_cast<std::size_t>(high - low + 1) + static_cast<std::size_t>(*index - low);
        ++index;
    }
    return offset;
}

const Variant& Variant::Element(std::initializer_list<int> Indices) const {
    const std::size_t at = Offset(Indices);
    return std::get<std::shared_ptr<TArray>>(FValue)->Items[at];
}

void Variant::SetElement(std::initializer_list<int> Indices, Variant Value) {
    const std::size_t at = Offset(Indices);
    auto& array = std::get<std::shared_ptr<TArray>>(FValue);
    if (array.use_count() > 1) array = std::make_shared<TArray>(*array);
    array->Items[at] = std::move(Value);
}

std::span<const Variant> Variant::Elements() const {
    if (const auto* a = std::get_if<std::shared_ptr<TArray>>(&FValue)) return (*a)->Items;
    return {};
}

// ---- late-bound calls ---------------------------------------------------------------------

void Variant::Set(const String& Name, const Variant& Value) const {
    // One copy of the value goes to the call (an array's copy shares its elements).
    std::vector<TOleArg> args;
    args.emplace_back(Value);
    Invoke(Name, DISPATCH_PROPERTYPUT, std::move(args));
}

Variant Variant::Invoke(const String& Name, Word Flags, std::vector<TOleArg> Args) const {
    IDispatch* object = Object();
    if (object == nullptr) throw EOleError("Variant does not reference an automation object");
    bool named = false;
    for (const TOleArg& a : Args) {
        if (!a.Name.empty()) named = true;
        else if (named) throw EOleError("Positional arguments must come before named ones in a call of " + Name);
    }
    TInterfaceRef<IDispatch> keep(object);   // the call may drop the last other reference
    Variant result;
    EXCEPINFO error;
    const HRESULT hr = object->Invoke(Name, Flags, Args, &result, &error);
    if (SUCCEEDED(hr)) return result;
    if (hr == DISP_E_EXCEPTION) throw EOleException(error.Description, error.SCode, error.Source, error.HelpFile, error.HelpContext);
    if (hr == DISP_E_UNKNOWNNAME || hr == DISP_E_MEMBERNOTFOUND)
        throw EOleError("The automation object has no member '" + Name + "'");
    OleCheck(hr);
    return result;
}
