/*
 * Turns a tree of components into a tagged binary stream and back, driven by the properties their
 * classes publish or define. TWriter puts out a component's class name and name, then its
 * properties, then its children in the same form, closing both lists with vaNull; TReader takes
 * them in that order and creates the children by class name. A reference to another component
 * travels as its name: the reader collects these as fixups, resolves them once the whole tree is
 * read, and only then calls Loaded. What one side writes the other must consume exactly, since the
 * stream holds no lengths for skipping a component or a property.
 */
#include "platform/rtl/Filer.h"

#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/DecodeBudget.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"

namespace {

constexpr char Signature[4] = {'T', 'P', 'F', '0'};
// Lists, objects and components inside each other deeper than this are no stream the
// program wrote; the limit keeps a damaged one from exhausting the stack.
constexpr int MaxDepth = 64;

// Lowest byte first, whatever the machine's own order: 0x0102 in two bytes goes out as 02 01. A
// negative number cast to unsigned keeps its low bytes, so -2 in one byte is FE. n is at most 8.
void PutBytes(TStream* s, std::uint64_t v, int n) {
    Byte b[8];
    for (int i = 0; i < n; ++i) b[i] = static_cast<Byte>(v >> (8 * i));
    s->WriteBuffer(b, n);
}

// The reverse of PutBytes, without extending a sign: callers cast to the signed type of the right
// width. Each byte is widened before the shift, as shifting an int by 32 or more is undefined.
std::uint64_t GetBytes(TStream* s, int n) {
    Byte b[8];
    s->ReadBuffer(b, n);
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t{b[i]} << (8 * i);
    return v;
}

bool IsBoolean(const TTypeInfo* t) { return t == TypeInfoOf<bool>(); }

} // namespace

// ---- writing

void TWriter::WriteSignature() { FStream->WriteBuffer(Signature, sizeof Signature); }

void TWriter::WriteRootComponent(TComponent* Root) {
    // Set before anything is written, because WriteComponent hands it to GetChildren at each
    // level.
    FRoot = Root;
    WriteSignature();
    WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component) {
    WriteStr(Component->ClassName());
    WriteStr(Component->Name());
    const String path = FPropPath;
    // Names inside this component start from the component itself, so a prefix left by an
    // enclosing object must not reach them; it is put back at the end for the caller.
    FPropPath.clear();
    WriteProperties(Component);
    WriteListEnd();
    Component->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
    WriteListEnd();
    FPropPath = path;
}

void TWriter::WriteProperties(TPersistent* Instance) {
    for (const TPropInfo& prop : Instance->PublishedProperties())
        if (IsStoredProp(Instance, &prop)) WriteProperty(Instance, prop);
    Instance->DefineProperties(this);
}

// An object property takes one of three forms: a collection is written in place, a component as
// its name, and any other persistent object as its own properties under dotted names. The
// component test has to come before the general one, since a component is a TPersistent too and
// would be written out whole.
void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop) {
    if (Prop.Kind() == tkClass) {
        TObject* value = Prop.GetObj(Instance);
        // An absent object leaves no trace in the stream, so reading keeps whatever the instance
        // has there.
        if (value == nullptr) return;
        if (auto* collection = dynamic_cast<TCollection*>(value)) {
            WritePropName(Prop.Name);
            WriteCollection(collection);
        } else if (auto* component = dynamic_cast<TComponent*>(value)) {
            if (component->Name().empty()) return;  // a component without a name cannot be found again
            WritePropName(Prop.Name);
            WriteIdent(component->Name());
        } else if (auto* object = dynamic_cast<TPersistent*>(value)) {
            const String path = FPropPath;
            // With an empty path and a property Font, the nested Size is written as "Font.Size";
            // deeper objects add further parts. ReadProperty walks the same dots back.
            FPropPath += Prop.Name + ".";
            WriteProperties(object);
            FPropPath = path;
        }
        return;
    }
    // Only what can be read back is written, and only when it is not the default.
    if (!Prop.HasWrite() || IsDefaultPropValue(Instance, &Prop)) return;
    WritePropName(Prop.Name);
    switch (Prop.Kind()) {
    case tkInteger:
    case tkInt64: WriteInteger(Prop.GetOrd(Instance)); break;
    case tkChar: WriteChar(static_cast<char>(Prop.GetOrd(Instance))); break;
    case tkEnumeration:
        if (IsBoolean(Prop.PropType)) WriteBoolean(Prop.GetOrd(Instance) != 0);
        else WriteIdent(GetEnumName(Prop.PropType, static_cast<int>(Prop.GetOrd(Instance))));
        break;
    case tkSet: WriteSet(Prop.PropType->CompType, static_cast<std::uint64_t>(Prop.GetOrd(Instance))); break;
    case tkFloat: WriteFloat(Prop.GetFloat(Instance)); break;
    case tkString:
    case tkLString: WriteString(Prop.GetStr(Instance)); break;
    case tkWString: WriteWideString(Prop.GetWideStr(Instance)); break;
    default: break;
    }
}

