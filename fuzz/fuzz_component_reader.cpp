// Fuzz target for the component reader: any input either reads into the component or
// raises one of the platform's errors (the reading error, a graphic error from a damaged
// picture, a class not found); anything else (a crash, a sanitizer report, another
// exception) is a fault. The component has a property of every kind the reader handles.
#include <cstdlib>
#include <memory>

#include "platform/gfx/Bitmap.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/StringList.h"

namespace {

enum TShade : int { shLight, shMedium, shDark };
enum TSide : int { sdLeft, sdTop, sdRight, sdBottom };
// The names stand in the order of the enumerators, so that a name's place in the list is its
// value: "shMedium" is second and shMedium is 1. A new enumerator needs its name at the same
// place.
const TTypeInfo* ShadeType() { return EnumTypeInfo("TShade", {"shLight", "shMedium", "shDark"}); }
const TTypeInfo* SideType() { return EnumTypeInfo("TSide", {"sdLeft", "sdTop", "sdRight", "sdBottom"}); }

// Nested object without an owner or a name of its own; TSample holds it by value and publishes it,
// so its properties are reached through the outer component.
class TFrame : public TPersistent {
public:
    int Width = 1;
    String Title;
    TStringList Lines;
    const TPropList& PublishedProperties() const override {
        // Built on the first call and shared by all instances, which is why the accessors capture
        // nothing and take the object as their argument.
        static const TPropList list =
            TPublisher<TFrame>(TPersistent::PublishedProperties())
                .Integer("Width", [](TFrame* f) { return f->Width; }, [](TFrame* f, int v) { f->Width = v; }, 1)
                .Str("Title", [](TFrame* f) { return f->Title; }, [](TFrame* f, const String& v) { f->Title = v; })
                .Object("Lines", [](TFrame* f) { return &f->Lines; })
                .List();
        return list;
    }
};

// The inherited constructors let the collection make items itself, from the item class that
// TSample hands to Marks.
class TMark : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    double Position = 0;
    int Shade = 0;
    const TPropList& PublishedProperties() const override {
        static const TPropList list =
            TPublisher<TMark>(TCollectionItem::PublishedProperties())
                .Float("Position", [](TMark* m) { return m->Position; }, [](TMark* m, double v) { m->Position = v; })
                .Ordinal("Shade", ShadeType(), [](TMark* m) { return m->Shade; }, [](TMark* m, int v) { m->Shade = v; })
                .List();
        return list;
    }
};

class TSample : public TComponent {
public:
    explicit TSample(TComponent* AOwner) : TComponent(AOwner), Marks(this, TCollection::ItemClassOf<TMark>()) {}
    int Count = 0;
    SmallInt Col = 0;
    String Caption;
    WideString Wide;
    bool Enabled = true;
    // Starts at 1, not 0, unlike the Shade of TMark.
    int Shade = shMedium;
    TSet<TSide> Sides;
    double Ratio = 0;
    TFrame Frame;
    TOwnedCollection Marks;
    TBitmap Picture;
    // A reference only: the destructor does not free it, and the setter just stores the pointer.
    TComponent* Partner = nullptr;
    std::string Blob;

    const TPropList& PublishedProperties() const override {
        using S = TSample;
        // Frame, Marks and Picture have a getter only, so their contents are read into the member
        // that already exists; Partner has a setter because the pointer itself is replaced. The
        // last argument of Count and Enabled equals the member's initial value, and the two must
        // change together.
        static const TPropList list =
            TPublisher<S>(TComponent::PublishedProperties())
                .Integer("Count", [](S* s) { return s->Count; }, [](S* s, int v) { s->Count = v; }, 0)
                .Integer("Col", [](S* s) { return s->Col; }, [](S* s, SmallInt v) { s->Col = v; })
                .Str("Caption", [](S* s) { return s->Caption; }, [](S* s, const String& v) { s->Caption = v; })
                .WideStr("Wide", [](S* s) { return s->Wide; }, [](S* s, const WideString& v) { s->Wide = v; })
                .Boolean("Enabled", [](S* s) { return s->Enabled; }, [](S* s, bool v) { s->Enabled = v; }, 1)
                .Ordinal("Shade", ShadeType(), [](S* s) { return s->Shade; }, [](S* s, int v) { s->Shade = v; })
                .Set("Sides", SideType(), [](S* s) { return s->Sides; }, [](S* s, TSet<TSide> v) { s->Sides = v; })
                .Float("Ratio", [](S* s) { return s->Ratio; }, [](S* s, double v) { s->Ratio = v; })
                .Object("Frame", [](S* s) { return &s->Frame; })
                .Object("Marks", [](S* s) { return &s->Marks; })
                .Object("Picture", [](S* s) { return &s->Picture; })
                .Object("Partner", [](S* s) { return s->Partner; }, [](S* s, TComponent* v) { s->Partner = v; })
                .List();
        return list;
    }
    void DefineProperties(TFiler* Filer) override {
        // Blob goes through a reading callback instead of the published list. There is no writing
        // callback, and the last argument is false while Blob is empty.
        Filer->DefineBinaryProperty(
            "Blob",
            [this](TStream* st) {
                // The string must have its full length before the read, because ReadBuffer copies
                // straight into its storage.
                Blob.resize(static_cast<std::size_t>(st->Size()));
                st->ReadBuffer(Blob.data(), st->Size());
            },
            nullptr, !Blob.empty());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static runs the registration once per process, although the fuzzer calls this function
    // for every input. The second pass below needs it to find TSample by name.
    static const bool registered = (RegisterClass(ClassOf<TSample>()), true);
    (void)registered;
    // First the input is read into an existing TSample, then the reader must create the component
    // from the class the input names. Each pass has its own stream, so nothing carries over.
    for (bool intoInstance : {true, false}) {
        TMemoryStream stream;
        stream.WriteBuffer(data, static_cast<Int64>(size));
        // Writing leaves the position at the end, where the reader would find no data.
        stream.SetPosition(0);
        try {
            if (intoInstance) {
                // The owner frees the sample when it leaves the scope, also when the read raises.
                TComponent owner(nullptr);
                auto* sample = new TSample(&owner);
                stream.ReadComponent(sample);
            } else {
                // With no owner to free it, the component made by the reader is held here.
                std::unique_ptr<TComponent> made(stream.ReadComponent(nullptr));
            }
        } catch (const Exception&) {
        } catch (...) {
            std::abort();
        }
    }
    return 0;
}
