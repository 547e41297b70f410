/*
 * Holds look settings in an ordered, named pool and carries them to and from streams. A fixed
 * table pairs each setting kind with one class, and creation, copying and loading all pass through
 * it, so the pool makes objects of those classes alone. Classes are found by name in the class
 * registry, which is why registration has to come before any lookup. The small setting classes
 * call Change only when a value really differs. Entries own their objects, and the index and name
 * lookups are linear scans over the same vector.
 */
#include "controls/base/ZEVCFCSettings.h"

#include <algorithm>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVBevel.h"
#include "controls/base/ZEVEffects.h"
#include "controls/base/ZEVFillObjects.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace {

const TTypeInfo* SettingColorType() { return NamedTypeInfo("TColor", TypeInfoOf<Integer>()); }

}  // namespace

// ---- TZEVColorObject ----

void TZEVColorObject::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TZEVColorObject*>(Source)) {
        // Going through the setter rather than copying the field means Change fires only when the
        // colour differs.
        SetColor(src->FColor);
        return;
    }
    TZEVObject::Assign(Source);
}

String TZEVColorObject::GetSetStr() { return ColorToString(FColor); }

void TZEVColorObject::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Change();
}

const TPropList& TZEVColorObject::PublishedProperties() const {
    // The list is built on the first call and shared by every instance. It starts from the base
    // class's properties, and its default of clBtnFace equals the field's initial value, so change
    // the two together.
    static const TPropList list = TPublisher<TZEVColorObject>(TZEVObject::PublishedProperties())
                                      .Ordinal("Color", SettingColorType(), &TZEVColorObject::Color,
                                               &TZEVColorObject::SetColor, clBtnFace)
                                      .List();
    return list;
}

// ---- TZEVCtlSettings ----

void TZEVCtlSettings::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TZEVCtlSettings*>(Source)) {
        // Each switch goes through SetBool, so copying a source that differs in both calls Change
        // twice, the first time with only Transparent updated.
        SetBool(0, src->FTransparent);
        SetBool(1, src->FCtlXP);
        return;
    }
    TZEVObject::Assign(Source);
}

String TZEVCtlSettings::GetSetStr() {
    auto text = [](bool v) { return String(v ? "True" : "False"); };
    return "Transp.: " + text(FTransparent) + ", CtlXP: " + text(FCtlXP);
}

bool TZEVCtlSettings::GetBool(Integer Index) const {
    switch (Index) {
    case 0: return FTransparent;
    case 1: return FCtlXP;
    default: return false;
    }
}

void TZEVCtlSettings::SetBool(Integer Index, bool Value) {
    // An index other than 0 or 1 leaves the pointer null, and the next line then returns without
    // writing or calling Change.
    bool* field = Index == 0 ? &FTransparent : Index == 1 ? &FCtlXP : nullptr;
    if (field == nullptr || *field == Value) return;
    *field = Value;
    Change();
}

const TPropList& TZEVCtlSettings::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TZEVCtlSettings>(TZEVObject::PublishedProperties())
            .Boolean("Transparent", &TZEVCtlSettings::Transparent, &TZEVCtlSettings::SetTransparent, false)
            .Boolean("CtlXP", &TZEVCtlSettings::CtlXP, &TZEVCtlSettings::SetCtlXP, true)
            .List();
    return list;
}

// ---- kinds and classes ----

TPersistentClass ZEVCFCGetSettingsClass(TZEVCFCSettingObjectKind Kind) {
    switch (Kind) {
    case cfcFont: return ClassOf<TFont>();
    case cfcFont3D: return ClassOf<TZEV3DCaption>();
    case cfcFontFX: return ClassOf<TZEVFxCaption>();
    case cfcFillObject: return ClassOf<TZEVFillObject>();
    case cfcBitmapEffect: return ClassOf<TZEVBitmapEffectObject>();
    case cfcBevel: return ClassOf<TZEVBevel>();
    case cfcColor: return ClassOf<TZEVColorObject>();
    case cfcCtlSettings: return ClassOf<TZEVCtlSettings>();
    default: return nullptr;
    }
}

// Reverses ZEVCFCGetSettingsClass by trying each kind in turn, so a new kind needs a case only
// there. The match is exact: a class derived from a setting class yields cfcUnknown.
TZEVCFCSettingObjectKind ZEVCFCGetSettingsKindClass(TPersistentClass Class) {
    if (Class == nullptr) return cfcUnknown;
    // The loop relies on the kinds being contiguous from cfcFont to cfcCtlSettings; a kind added
    // after cfcCtlSettings would be missed here and in the registration loop.
    for (int k = cfcFont; k <= cfcCtlSettings; ++k) {
        const auto kind = static_cast<TZEVCFCSettingObjectKind>(k);
        if (ZEVCFCGetSettingsClass(kind) == Class) return kind;
    }
    return cfcUnknown;
}