void TWriter::WritePropName(const String& Name) { WriteStr(FPropPath + Name); }

void TWriter::WriteValue(TValueType Value) {
    const Byte b = Value;
    FStream->WriteBuffer(&b, 1);
}

void TWriter::WriteListBegin() { WriteValue(vaList); }
void TWriter::WriteListEnd() { WriteValue(vaNull); }

// Picks the narrowest type that holds the value: 127 takes one byte after its tag, 128 takes two,
// 40000 four. ReadInt64 accepts each width, so a reader need not know which was chosen.
void TWriter::WriteInteger(Int64 Value) {
    if (Value >= -128 && Value <= 127) {
        WriteValue(vaInt8);
        PutBytes(FStream, static_cast<std::uint64_t>(Value), 1);
    } else if (Value >= -32768 && Value <= 32767) {
        WriteValue(vaInt16);
        PutBytes(FStream, static_cast<std::uint64_t>(Value), 2);
    } else if (Value >= std::numeric_limits<std::int32_t>::min() && Value <= std::numeric_limits<std::int32_t>::max()) {
        WriteValue(vaInt32);
        PutBytes(FStream, static_cast<std::uint64_t>(Value), 4);
    } else {
        WriteValue(vaInt64);
        PutBytes(FStream, static_cast<std::uint64_t>(Value), 8);
    }
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }

// Has no tag of its own: it goes out as a string of one character, and ReadChar refuses any other
// length.
void TWriter::WriteChar(char Value) { WriteString(String(1, Value)); }

void TWriter::WriteFloat(double Value) {
    WriteValue(vaDouble);
    std::uint64_t bits = 0;
    // Copies the bit pattern, so the value comes back exactly, with no rounding through text.
    std::memcpy(&bits, &Value, sizeof bits);
    PutBytes(FStream, bits, 8);
}

void TWriter::WriteString(const String& Value) {
    // WriteStr has a single length byte, so 255 bytes is the most it can carry; a string of 256
    // takes the long form with a four-byte length.
    if (Value.size() <= 255) {
        WriteValue(vaString);
        WriteStr(Value);
    } else {
        WriteValue(vaLString);
        PutBytes(FStream, Value.size(), 4);
        FStream->WriteBuffer(Value.data(), static_cast<Int64>(Value.size()));
    }
}

void TWriter::WriteWideString(const WideString& Value) {
    WriteValue(vaWString);
    // The count is in 16-bit units, not bytes: three units give a count of 3 followed by 6 bytes.
    PutBytes(FStream, Value.size(), 4);
    for (char16_t c : Value) PutBytes(FStream, c, 2);
}

void TWriter::WriteIdent(const String& Ident) {
    WriteValue(vaIdent);
    WriteStr(Ident);
}

