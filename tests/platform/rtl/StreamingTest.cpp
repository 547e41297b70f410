// Published properties and component streaming in the platform's binary form.
#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Filer.h"
#include "platform/rtl/StringList.h"

namespace {

// The values run from 0 without gaps and ShadeType() lists the names in the same order, so shDark,
// value 2, is the third name. A new enumerator needs its name there too, because the stream
// carries the name and not the number.
enum TShade : int { shLight, shMedium, shDark };
enum TSide : int { sdLeft, sdTop, sdRight, sdBottom };

const TTypeInfo* ShadeType() { return EnumTypeInfo("TShade", {"shLight", "shMedium", "shDark"}); }
const TTypeInfo* SideType() { return EnumTypeInfo("TSide", {"sdLeft", "sdTop", "sdRight", "sdBottom"}); }

// An object a component owns and streams under the property's name.
class TFrameSettings : public TPersistent {
public:
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    TStringList* Lines() { return &FLines; }

    // Starts from the base's list and appends its own entries. The list is static, built on the
    // first call and shared by all instances, so nothing in it may depend on one object. Lines has
    // no setter, so a reader fills the existing list in place.
    const TPropList& PublishedProperties() const override {
        static const TPropList list = TPublisher<TFrameSettings>(TPersistent::PublishedProperties())
                                          .Integer("Width", &TFrameSettings::Width, &TFrameSettings::SetWidth, 1)
                                          .Str("Title", &TFrameSettings::Title, &TFrameSettings::SetTitle)
                                          .Object("Lines", &TFrameSettings::Lines)
                                          .List();
        return list;
    }

private:
    // Has to equal the default given for Width above. A value at its default is left out of the
    // stream, so after reading, the field holds what the constructor put here; with another
    // initial value Width would change on a round trip.
    int FWidth = 1;
    String FTitle;
    TStringList FLines;
};

class TMark : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    double Position() const { return FPosition; }
    void SetPosition(double Value) { FPosition = Value; }
    TShade Shade() const { return FShade; }
    void SetShade(TShade Value) { FShade = Value; }

    const TPropList& PublishedProperties() const override {
        static const TPropList list = TPublisher<TMark>(TCollectionItem::PublishedProperties())
                                          .Float("Position", &TMark::Position, &TMark::SetPosition)
                                          .Ordinal("Shade", ShadeType(), &TMark::Shade, &TMark::SetShade, shLight)
                                          .List();
        return list;
    }

private:
    double FPosition = 0;
    TShade FShade = shLight;
};

// A component with a property of every kind the program streams, and data of its own.
class TSample : public TComponent {
public:
    // Passes this to FMarks while the component is still being constructed, so only the pointer
    // may be used at that point. TMark is what Marks()->Add() creates, and the casts to TMark* in
    // the tests rest on it.
    explicit TSample(TComponent* AOwner) : TComponent(AOwner), FMarks(this, TCollection::ItemClassOf<TMark>()) {}

