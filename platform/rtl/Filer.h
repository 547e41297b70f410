#pragma once
// Component streaming in the platform's binary form: a component is written as its class
// name, its name, its stored published properties by name with typed values, the data it
// declares in DefineProperties, an end marker, then the components it streams as its
// children and another end marker; a whole stream starts with the signature "TPF0".
//
// Values carry a one-byte type: integers in the fewest bytes, texts with their lengths,
// enumerations and sets by their values' names, floats as doubles, binary data with its
// size, lists and collections up to an end marker. An object held by a property (not a
// component) is written as its own properties under dotted names (Font.Name); a
// collection as its items; a component another component refers to by its name.
//
// Reading makes the components by their registered class names (ClassRegistry.h) and
// raises EReadError on anything the stream does not rightly hold: a wrong signature,
// an unknown property, a value of the wrong type, a stream cut short.
#include <functional>
#include <vector>

#include "platform/rtl/Collections.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"

enum TValueType : Byte {
    vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
    vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble
};

class TReader;
class TWriter;
using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
public:
    explicit TFiler(TStream* Stream) : FStream(Stream) {}
    TStream* Stream() const { return FStream; }
    // The component the stream is of: the one being written or read.
    TComponent* Root() const { return FRoot; }
    void SetRoot(TComponent* Value) { FRoot = Value; }
    // The object whose values a descendant form's would be compared with: programs here
    // build their forms in code, so there is never one.
    TPersistent* Ancestor() const { return nullptr; }

    // Data a persistent object streams besides its published properties, under Name:
    // read and written through the filer's own calls, or as a block of bytes. HasData
    // false: nothing is written.
    virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) = 0;
    virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                                      bool HasData) = 0;

protected:
    TStream* FStream;
    TComponent* FRoot = nullptr;
};

class TWriter : public TFiler {
public:
    explicit TWriter(TStream* Stream) : TFiler(Stream) {}

    void WriteSignature();
    // The signature and Root with everything it streams.
    void WriteRootComponent(TComponent* Root);
    // One component: class name, name, properties, end marker, children, end marker.
    void WriteComponent(TComponent* Component);
    // The stored published properties and the defined data of Instance (no end marker).
    void WriteProperties(TPersistent* Instance);

    void WriteListBegin();
    void WriteListEnd();
    void WriteInteger(Int64 Value);
    void WriteBoolean(bool Value);
    void WriteChar(char Value);
    void WriteFloat(double Value);
    void WriteString(const String& Value);
    void WriteWideString(const WideString& Value);
    void WriteIdent(const String& Ident);
    void WriteCollection(TCollection* Value);
    // A collection whose items are of several classes: each item's list starts with what
    // WriteHead writes (a property naming its class, say), then holds its properties.
    void WriteCollection(TCollection* Value, const std::function<void(TCollectionItem* Item)>& WriteHead);
    // A short text as it is: a length byte and at most 255 characters.
    void WriteStr(const String& Value);
    // A property's name, under the path of the object being written.
    void WritePropName(const String& Name);

    void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

private:
    void WriteProperty(TPersistent* Instance, const TPropInfo& Prop);
    void WriteValue(TValueType Value);
    void WriteSet(const TTypeInfo* Type, std::uint64_t Bits);

    String FPropPath;  // the dotted path of the object whose properties are written
};

class TReader : public TFiler {
public:
    explicit TReader(TStream* Stream) : TFiler(Stream) {}

    void ReadSignature();
    // The signature and a component with everything it streams. Root null: a new
    // component of the stream's class (registered), owned by nobody; otherwise Root is
    // read into. Loaded is called on each component read once it is complete; a stream
    // that fails frees a component it made.
    TComponent* ReadRootComponent(TComponent* Root);
    // One property name and value into Instance (or one of its objects by a dotted name,
    // or its defined data).
    void ReadProperty(TPersistent* Instance);
    // A component's properties and children, up to its end markers (TComponent::ReadState).
    void ReadData(TComponent* Instance);
    // A component written whole (class name, name, properties and children) into an
    // existing Component, as a component's defined data may hold one.
    TComponent* ReadComponent(TComponent* Component);
    // The component whose children are being read; null while the root's own properties are.
    TComponent* Parent() const { return FParent; }

    TValueType NextValue();
    TValueType ReadValue();
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    Int64 ReadInt64();
    int ReadInteger();
    bool ReadBoolean();
    char ReadChar();
    double ReadFloat();
    String ReadString();
    WideString ReadWideString();
    String ReadIdent();
    void ReadCollection(TCollection* Collection);
    String ReadStr();
    // Passes over one value of any type.
    void SkipValue();

    void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
    void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                              bool HasData) override;

private:
    TComponent* ReadComponentInto(TComponent* Component);
    void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop);
    void ReadSet(const TTypeInfo* Type, std::uint64_t& Bits);
    std::size_t ReadCount(int Bytes);
    [[noreturn]] void Invalid(const String& Why);
    void Enter();
    void Leave() { --FDepth; }

    struct TFixup {
        TPersistent* Instance;
        const TPropInfo* Prop;
        String Name;
    };
    TComponent* FParent = nullptr;
    String FPropName;       // the defined property being looked for
    bool FPropHandled = false;
    int FDepth = 0;
    std::vector<TFixup> FFixups;
    std::vector<TComponent*> FLoading;
};