// Writes the names of the elements present, then an empty name as the end mark. Bits of 5 give the
// names of elements 0 and 2, then a zero length byte, where ReadSet stops.
void TWriter::WriteSet(const TTypeInfo* Type, std::uint64_t Bits) {
    WriteValue(vaSet);
    for (int i = 0; i < 64; ++i)
        if ((Bits >> i) & 1) WriteStr(GetEnumName(Type, i));
    WriteStr("");
}

void TWriter::WriteCollection(TCollection* Value) { WriteCollection(Value, nullptr); }

// Each item is a list of properties between vaList and vaNull, with names relative to the item,
// hence the cleared path. What WriteHead writes lands inside that list, so for ReadCollection to
// take it, it must be whole properties: a name, then its value.
void TWriter::WriteCollection(TCollection* Value, const std::function<void(TCollectionItem* Item)>& WriteHead) {
    WriteValue(vaCollection);
    const String path = FPropPath;
    FPropPath.clear();
    for (int i = 0; i < Value->Count(); ++i) {
        WriteListBegin();
        if (WriteHead) WriteHead(Value->Items(i));
        WriteProperties(Value->Items(i));
        WriteListEnd();
    }
    WriteListEnd();
    FPropPath = path;
}

// One length byte, then the bytes. Anything past 255 is cut off, which is why WriteString checks
// the length before coming here.
void TWriter::WriteStr(const String& Value) {
    const Byte n = static_cast<Byte>(std::min<std::size_t>(Value.size(), 255));
    FStream->WriteBuffer(&n, 1);
    FStream->WriteBuffer(Value.data(), n);
}

// Called back from an instance's DefineProperties. Only the name is written here; WriteData must
// put out the value, tag included, in the form its matching reader procedure consumes.
void TWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    WritePropName(Name);
    WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    // Gathered in memory first, because the length goes before the bytes and is not known until
    // WriteData returns.
    TMemoryStream data;
    WriteData(&data);
    WritePropName(Name);
    WriteValue(vaBinary);
    PutBytes(FStream, static_cast<std::uint64_t>(data.Size()), 4);
    FStream->WriteBuffer(data.Memory(), data.Size());
}

// ---- reading

void TReader::Invalid(const String& Why) { throw EReadError(Why); }

void TReader::Enter() {
    // Components, collections, skipped values and custom properties share this one count, so
    // mixing them does not get round the limit. The 64th level still passes, the 65th throws.
    if (++FDepth > MaxDepth) Invalid("Invalid stream format");
}

void TReader::ReadSignature() {
    char s[4];
    FStream->ReadBuffer(s, sizeof s);
    if (std::memcmp(s, Signature, sizeof s) != 0) Invalid("Invalid stream format");
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
    // What the component's properties decode (its pictures) is paid for by the stream's
    // bytes, however many properties carry it; what the components do once loaded is not.
    std::optional<TDecodeBudget> budget(std::in_place, FStream->Size() - FStream->Position());
    ReadSignature();
    const String className = ReadStr();
    std::unique_ptr<TComponent> made;
    if (Root == nullptr) {
        // Created without an owner, so until the read succeeds it belongs to this method alone.
        TPersistent* object = FindClass(className)->Create(nullptr);
        Root = dynamic_cast<TComponent*>(object);
        if (Root == nullptr) {
            delete object;
            Invalid("Invalid stream format");
        }
        // A failure from here on destroys a component made here, while a Root given by the caller
        // stays the caller's. It is declared outside the try block, so the components in FLoading
        // still exist when the handler clears their flags.
        made.reset(Root);
    }
    FRoot = Root;
    try {
        ReadComponentInto(Root);
        budget.reset();
        // Done only after the whole tree is read, because a property may name a component that
        // comes later in the stream. The root itself is tried first, then what it owns, then what
        // its owner owns; a name found nowhere leaves the property as it was.
        for (const TFixup& f : FFixups) {
            TComponent* target = SameText(Root->Name(), f.Name) ? Root : Root->FindComponent(f.Name);
            if (target == nullptr && Root->Owner() != nullptr) target = Root->Owner()->FindComponent(f.Name);
            if (target != nullptr && f.Prop->SetObj) f.Prop->SetObj(f.Instance, target);
        }
        std::vector<TComponent*> loading;
        // Taken out of the reader first, so nothing Loaded does can alter the list being walked.
        loading.swap(FLoading);
        for (TComponent* c : loading) c->Loaded();
    } catch (...) {
        for (TComponent* c : FLoading) {
            c->SetComponentState(csLoading, false);
            c->SetComponentState(csReading, false);
        }
        FLoading.clear();
        throw;
    }
    // The caller now owns a component that was made here.
    made.release();
    return Root;
}