    int Count() const { return FCount; }
    void SetCount(int Value) { FCount = Value; }
    SmallInt Col() const { return FCol; }
    void SetCol(SmallInt Value) { FCol = Value; }
    Int64 Big() const { return FBig; }
    void SetBig(Int64 Value) { FBig = Value; }
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    const WideString& Wide() const { return FWide; }
    void SetWide(const WideString& Value) { FWide = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    char Mark() const { return FMark; }
    void SetMark(char Value) { FMark = Value; }
    TShade Shade() const { return FShade; }
    void SetShade(TShade Value) { FShade = Value; }
    TSet<TSide> Sides() const { return FSides; }
    void SetSides(TSet<TSide> Value) { FSides = Value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double Value) { FRatio = Value; }
    TFrameSettings* Frame() { return &FFrame; }
    TOwnedCollection* Marks() { return &FMarks; }
    TComponent* Partner() const { return FPartner; }
    void SetPartner(TComponent* Value) { FPartner = Value; }
    String Secret;         // streamed as defined text data
    std::string Blob;      // streamed as defined binary data

    const TPropList& PublishedProperties() const override {
        // The defaults stated here repeat the initial values of the fields: 0, true, '*', shMedium
        // and {sdLeft, sdTop}. If one is changed without the other, a value equal to the stated
        // default is skipped in writing and comes back as the field's initial value. Col has no
        // default and is written even at 0.
        static const TPropList list =
            TPublisher<TSample>(TComponent::PublishedProperties())
                .Integer("Count", &TSample::Count, &TSample::SetCount, 0)
                .Integer("Col", &TSample::Col, &TSample::SetCol)
                .Integer("Big", &TSample::Big, &TSample::SetBig, 0)
                .Str("Caption", &TSample::Caption, &TSample::SetCaption)
                .WideStr("Wide", &TSample::Wide, &TSample::SetWide)
                .Boolean("Enabled", &TSample::Enabled, &TSample::SetEnabled, true)
                .Char("Mark", &TSample::Mark, &TSample::SetMark, '*')
                .Ordinal("Shade", ShadeType(), &TSample::Shade, &TSample::SetShade, shMedium)
                .Set("Sides", SideType(), &TSample::Sides, &TSample::SetSides, TSet<TSide>{sdLeft, sdTop}.bits())
                .Float("Ratio", &TSample::Ratio, &TSample::SetRatio)
                .Object("Frame", &TSample::Frame)
                .Object("Marks", &TSample::Marks)
                .Object("Partner", &TSample::Partner, &TSample::SetPartner)
                .List();
        return list;
    }

    // Serves both directions: the filer uses the first function for reading and the second for
    // writing, so the two must agree on the format. The last argument tells whether there is
    // anything to write, which keeps an empty Secret or Blob out of the stream.
    void DefineProperties(TFiler* Filer) override {
        TComponent::DefineProperties(Filer);
        Filer->DefineProperty(
            "Secret", [this](TReader* R) { Secret = R->ReadString(); }, [this](TWriter* W) { W->WriteString(Secret); },
            !Secret.empty());
        Filer->DefineBinaryProperty(
            "Blob",
            [this](TStream* S) {
                // S holds this property's bytes alone, so its size is the length of the blob. The
                // string is resized first because ReadBuffer writes straight into its storage.
                Blob.resize(static_cast<std::size_t>(S->Size()));
                S->ReadBuffer(Blob.data(), S->Size());
            },
            [this](TStream* S) { S->WriteBuffer(Blob.data(), static_cast<Int64>(Blob.size())); }, !Blob.empty());
    }

    int LoadedCalls = 0;
    void Loaded() override {
        TComponent::Loaded();
        ++LoadedCalls;
    }

private:
    int FCount = 0;
    SmallInt FCol = 0;
    Int64 FBig = 0;
    String FCaption;
    WideString FWide;
    bool FEnabled = true;
    char FMark = '*';
    TShade FShade = shMedium;
    TSet<TSide> FSides{sdLeft, sdTop};
    double FRatio = 0;
    TFrameSettings FFrame;
    TOwnedCollection FMarks;
    TComponent* FPartner = nullptr;
};

// Copies all of the stream's memory, whatever the position. The explicit size matters because the
// streams contain zero bytes, at which a plain char pointer conversion would stop.
std::string Bytes(TMemoryStream& s) {
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

TEST(PublishedProperties, TellNameKindTypeDefaultStoredAndAccessors) {
    TSample sample(nullptr);
    const TPropList& props = GetPropList(&sample);
    ASSERT_GE(props.size(), 2u);
    EXPECT_EQ(props[0].Name, "Name");  // the base class's come first
    // Name travels in the component's head, right after the class name, and not among the
    // properties.
    EXPECT_FALSE(IsStoredProp(&sample, &props[0]));
    EXPECT_EQ(props[1].Name, "Tag");

    const TPropInfo* shade = GetPropInfo(&sample, "SHADE");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->Kind(), tkEnumeration);
    EXPECT_EQ(shade->PropType->Name, "TShade");
    EXPECT_EQ(shade->Default, shMedium);
    EXPECT_TRUE(shade->HasWrite());
    EXPECT_EQ(GetEnumName(shade->PropType, shDark), "shDark");
    EXPECT_EQ(GetEnumValue(shade->PropType, "SHLIGHT"), shLight);

    SetOrdProp(&sample, "Shade", shDark);
    EXPECT_EQ(sample.Shade(), shDark);
    SetStrProp(&sample, "Wide", "Ширина");
    EXPECT_EQ(sample.Wide(), u"Ширина");
    // Published with Integer() like Count, but the type comes from the accessors, so the property
    // is known as a SmallInt.
    EXPECT_EQ(GetPropInfo(&sample, "Col")->PropType->Name, "SmallInt");
    EXPECT_EQ(GetPropInfo(&sample, "Sides")->Kind(), tkSet);
    EXPECT_EQ(GetPropInfo(&sample, "Frame")->Kind(), tkClass);
    EXPECT_FALSE(GetPropInfo(&sample, "Frame")->HasWrite());
    EXPECT_EQ(GetPropInfo(&sample, "Ratio")->Kind(), tkFloat);
    // Looking up an unknown property gives a null pointer, while asking for its value by name
    // raises. Reading a text property as an ordinal raises a different error.
    EXPECT_EQ(GetPropInfo(&sample, "NoSuch"), nullptr);
    EXPECT_THROW(GetOrdProp(&sample, "NoSuch"), EPropertyError);
    EXPECT_THROW(GetOrdProp(&sample, GetPropInfo(&sample, "Caption")), EPropertyConvertError);
}

// A class publishing again a property of its base keeps it in the base's place; what it
// says of storing belongs to that property, not to the list's last one.
TEST(PublishedProperties, StoredAfterPublishingAgainAppliesToThatProperty) {
    struct TFirst : TPersistent {
        int a = 0, b = 0;
    };
    const TPropList base = TPublisher<TFirst>(TPropList())
                               .Integer("A", [](TFirst* f) { return f->a; })
                               .Integer("B", [](TFirst* f) { return f->b; })
                               .List();
    const TPropList again = TPublisher<TFirst>(base)
                                .Integer("A", [](TFirst* f) { return f->a; })
                                .Stored(false)
                                .List();
    TFirst first;
    // Two entries and not three: the second A replaced the first instead of being appended. Had
    // Stored(false) gone to the last entry, B would fail the check below.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].Name, "A");
    EXPECT_FALSE(IsStoredProp(&first, &again[0]));
    EXPECT_TRUE(IsStoredProp(&first, &again[1]));
}

TEST(ComponentStreaming, EveryKindOfPropertyRoundTrips) {
    // Tests that need the class registered do it themselves, so that they also pass when run
    // alone. Registering it again in the same process must therefore do no harm.
    RegisterClass(ClassOf<TSample>());
    // Declared first and so destroyed last, after original and copy, which live on the stack and
    // name it as owner. partner has no delete here and is left to its owner.
    TComponent owner(nullptr);
    auto* partner = new TComponent(&owner);
    partner->SetName("Partner1");
    TSample original(&owner);
    original.SetName("Sample1");
    original.SetTag(7);
    // The integers differ in the width they need: -100000 does not fit 16 bits, -3 fits one byte,
    // and 1 << 40 does not fit 32 bits.
    original.SetCount(-100000);
    original.SetCol(-3);
    original.SetBig(Int64{1} << 40);
    // 300 letters and the 12 UTF-8 bytes of the Russian word make 312 bytes, more than a one-byte
    // length can express.
    original.SetCaption(String(300, 'x') + "Привет");
    original.SetWide(u"Широкий ✓");
    original.SetEnabled(false);
    original.SetMark('#');
    original.SetShade(shDark);
    // Neither side is in the initial set, so a reader that added to the set instead of replacing
    // it would be noticed.
    original.SetSides({sdRight, sdBottom});
    original.SetRatio(2.5e-3);
    original.Frame()->SetWidth(3);
    original.Frame()->SetTitle("Рамка");
    original.Frame()->Lines()->Add("one");
    original.Frame()->Lines()->Add("");
    original.Frame()->Lines()->Add("три");
    static_cast<TMark*>(original.Marks()->Add())->SetPosition(1.5);
    auto* second = static_cast<TMark*>(original.Marks()->Add());
    second->SetShade(shDark);
    original.SetPartner(partner);
    original.Secret = "tell no one";
    // The length is given because the first byte is zero; without it the string would be empty.
    original.Blob = std::string("\0\x01\xFFzz", 5);

    TMemoryStream stream;
    stream.WriteComponent(&original);
    EXPECT_EQ(Bytes(stream).substr(0, 4), "TPF0");
    EXPECT_EQ(Bytes(stream).substr(4, 8), "\x07TSample");

    // Read into a component of the same owner, so that the reference finds its partner.
    original.SetName("Written");
    // copy takes the name Sample1 from the stream, and original has just given it up because two
    // components of one owner may not share a name. The stream was written before the renaming and
    // keeps the old one.
    TSample copy(&owner);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadComponent(&copy), &copy);
    EXPECT_EQ(copy.Name(), "Sample1");
    EXPECT_EQ(copy.Tag(), 7);
    EXPECT_EQ(copy.Count(), -100000);
    EXPECT_EQ(copy.Col(), -3);
    EXPECT_EQ(copy.Big(), Int64{1} << 40);
    EXPECT_EQ(copy.Caption(), original.Caption());
    EXPECT_EQ(copy.Wide(), original.Wide());
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.Mark(), '#');
    EXPECT_EQ(copy.Shade(), shDark);
    EXPECT_EQ(copy.Sides(), (TSet<TSide>{sdRight, sdBottom}));
    EXPECT_EQ(copy.Ratio(), 2.5e-3);
    EXPECT_EQ(copy.Frame()->Width(), 3);
    EXPECT_EQ(copy.Frame()->Title(), "Рамка");
    EXPECT_EQ(copy.Frame()->Lines()->Text(), "one\r\n\r\nтри\r\n");
    ASSERT_EQ(copy.Marks()->Count(), 2);
    EXPECT_EQ(static_cast<TMark*>(copy.Marks()->Items(0))->Position(), 1.5);
    EXPECT_EQ(static_cast<TMark*>(copy.Marks()->Items(1))->Shade(), shDark);
    EXPECT_EQ(copy.Partner(), partner);
    EXPECT_EQ(copy.Secret, "tell no one");
    EXPECT_EQ(copy.Blob, original.Blob);
    EXPECT_EQ(copy.LoadedCalls, 1);
    EXPECT_FALSE(copy.ComponentState().contains(csLoading));
}