TZEVCFCSettingObjectKind ZEVCFCGetSettingsKindObject(TObject* Object) {
    if (Object == nullptr) return cfcUnknown;
    // GetClass finds only registered names, and this function may be called before any pool has
    // been constructed.
    ZEVCFCRegisterSettingClasses();
    return ZEVCFCGetSettingsKindClass(GetClass(Object->ClassName()));
}

void ZEVCFCRegisterSettingClasses() {
    // The initialiser of a function-local static runs once, so later calls cost only a check and
    // register nothing twice.
    static const bool registered = [] {
        for (int k = cfcFont; k <= cfcCtlSettings; ++k)
            RegisterClass(ZEVCFCGetSettingsClass(static_cast<TZEVCFCSettingObjectKind>(k)));
        RegisterClass(ClassOf<TZEVCFCSettingObjects>());
        return true;
    }();
    (void)registered;
}

// ---- TZEVCFCSettingObjects ----

TZEVCFCSettingObjects::TZEVCFCSettingObjects(TComponent* AOwner) : TComponent(AOwner) {
    // Assign and ReadSettings turn class names into classes with GetClass, so the names must be
    // known before either can run on this pool.
    ZEVCFCRegisterSettingClasses();
}

TZEVCFCSettingObjects::~TZEVCFCSettingObjects() { Clear(); }

Integer TZEVCFCSettingObjects::Add(TPersistent* Object, const String& Name) {
    if (Object == nullptr) return -1;
    // An empty name is replaced by the class name plus a number: in a pool where neither exists
    // yet, two unnamed objects of class TFont become TFont0 and TFont1. A given name is stored
    // without a duplicate check.
    FEntries.push_back({Name.empty() ? UniqueName(Object->ClassName()) : Name, std::unique_ptr<TPersistent>(Object)});
    return GetCount() - 1;
}

Integer TZEVCFCSettingObjects::Add(TZEVCFCSettingObjectKind Kind) {
    // For cfcUnknown the class is null, CreateCFCObject returns null, and the other Add turns that
    // into -1.
    return Add(CreateCFCObject(ZEVCFCGetSettingsClass(Kind)), String());
}

void TZEVCFCSettingObjects::Insert(Integer Index, TPersistent* Object, const String& Name) {
    if (Object == nullptr) return;
    // An index out of range is moved to the nearest end: with three entries, -5 inserts at 0 and
    // 10 appends at 3. Unlike Add, the name is stored exactly as given, even when empty.
    Index = std::clamp(Index, 0, GetCount());
    FEntries.insert(FEntries.begin() + Index, TEntry{Name, std::unique_ptr<TPersistent>(Object)});
}

String TZEVCFCSettingObjects::UniqueName(const String& Base) const {
    // The loop ends because the pool is finite. With Fill0 and Fill2 present, the base Fill gives
    // Fill1, the first gap.
    for (Integer n = 0;; ++n) {
        String name = Base + IntToStr(n);
        if (IndexOf(name) < 0) return name;
    }
}

void TZEVCFCSettingObjects::SetObjName(Integer Index, const String& Name) {
    if (Index < 0 || Index >= GetCount()) return;
    // The entry's own index does not count as taken, so a name can be changed in letter case
    // alone. If another entry holds Hot, renaming to Hot gives Hot0, or the next free number.
    const Integer taken = IndexOf(Name);
    FEntries[static_cast<size_t>(Index)].Name = taken >= 0 && taken != Index ? UniqueName(Name) : Name;
}

String TZEVCFCSettingObjects::GetObjName(Integer Index) const {
    return Index >= 0 && Index < GetCount() ? FEntries[static_cast<size_t>(Index)].Name : String();
}

TPersistent* TZEVCFCSettingObjects::GetItem(Integer Index) const {
    return Index >= 0 && Index < GetCount() ? FEntries[static_cast<size_t>(Index)].Object.get() : nullptr;
}

void TZEVCFCSettingObjects::SetItem(Integer Index, TPersistent* Value) {
    // The entry keeps its own object and only takes over the values, so Value does not pass to the
    // pool and pointers to the item stay valid.
    if (TPersistent* item = GetItem(Index)) item->Assign(Value);
}

Integer TZEVCFCSettingObjects::IndexOf(const String& Name) const {
    // Names are compared without regard to case. Since duplicates can exist, the lowest index
    // wins.
    for (Integer i = 0; i < GetCount(); ++i)
        if (SameText(FEntries[static_cast<size_t>(i)].Name, Name)) return i;
    return -1;
}

Integer TZEVCFCSettingObjects::IndexOfObject(const TObject* Object) const {
    if (Object == nullptr) return -1;
    for (Integer i = 0; i < GetCount(); ++i)
        if (FEntries[static_cast<size_t>(i)].Object.get() == Object) return i;
    return -1;
}

// An object not in the pool gives index -1, which GetObjName answers with an empty string.
String TZEVCFCSettingObjects::NameOfObject(const TObject* Object) const { return GetObjName(IndexOfObject(Object)); }