// The rest of a component after its class name: its name, then what its ReadState reads.
TComponent* TReader::ReadComponentInto(TComponent* Component) {
    Enter();
    const String name = ReadStr();
    // Both flags go up before the name and the properties are set, so setters can tell loading
    // from an ordinary change.
    Component->SetComponentState(csLoading, true);
    Component->SetComponentState(csReading, true);
    // Added before its children are read, so Loaded later runs for a parent ahead of its children.
    FLoading.push_back(Component);
    // An empty name in the stream leaves the name the component already has.
    if (!name.empty()) Component->SetName(name);
    Component->ReadState(this);
    Leave();
    return Component;
}

TComponent* TReader::ReadComponent(TComponent* Component) {
    ReadStr();  // the class name: the component exists already
    return ReadComponentInto(Component);
}

// Reads what WriteComponent puts after the two names: properties up to vaNull, then children up to
// a second vaNull.
void TReader::ReadData(TComponent* Instance) {
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
    // The children: owned by the component's child owner (the root when it names none),
    // read with the component as the reader's parent.
    TComponent* owner = Instance->GetChildOwner();
    if (owner == nullptr) owner = FRoot;
    TComponent* const parent = FParent;
    FParent = Instance;
    // Restores the parent on an exception as well, and after each nested level, since reading a
    // child can come back into this method.
    TScopeExit restoreParent([&] { FParent = parent; });
    while (!EndOfList()) {
        TPersistent* object = FindClass(ReadStr())->Create(owner);
        auto* child = dynamic_cast<TComponent*>(object);
        if (child == nullptr) {
            delete object;
            Invalid("Invalid stream format");
        }
        ReadComponentInto(child);
    }
    ReadListEnd();
}