TEST(ComponentStreaming, APropertyAtItsDefaultIsNotWritten) {
    TSample fresh(nullptr);
    TMemoryStream stream;
    // Frame, Partner, Ratio and the empty texts leave nothing in the bytes below although no
    // default is declared for them, whereas an empty collection is still written, as a list
    // without items.
    stream.WriteComponent(&fresh);
    // Signature, class, empty name, the properties away from their defaults, end of
    // properties and of children.
    // A property without a default (Col) is always there.
    EXPECT_EQ(Bytes(stream), std::string("TPF0\x07TSample\x00", 13) + std::string("\x03" "Col" "\x02\x00", 6) +
                                 std::string("\x05Marks\x0E\x00", 8) + std::string("\x00\x00", 2));

    // shLight is 0 and is written all the same: the comparison is with the declared default,
    // shMedium, not with zero.
    fresh.SetShade(shLight);  // away from its default
    TMemoryStream changed;
    changed.WriteComponent(&fresh);
    EXPECT_NE(Bytes(changed).find("Shade"), std::string::npos);
    EXPECT_EQ(Bytes(changed).find("Count"), std::string::npos);
}

TEST(ComponentStreaming, AComponentIsMadeByItsRegisteredClassName) {
    // Without an instance the reader finds the class by the name in the stream, so it has to be
    // registered before the read.
    RegisterClass(ClassOf<TSample>());
    TSample original(nullptr);
    original.SetCount(42);
    TMemoryStream stream;
    stream.WriteComponent(&original);
    stream.SetPosition(0);
    // The component is made without an owner, so the caller has to delete it.
    std::unique_ptr<TComponent> made(stream.ReadComponent(nullptr));
    auto* sample = dynamic_cast<TSample*>(made.get());
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Count(), 42);
}