Integer TZEVCFCSettingObjects::FindInstanceOf(TPersistentClass Class, bool Exact, Integer Start) const {
    // A negative Start is refused, while a Start past the end skips the loop and also gives -1. To
    // visit all matches, call again with the last result plus one.
    if (Class == nullptr || Start < 0) return -1;
    for (Integer i = Start; i < GetCount(); ++i) {
        const TPersistent* o = FEntries[static_cast<size_t>(i)].Object.get();
        if (o == nullptr) continue;
        if (Exact ? o->ClassName() == Class->ClassName() : Class->IsInstance(o)) return i;
    }
    return -1;
}

Integer TZEVCFCSettingObjects::Remove(TPersistent* Object) {
    const Integer i = IndexOfObject(Object);
    // Erasing the entry destroys the object, so the caller's pointer is dangling afterwards, and
    // every later entry moves down by one index.
    if (i >= 0) FEntries.erase(FEntries.begin() + i);
    return i;
}

void TZEVCFCSettingObjects::Clear() {
    while (!FEntries.empty()) FEntries.pop_back();
}

void TZEVCFCSettingObjects::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TZEVCFCSettingObjects*>(Source);
    if (src == nullptr) {
        TComponent::Assign(Source);
        return;
    }
    // Without this check, Clear would destroy the very entries that are about to be copied.
    if (src == this) return;
    Clear();
    for (const TEntry& e : src->FEntries) {
        if (e.Object == nullptr) continue;
        // The copy is made from the class registered under the source object's name. A class
        // outside the setting kinds gives null and is skipped, so later entries can end up at
        // lower indexes than in the source.
        TPersistent* copy = CreateCFCObject(GetClass(e.Object->ClassName()));
        if (copy == nullptr) continue;
        copy->Assign(e.Object.get());
        Add(copy, e.Name);
    }
}

TPersistent* TZEVCFCSettingObjects::CreateCFCObject(TPersistentClass Class) {
    // A null class also maps to cfcUnknown, so this one test covers both an unregistered name and
    // a foreign class before Create is called.
    if (ZEVCFCGetSettingsKindClass(Class) == cfcUnknown) return nullptr;
    return Class->Create(nullptr);
}

void TZEVCFCSettingObjects::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // The last argument says whether there is data to store; for an empty pool it is false.
    Filer->DefineProperty(
        "Settings", [this](TReader* Reader) { ReadSettings(Reader); },
        [this](TWriter* Writer) { WriteSettings(Writer); }, GetCount() > 0);
}

// Writes one outer list in which each entry takes two inner lists: class name and entry name, then
// the published properties. ReadSettings consumes the same order, so the two must change together.
void TZEVCFCSettingObjects::WriteSettings(TWriter* Writer) {
    Writer->WriteListBegin();
    for (const TEntry& e : FEntries) {
        if (e.Object == nullptr) continue;
        Writer->WriteListBegin();
        Writer->WriteString(e.Object->ClassName());
        Writer->WriteString(e.Name);
        Writer->WriteListEnd();
        Writer->WriteListBegin();
        Writer->WriteProperties(e.Object.get());
        Writer->WriteListEnd();
    }
    Writer->WriteListEnd();
}

void TZEVCFCSettingObjects::ReadSettings(TReader* Reader) {
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) {
        Reader->ReadListBegin();
        const String className = Reader->ReadString();
        const String name = Reader->ReadString();
        Reader->ReadListEnd();
        // The smart pointer frees the object if reading a property throws before the pool has
        // taken it over.
        std::unique_ptr<TPersistent> object(CreateCFCObject(GetClass(className)));
        Reader->ReadListBegin();
        // The property list must be read to its end even when no object was made, or the next
        // entry would start at the wrong place in the stream.
        while (!Reader->EndOfList()) {
            if (object != nullptr) {
                Reader->ReadProperty(object.get());
            } else {  // a class this pool does not hold: its values are passed over
                Reader->ReadStr();
                Reader->SkipValue();
            }
        }
        Reader->ReadListEnd();
        // Add takes ownership here, hence the release. Entries are appended in stream order, and a
        // duplicate name is kept as it was stored.
        if (object != nullptr) Add(object.release(), name);
    }
    Reader->ReadListEnd();
}

void TZEVCFCSettingObjects::SaveToStream(TStream* Stream) { Stream->WriteComponent(this); }

void TZEVCFCSettingObjects::LoadFromStream(TStream* Stream) {
    // ReadSettings only appends, so without this the loaded entries would follow the old ones.
    Clear();
    Stream->ReadComponent(this);
}

void TZEVCFCSettingObjects::SaveToFile(const String& FileName) {
    ReplaceFileWith(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

void TZEVCFCSettingObjects::LoadFromFile(const String& FileName) {
    // Other programs may read the file meanwhile but not write to it. The file is opened before
    // LoadFromStream clears the pool, so an exception on opening leaves the entries as they were.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}