// Follows the dots to the object that holds the property, then sets it. For "Font.Size" the first
// part moves target to the Font object, start becomes 5, and the name left is "Size". Published
// properties are tried first, custom ones after.
void TReader::ReadProperty(TPersistent* Instance) {
    const String path = ReadStr();
    TPersistent* target = Instance;
    std::size_t start = 0;
    for (std::size_t dot; (dot = path.find('.', start)) != String::npos; start = dot + 1) {
        const TPropInfo* p = GetPropInfo(target, path.substr(start, dot - start));
        // The objects along the path must exist already: none is created here, so a null one is an
        // error just as an unknown name is.
        TPersistent* next = p != nullptr && p->Kind() == tkClass ? dynamic_cast<TPersistent*>(p->GetObj(target)) : nullptr;
        if (next == nullptr) Invalid("Property " + path + " does not exist");
        target = next;
    }
    const String name = path.substr(start);
    if (const TPropInfo* p = GetPropInfo(target, name)) {
        ReadPropValue(target, *p);
        return;
    }
    // DefineProperties calls back into DefineProperty or DefineBinaryProperty for each custom
    // property; the one matching FPropName reads the value and sets FPropHandled. If none does,
    // the value was not consumed and reading cannot go on.
    FPropName = name;
    FPropHandled = false;
    target->DefineProperties(this);
    FPropName.clear();
    if (!FPropHandled) Invalid("Property " + path + " does not exist");
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop) {
    if (Prop.Kind() == tkClass) {
        // Only looks at the tag, since ReadIdent and ReadCollection each read it themselves.
        switch (NextValue()) {
        case vaNil:
            ReadValue();
            if (Prop.SetObj) Prop.SetObj(Instance, nullptr);
            return;
        case vaIdent:
            // Keeps pointers to the instance and to the property's description, so both must last
            // until ReadRootComponent resolves the fixups.
            FFixups.push_back({Instance, &Prop, ReadIdent()});
            return;
        case vaCollection:
            if (auto* collection = dynamic_cast<TCollection*>(Prop.GetObj(Instance))) {
                ReadCollection(collection);
                return;
            }
            break;
        default: break;
        }
        Invalid("Invalid property value");
    }
    if (!Prop.HasWrite()) Invalid("Property " + Prop.Name + " is read-only");
    switch (Prop.Kind()) {
    case tkInteger:
    case tkInt64: {
        const Int64 v = ReadInt64();
        // A number outside the property's type is refused, not cut: 300 for a type of 0 to 255
        // throws. The 64-bit kind needs no check, as ReadInt64 already yields its full range.
        if (Prop.Kind() == tkInteger && (v < Prop.PropType->MinValue || v > Prop.PropType->MaxValue))
            Invalid("Invalid property value");
        Prop.SetOrd(Instance, v);
        break;
    }
    // Goes through unsigned char so that a character above 127 stays positive: E9 is 233, not -23.
    case tkChar: Prop.SetOrd(Instance, static_cast<unsigned char>(ReadChar())); break;
    case tkEnumeration:
        if (IsBoolean(Prop.PropType)) {
            Prop.SetOrd(Instance, ReadBoolean() ? 1 : 0);
        } else {
            const int v = GetEnumValue(Prop.PropType, ReadIdent());
            if (v < 0) Invalid("Invalid property value");
            Prop.SetOrd(Instance, v);
        }
        break;
    case tkSet: {
        std::uint64_t bits = 0;
        ReadSet(Prop.PropType->CompType, bits);
        Prop.SetOrd(Instance, static_cast<Int64>(bits));
        break;
    }
    case tkFloat: Prop.SetFloat(Instance, ReadFloat()); break;
    case tkString:
    case tkLString: Prop.SetStr(Instance, ReadString()); break;
    case tkWString: Prop.SetWideStr(Instance, ReadWideString()); break;
    default: Invalid("Invalid property value");
    }
}

// Adds to Bits without clearing them first, so callers start from 0. Names of values 0 and 2 give
// 1 | 4 = 5.
void TReader::ReadSet(const TTypeInfo* Type, std::uint64_t& Bits) {
    if (ReadValue() != vaSet) Invalid("Invalid property value");
    for (String name = ReadStr(); !name.empty(); name = ReadStr()) {
        const int v = GetEnumValue(Type, name);
        // A negative value means an unknown name; 64 or more would make the shift below undefined.
        if (v < 0 || v >= 64) Invalid("Invalid property value");
        Bits |= std::uint64_t{1} << v;
    }
}

TValueType TReader::ReadValue() {
    Byte b = 0;
    FStream->ReadBuffer(&b, 1);
    // Checked before the cast, so the switches that follow see no value past the last tag.
    if (b > vaDouble) Invalid("Invalid stream format");
    return static_cast<TValueType>(b);
}

// Steps back after reading, so the stream must be able to seek.
TValueType TReader::NextValue() {
    const TValueType v = ReadValue();
    FStream->Seek(-1, soCurrent);
    return v;
}

// What follows a list's items may be a name rather than a value (a property's or a
// class's, led by its length), so the next byte is only looked at, not taken as a type.
bool TReader::EndOfList() {
    Byte b = 0;
    FStream->ReadBuffer(&b, 1);
    FStream->Seek(-1, soCurrent);
    return b == vaNull;
}

void TReader::ReadListBegin() {
    if (ReadValue() != vaList) Invalid("Invalid property value");
}