TEST(ComponentStreaming, EveryCutOfAStreamRaisesTheReadingError) {
    TSample original(nullptr);
    original.SetCaption("caption");
    original.Frame()->Lines()->Add("line");
    static_cast<TMark*>(original.Marks()->Add())->SetPosition(3);
    original.Blob = "bytes";
    TMemoryStream stream;
    stream.WriteComponent(&original);
    const std::string whole = Bytes(stream);
    // n stops short of the full size, as the complete stream reads without error. Every shorter
    // length has to raise, 0 included, and a failed read must not leave the target marked as
    // loading.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        TMemoryStream cut;
        cut.WriteBuffer(whole.data(), static_cast<Int64>(n));
        cut.SetPosition(0);
        TSample target(nullptr);
        EXPECT_THROW(cut.ReadComponent(&target), EReadError) << "cut at " << n;
        EXPECT_FALSE(target.ComponentState().contains(csLoading)) << "cut at " << n;
    }
}

struct BadStream {
    const char* Name;
    std::string Bytes;
};

class ComponentReadingErrors : public ::testing::TestWithParam<BadStream> {};

TEST_P(ComponentReadingErrors, RaiseTheReadingError) {
    RegisterClass(ClassOf<TSample>());
    TMemoryStream stream;
    stream.WriteBuffer(GetParam().Bytes.data(), static_cast<Int64>(GetParam().Bytes.size()));
    stream.SetPosition(0);
    TSample target(nullptr);
    EXPECT_THROW(stream.ReadComponent(&target), EReadError);
}

// Signature, class name with its length, and an empty component name: 4 + 8 + 1 = 13 bytes. The
// length is spelled out because the last byte is zero.
const std::string Head("TPF0\x07TSample\x00", 13);