void TReader::ReadListEnd() {
    if (ReadValue() != vaNull) Invalid("Invalid property value");
}

// A count the stream gives for what follows: never more than the stream still holds.
std::size_t TReader::ReadCount(int Bytes) {
    // A damaged four-byte count of 4000000000 with 100 bytes left throws here, before a caller
    // allocates anything for it.
    const std::uint64_t n = GetBytes(FStream, Bytes);
    const Int64 left = FStream->Size() - FStream->Position();
    if (n > static_cast<std::uint64_t>(std::max<Int64>(left, 0))) throw EReadError("Stream read error");
    return static_cast<std::size_t>(n);
}

Int64 TReader::ReadInt64() {
    switch (ReadValue()) {
    // The cast to the width that was read brings the sign back: FF in one byte is -1, not 255.
    case vaInt8: return static_cast<std::int8_t>(GetBytes(FStream, 1));
    case vaInt16: return static_cast<std::int16_t>(GetBytes(FStream, 2));
    case vaInt32: return static_cast<std::int32_t>(GetBytes(FStream, 4));
    case vaInt64: return static_cast<Int64>(GetBytes(FStream, 8));
    default: Invalid("Invalid property value");
    }
}

int TReader::ReadInteger() {
    const Int64 v = ReadInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Invalid("Invalid property value");
    return static_cast<int>(v);
}

bool TReader::ReadBoolean() {
    switch (ReadValue()) {
    case vaFalse: return false;
    case vaTrue: return true;
    default: Invalid("Invalid property value");
    }
}

char TReader::ReadChar() {
    const String s = ReadString();
    if (s.size() != 1) Invalid("Invalid property value");
    return s[0];
}

double TReader::ReadFloat() {
    // Looks without consuming, because the integer cases hand the whole value, tag included, to
    // ReadInt64. Single precision is accepted though TWriter puts out only doubles.
    switch (NextValue()) {
    case vaDouble: {
        ReadValue();
        const std::uint64_t bits = GetBytes(FStream, 8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    case vaSingle: {
        ReadValue();
        const auto bits = static_cast<std::uint32_t>(GetBytes(FStream, 4));
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return static_cast<double>(ReadInt64());
    default: Invalid("Invalid property value");
    }
}

String TReader::ReadString() {
    const TValueType type = ReadValue();
    switch (type) {
    case vaString: return ReadStr();
    case vaLString:
    case vaUTF8String: {
        String s(ReadCount(4), '\0');
        FStream->ReadBuffer(s.data(), static_cast<Int64>(s.size()));
        // Only the UTF-8 form is converted; a long string is taken byte for byte, as WriteString
        // wrote it.
        return type == vaUTF8String ? Utf8ToAnsi(s) : s;
    }
    case vaWString:
        // Puts the tag back for ReadWideString, which reads it itself. That method turns to
        // ReadString only for other tags, so the two cannot call each other endlessly.
        FStream->Seek(-1, soCurrent);
        return WideToAnsi(ReadWideString());
    default: Invalid("Invalid property value");
    }
}

WideString TReader::ReadWideString() {
    if (NextValue() != vaWString) return AnsiToWide(ReadString());
    ReadValue();
    const std::size_t n = ReadCount(4);
    // ReadCount compared units with bytes, but each unit takes two: a count of 60 with 100 bytes
    // left passes there and is refused here, as 120 is more than 100.
    if (n * 2 > static_cast<std::uint64_t>(FStream->Size() - FStream->Position())) throw EReadError("Stream read error");
    WideString w(n, u'\0');
    for (std::size_t i = 0; i < n; ++i) w[i] = static_cast<char16_t>(GetBytes(FStream, 2));
    return w;
}

// These constants have tags of their own and no text in the stream, so they are given back as the
// names they stand for.
String TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    default: Invalid("Invalid property value");
    }
}

void TReader::ReadCollection(TCollection* Collection) {
    if (ReadValue() != vaCollection) Invalid("Invalid property value");
    Enter();
    Collection->BeginUpdate();
    {
        // Pairs BeginUpdate with EndUpdate even when an item fails to read, so the collection is
        // not left locked.
        TScopeExit endUpdate([&] { Collection->EndUpdate(); });
        // The stream's items replace those already there; they are not added to them.
        Collection->Clear();
        while (!EndOfList()) {
            const TValueType next = NextValue();
            // The index is read only to get past it: items take the order of the stream. TWriter
            // writes none.
            if (next == vaInt8 || next == vaInt16 || next == vaInt32) ReadInteger();  // an item's index
            ReadListBegin();
            TCollectionItem* item = Collection->Add();
            while (!EndOfList()) ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    }
    Leave();
}

String TReader::ReadStr() {
    Byte n = 0;
    FStream->ReadBuffer(&n, 1);
    String s(n, '\0');
    FStream->ReadBuffer(s.data(), n);
    return s;
}

// Moves past one value of any type without building it, calling itself for lists and for the
// property values of collection items.
void TReader::SkipValue() {
    Enter();
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaInt8: FStream->Seek(1, soCurrent); break;
    case vaInt16: FStream->Seek(2, soCurrent); break;
    case vaInt32:
    case vaSingle: FStream->Seek(4, soCurrent); break;
    case vaInt64:
    case vaDouble:
    case vaCurrency:
    case vaDate: FStream->Seek(8, soCurrent); break;
    case vaExtended: FStream->Seek(10, soCurrent); break;
    case vaString:
    case vaIdent: ReadStr(); break;
    case vaLString:
    case vaUTF8String:
    case vaBinary: FStream->Seek(static_cast<Int64>(ReadCount(4)), soCurrent); break;
    case vaWString: {
        const std::size_t n = ReadCount(4);
        FStream->Seek(static_cast<Int64>(n) * 2, soCurrent);
        break;
    }
    case vaSet:
        // A set's names end with an empty one, which this loop consumes as well.
        while (!ReadStr().empty()) {
        }
        break;
    case vaList:
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        break;
    case vaCollection:
        while (!EndOfList()) {
            const TValueType next = NextValue();
            if (next == vaInt8 || next == vaInt16 || next == vaInt32) SkipValue();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
    // Seeking reads nothing, so a value cut short, such as eight bytes promised with three left,
    // could otherwise pass unnoticed.
    if (FStream->Position() > FStream->Size()) throw EReadError("Stream read error");
    Leave();
}

// Acts only while ReadProperty is looking for a custom property, and only for the first match by
// name, ignoring case. ReadData must consume the whole value, or the next property name is read
// from the wrong place.
void TReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc, bool) {
    if (FPropHandled || FPropName.empty() || !SameText(Name, FPropName) || !ReadData) return;
    FPropHandled = true;
    Enter();
    ReadData(this);
    Leave();
}

void TReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc, bool) {
    if (FPropHandled || FPropName.empty() || !SameText(Name, FPropName) || !ReadData) return;
    FPropHandled = true;
    if (ReadValue() != vaBinary) Invalid("Invalid property value");
    // ReadData gets a copy of just these bytes: it cannot run on into the next property, and bytes
    // it leaves unread do not matter, because the main stream is already past them.
    TMemoryStream data;
    data.SetSize(static_cast<Int64>(ReadCount(4)));
    FStream->ReadBuffer(data.Memory(), data.Size());
    data.SetPosition(0);
    ReadData(&data);
}

// ---- the stream's own calls

void TStream::WriteComponent(TComponent* Instance) {
    TWriter writer(this);
    writer.WriteRootComponent(Instance);
}

// With a null Instance the component is created from the class name in the stream and belongs to
// the caller; otherwise the given one is filled and returned.
TComponent* TStream::ReadComponent(TComponent* Instance) {
    TReader reader(this);
    return reader.ReadRootComponent(Instance);
}