// A component whose child has a child, and so on, Depth times, never closed.
std::string NestedChildren(int Depth) {
    // The added zero ends the root's properties, so what follows is read as children. Each level
    // adds 10 bytes: class name with its length, empty name, end of properties. Depth 100 gives 14
    // + 1000 = 1014 bytes.
    std::string s = Head + std::string(1, '\0');
    for (int i = 0; i < Depth; ++i) s += std::string("\x07TSample\x00\x00", 10);
    return s;
}
// Width is a property of TFrameSettings, not of TSample. Count receives text. The bytes 00 00 01
// 00, lowest first, are 65536, too much for a SmallInt. Caption claims 0x7FFFFFFF bytes and none
// follow. Some literals are split after the length byte because the C of Col or Count is a
// hexadecimal digit and would be taken into the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentReadingErrors,
    ::testing::Values(BadStream{"signature", "TPF1\x07TSample\x00\x00\x00"},
                      BadStream{"unknown_property", Head + std::string("\x05Width\x02\x01\x00\x00", 10)},
                      BadStream{"wrong_value_type", Head + std::string("\x05" "Count\x06\x01x\x00\x00", 11)},
                      BadStream{"unknown_enum_name", Head + std::string("\x05Shade\x07\x04pink\x00\x00", 14)},
                      BadStream{"value_type_out_of_range", Head + std::string("\x05" "Count\x7F\x00\x00", 9)},
                      BadStream{"integer_out_of_range", Head + std::string("\x03" "Col\x04\x00\x00\x01\x00\x00\x00", 11)},
                      BadStream{"text_longer_than_stream",
                                Head + std::string("\x07" "Caption\x0C\xFF\xFF\xFF\x7F", 13)},
                      BadStream{"children_too_deep", NestedChildren(100)}),
    [](const auto& info) { return std::string(info.param.Name); });

// Items of several classes: each item's list opens with what the caller writes (its
// class), and the reader takes that up before the item's properties.
TEST(CollectionStreaming, EachItemCanOpenWithAHeadOfItsOwn) {
    TOwnedCollection marks(nullptr, TCollection::ItemClassOf<TMark>());
    static_cast<TMark*>(marks.Add())->SetShade(shDark);
    TMemoryStream stream;
    TWriter writer(&stream);
    writer.WriteCollection(&marks, [&](TCollectionItem* Item) {
        writer.WritePropName("ItemClass");
        writer.WriteString(Item->ClassName());
    });
    // The writer still exists here, so its bytes must have reached the stream without waiting for
    // its destructor. Position is 0 and leaves no entry. The two closing zeros end the item and
    // then the collection.
    EXPECT_EQ(Bytes(stream), std::string("\x0E\x01", 2) + std::string("\x09" "ItemClass\x06\x05" "TMark", 17) +
                                 std::string("\x05" "Shade\x07\x06" "shDark", 14) + std::string("\x00\x00", 2));

    stream.SetPosition(0);
    TReader reader(&stream);
    TOwnedCollection back(nullptr, TCollection::ItemClassOf<TMark>());
    // The calls follow the order of the bytes: ReadStr takes a bare name, ReadString a value led
    // by its type. EndOfList looks at the next byte without consuming it, so ReadListEnd is needed
    // before the collection's own end can be seen.
    ASSERT_EQ(reader.ReadValue(), vaCollection);
    reader.ReadListBegin();
    EXPECT_EQ(reader.ReadStr(), "ItemClass");
    EXPECT_EQ(reader.ReadString(), "TMark");
    auto* mark = static_cast<TMark*>(back.Add());
    while (!reader.EndOfList()) reader.ReadProperty(mark);
    reader.ReadListEnd();
    EXPECT_TRUE(reader.EndOfList());
    EXPECT_EQ(mark->Shade(), shDark);
}

}  // namespace

namespace {
// A component whose property name is longer than any value type's number: the byte
// that leads the name must not be taken for a value.
class TLongNames : public TComponent {
public:
    using TComponent::TComponent;
    int Value() const { return FValue; }
    void SetValue(int V) { FValue = V; }
    const TPropList& PublishedProperties() const override {
        // The name has 29 characters, so 29 is the byte that leads it in the stream.
        static const TPropList list = TPublisher<TLongNames>(TComponent::PublishedProperties())
                                          .Integer("ThresholdOfTheLowerAlarmLimit", &TLongNames::Value,
                                                   &TLongNames::SetValue, 0)
                                          .List();
        return list;
    }

private:
    int FValue = 0;
};
}  // namespace

TEST(ComponentStreaming, PropertiesWithLongNamesReadBack) {
    TLongNames written(nullptr), read(nullptr);
    written.SetValue(300);
    TMemoryStream stream;
    stream.WriteComponent(&written);
    stream.SetPosition(0);
    stream.ReadComponent(&read);
    EXPECT_EQ(read.Value(), 300);
}
