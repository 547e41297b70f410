/*
 * Finds the look a control should have at this moment and keeps the links behind it consistent. A
 * query reads the control's conditions through its interfaces, turns them into a state kind, looks
 * that kind up in the collection and takes the first linked object of the wanted class. Each line
 * of a state holds a pool name and a pointer to the pool object; the controller owns the pool, and
 * the states merely borrow from it. After loading, copying or removing, Synchronize must rebuild
 * the pointers from the names, and after a rename SynchronizeNames must do the reverse.
 */
#include "controls/base/ZEVFaceController.h"

#include <algorithm>

#include "controls/base/ZEV3DCaption.h"
#include "controls/base/ZEVBevel.h"
#include "controls/base/ZEVEffects.h"
#include "controls/base/ZEVFillObjects.h"
#include "controls/base/intfZEVBase.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Controls.h"

// ---- TZEVCFCStateObject ----

TZEVCFCStateObject::TZEVCFCStateObject(TCollection* Collection)
    : TCollectionItem(Collection), FSettings(std::make_unique<TStringList>()) {}

TZEVCFCStateObject::~TZEVCFCStateObject() = default;

// Null when the item is not in a TZEVCFCStateObjects collection. Add then refuses, and both
// synchronizing methods drop all lines.
TZEVCFCSettingObjects* TZEVCFCStateObject::Pool() const {
    auto* states = dynamic_cast<TZEVCFCStateObjects*>(Collection());
    return states != nullptr ? states->Objects() : nullptr;
}

// Copies the lines into the list this state owns; Value stays the caller's, and a pointer obtained
// from Settings remains good.
void TZEVCFCStateObject::SetSettings(TStringList* Value) { FSettings->Assign(Value); }

bool TZEVCFCStateObject::Add(TPersistent* Object, bool Replace) {
    TZEVCFCSettingObjects* pool = Pool();
    if (Object == nullptr || pool == nullptr) return false;
    const Integer at = pool->IndexOfObject(Object);
    if (at < 0) return false;
    try {
        const String name = pool->GetObjName(at);
        for (int i = 0; i < FSettings->Count(); ++i) {
            TObject* linked = FSettings->Objects(i);
            // Class names are compared for equality, so a derived class counts as a different one
            // here, although GetStateObject accepts derived objects when it searches.
            if (linked == nullptr || linked->ClassName() != Object->ClassName()) continue;
            if (!Replace) return false;
            // The line keeps its position, which matters because GetStateObject takes the first
            // match. Name and object change together, as Synchronize later finds the object by
            // this name.
            FSettings->SetStrings(i, name);
            FSettings->SetObjects(i, Object);
            return true;
        }
        FSettings->AddObject(name, Object);
        return true;
    } catch (const Exception&) {
        // An Exception raised while the line was being written is reported as a failed link and
        // not passed on.
        return false;
    }
}

Integer TZEVCFCStateObject::IndexOfSetting(TZEVCFCSettingObjectKind Kind) const {
    TPersistentClass cls = ZEVCFCGetSettingsClass(Kind);
    if (cls == nullptr) return -1;
    for (int i = 0; i < FSettings->Count(); ++i)
        if (cls->IsInstance(FSettings->Objects(i))) return i;
    return -1;
}

// The name is the key and the pointer is overwritten, so this suits pointers that are stale or
// were never set.
void TZEVCFCStateObject::Synchronize() {
    TZEVCFCSettingObjects* pool = Pool();
    for (int i = FSettings->Count() - 1; i >= 0; --i) {
        // A missing pool also gives -1, so pool is not null wherever the else branch uses it.
        const Integer at = pool != nullptr ? pool->IndexOf(FSettings->Strings(i)) : -1;
        if (at < 0)
            FSettings->Delete(i);
        else
            FSettings->SetObjects(i, pool->GetItem(at));
    }
}

// Here the pointer is the key: if "Font1" was renamed to "Title", the old name is not found, the
// object is, and the line becomes "Title". A line whose name the pool still knows is left as it
// is.
void TZEVCFCStateObject::SynchronizeName() {
    TZEVCFCSettingObjects* pool = Pool();
    for (int i = FSettings->Count() - 1; i >= 0; --i) {
        if (pool != nullptr && pool->IndexOf(FSettings->Strings(i)) >= 0) continue;
        const Integer at = pool != nullptr ? pool->IndexOfObject(FSettings->Objects(i)) : -1;
        if (at >= 0)
            FSettings->SetStrings(i, pool->GetObjName(at));
        else
            FSettings->Delete(i);
    }
}

void TZEVCFCStateObject::Assign(TPersistent* Source) {
    if (auto* src = dynamic_cast<TZEVCFCStateObject*>(Source)) {
        FKind = src->FKind;
        // The object pointers come along from the source, so a state copied between controllers
        // needs Synchronize before its objects are used.
        FSettings->Assign(src->FSettings.get());
        FLinkIndex = src->FLinkIndex;
        return;
    }
    TCollectionItem::Assign(Source);
}

// The kind is a byte list and not a plain property, so it is missing here and goes through
// DefineProperties.
const TPropList& TZEVCFCStateObject::PublishedProperties() const {
    static const TPropList list =
        TPublisher<TZEVCFCStateObject>(TCollectionItem::PublishedProperties())
            .Object("Settings", &TZEVCFCStateObject::Settings, &TZEVCFCStateObject::SetSettings)
            .List();
    return list;
}

void TZEVCFCStateObject::DefineProperties(TFiler* Filer) {
    TCollectionItem::DefineProperties(Filer);
    Filer->DefineProperty(
        "Kind", [this](TReader* Reader) { ReadKind(Reader); }, [this](TWriter* Writer) { WriteKind(Writer); },
        true);
}

// Reads up to the end of the list whatever its length, so the reader stands at the right place for
// the next property. The integers 1, 0, 2 give those three bytes followed by zeros; of nine
// integers the last two are read and ignored.
void TZEVCFCStateObject::ReadKind(TReader* Reader) {
    TZEVStateList list{};  // missing bytes count as "any"
    size_t n = 0;
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) {
        const int v = Reader->ReadInteger();
        if (n < list.size()) list[n] = static_cast<Byte>(v);
        ++n;
    }
    Reader->ReadListEnd();
    // The kind is taken from the entry ZEVCFCStateOfList answers, not from the raw bytes.
    FKind = ZEVCFCStateOfList(list)->List;
}

void TZEVCFCStateObject::WriteKind(TWriter* Writer) {
    Writer->WriteListBegin();
    for (Byte b : FKind) Writer->WriteInteger(b);
    Writer->WriteListEnd();
}

// ---- TZEVCFCStateObjects ----

TZEVCFCStateObjects::TZEVCFCStateObjects(TPersistent* AOwner, TZEVCFCSettingObjects* Objects)
    : TZEVCollection(AOwner, TCollection::ItemClassOf<TZEVCFCStateObject>()), FObjects(Objects) {}

TZEVCFCStateObject* TZEVCFCStateObjects::ItemByKind(const TZEVStateList& Kind) const {
    for (int i = 0; i < Count(); ++i)
        if (ZEVCFCCompareStates(GetItem(i)->getKind(), Kind)) return GetItem(i);
    return nullptr;
}

void TZEVCFCStateObjects::Synchronize() {
    for (int i = 0; i < Count(); ++i) GetItem(i)->Synchronize();
}

// Call this after renaming pool objects and before any Synchronize, which would find the old names
// missing and delete their lines.
void TZEVCFCStateObjects::SynchronizeNames() {
    for (int i = 0; i < Count(); ++i) GetItem(i)->SynchronizeName();
}

// ---- TZEVFaceController ----

TZEVFaceController::TZEVFaceController(TComponent* AOwner)
    : TZEVCustomComponent(AOwner), FSettingObjects(std::make_unique<TZEVCFCSettingObjects>(nullptr)) {
    // Needs the finished pool, whose address the collection keeps without owning it.
    FStates = std::make_unique<TZEVCFCStateObjects>(this, FSettingObjects.get());
}

TZEVFaceController::~TZEVFaceController() {
    FControls.clear();
    // The states go before the pool, since their lines point at objects the pool holds.
    FStates.reset();
    FSettingObjects.reset();
}

// T serves as both the class searched for and the type of the cast. A null from the search passes
// straight through, so the typed getters answer null when the state links nothing suitable.
template <class T>
T* TZEVFaceController::StateObject(TControl* Control) {
    return dynamic_cast<T*>(GetStateObject(Control, ClassOf<T>()));
}

TFont* TZEVFaceController::GetFont(TControl* Control) { return StateObject<TFont>(Control); }
TZEV3DCaption* TZEVFaceController::GetFont3D(TControl* Control) { return StateObject<TZEV3DCaption>(Control); }
TZEVFillObject* TZEVFaceController::GetFillObject(TControl* Control) { return StateObject<TZEVFillObject>(Control); }
TZEVBitmapEffectObject* TZEVFaceController::GetBackFX(TControl* Control) {
    return StateObject<TZEVBitmapEffectObject>(Control);
}
TZEVBevel* TZEVFaceController::GetBevel(TControl* Control) { return StateObject<TZEVBevel>(Control); }

// A linked settings object decides even when its answer is false. As GetBorderCtlXP asks the same
// object, linking one for the sake of a single switch overrides the control's own value for both.
bool TZEVFaceController::GetTransparent(TControl* Control) {
    auto* s = StateObject<TZEVCtlSettings>(Control);
    return s != nullptr ? s->Transparent() : controlTransparent(Control);
}

bool TZEVFaceController::GetBorderCtlXP(TControl* Control) {
    auto* s = StateObject<TZEVCtlSettings>(Control);
    return s != nullptr ? s->CtlXP() : controlBorderCtlXP(Control);
}

TColor TZEVFaceController::GetBackColor(TControl* Control) {
    auto* c = StateObject<TZEVColorObject>(Control);
    return c != nullptr ? c->Color() : controlBackColor(Control);
}

// Nothing is cached: the conditions are asked anew on each call, so the answer follows the control
// as it is now. The seven flags are passed by position and their order must match ZEVCFCFindState.
// A kind the collection lacks gives null, and the callers then fall back.
TZEVCFCStateObject* TZEVFaceController::findState(TControl* Control) {
    const TZEVStateEntry* entry =
        ZEVCFCFindState(controlFocused(Control), controlMouseAbove(Control), controlPressed(Control),
                        controlModified(Control), controlReadOnly(Control), controlWrongData(Control),
                        controlDisabled(Control));
    return FStates->ItemByKind(entry->List);
}

TPersistent* TZEVFaceController::GetStateObject(TControl* Control, TPersistentClass Class) {
    TZEVCFCStateObject* state = findState(Control);
    if (state == nullptr || Class == nullptr) return nullptr;
    TStringList* lines = state->Settings();
    for (int i = 0; i < lines->Count(); ++i)
        if (Class->IsInstance(lines->Objects(i))) return dynamic_cast<TPersistent*>(lines->Objects(i));
    return nullptr;
}

bool TZEVFaceController::Paint(TControl* Control) {
    TZEVCFCStateObject* state = findState(Control);
    return state != nullptr && state->Paint();
}

void TZEVFaceController::RegisterControl(TControl* Control) {
    // Duplicates are turned away so that UpdateControls invalidates each control once. The list
    // holds bare pointers, so a control has to unregister before it is destroyed.
    if (Control == nullptr || std::find(FControls.begin(), FControls.end(), Control) != FControls.end()) return;
    FControls.push_back(Control);
}

void TZEVFaceController::UnregisterControl(TControl* Control) {
    // During the controller's own destruction the list is left alone; the destructor empties it.
    if (ComponentState().contains(csDestroying)) return;
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
}

void TZEVFaceController::UpdateControls() {
    // Invalidate must not lead to registering or unregistering a control, as that would change the
    // vector under this loop.
    for (TControl* c : FControls) c->Invalidate();
}

void TZEVFaceController::RemoveSettingObject(TPersistent* Object) {
    // The pool lets go first, so that Synchronize no longer finds the name and deletes the lines.
    // In the other order the name would still be found and the lines would keep pointing at a
    // removed object.
    FSettingObjects->Remove(Object);
    FStates->Synchronize();
}

// The pool is written first and the states second, the order in which LoadFromFile reads them. The
// writer lives inside the callback and is gone before ReplaceFileWith carries on.
void TZEVFaceController::SaveToFile(const String& FileName) {
    ReplaceFileWith(FileName, [this](TStream* Stream) {
        FSettingObjects->SaveToStream(Stream);
        TWriter writer(Stream);
        writer.WriteCollection(FStates.get());
    });
}

void TZEVFaceController::LoadFromFile(const String& FileName) {
    // Other programs may read the file meanwhile, but not write to it.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    FSettingObjects->LoadFromStream(&file);
    TReader reader(&file);
    // Anything but a collection after the pool raises the error before the states are touched.
    if (reader.NextValue() != vaCollection) throw EReadError("Invalid stream format");
    reader.ReadCollection(FStates.get());
    FStates->Synchronize();
}

void TZEVFaceController::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TZEVFaceController*>(Source);
    if (src == nullptr) {
        TZEVCustomComponent::Assign(Source);
        return;
    }
    // Without this return the pool and the states would be rebuilt from themselves.
    if (src == this) return;
    // The pool is filled before the states so that Synchronize finds the copied names in it. The
    // registered controls are not copied; they stay with the controller they registered with.
    FSettingObjects->Assign(src->FSettingObjects.get());
    FStates->SetObjects(FSettingObjects.get());
    FStates->Assign(src->FStates.get());
    // The copied lines still point at the source's objects: they take this pool's.
    FStates->Synchronize();
}

void TZEVFaceController::Loaded() {
    TZEVCustomComponent::Loaded();
    // The states arrive as a published property and the pool through the binary "Settings"
    // property. Only now are both certain to be in place, so the names are bound here and not
    // while reading.
    FStates->Synchronize();
}

const TPropList& TZEVFaceController::PublishedProperties() const {
    static const TPropList list = TPublisher<TZEVFaceController>(TZEVCustomComponent::PublishedProperties())
                                      .Object("States", &TZEVFaceController::States, &TZEVFaceController::SetStates)
                                      .List();
    return list;
}

void TZEVFaceController::DefineProperties(TFiler* Filer) {
    TZEVCustomComponent::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Settings", [this](TStream* Stream) { FSettingObjects->LoadFromStream(Stream); },
        [this](TStream* Stream) { FSettingObjects->SaveToStream(Stream); }, FSettingObjects->GetCount() > 0);
}

// ---- the control's conditions ----

namespace {

// Turns a failed interface query into null, so that each condition below needs a single test to
// answer for controls that do not offer the interface.
IZEVFaceController* FaceOf(TControl* Control) {
    IZEVFaceController* i = nullptr;
    return ZEVSupports(Control, i) ? i : nullptr;
}

IZEVFaceControllerEditable* EditableOf(TControl* Control) {
    IZEVFaceControllerEditable* i = nullptr;
    return ZEVSupports(Control, i) ? i : nullptr;
}

}  // namespace

bool TZEVFaceController::controlFocused(TControl* Control) {
    auto* i = FaceOf(Control);
    return i != nullptr && i->fcGetFocused();
}
bool TZEVFaceController::controlMouseAbove(TControl* Control) {
    auto* i = FaceOf(Control);
    return i != nullptr && i->fcGetMouseAbove();
}
bool TZEVFaceController::controlTransparent(TControl* Control) {
    auto* i = FaceOf(Control);
    return i != nullptr && i->fcGetTransparent();
}
// GetBackCtlXP returns this directly, with no say for the state; the same holds for
// controlBorderCtl3D and GetBorderCtl3D.
bool TZEVFaceController::controlBackCtlXP(TControl* Control) {
    auto* i = FaceOf(Control);
    return i != nullptr && i->fcGetBackCtlXP();
}
TColor TZEVFaceController::controlBackColor(TControl* Control) {
    auto* i = FaceOf(Control);
    return i != nullptr ? i->fcGetBackColor() : clBackground;
}
bool TZEVFaceController::controlBorderCtlXP(TControl* Control) {
    auto* i = FaceOf(Control);
    return i != nullptr && i->fcGetBorderCtlXP();
}
bool TZEVFaceController::controlBorderCtl3D(TControl* Control) {
    auto* i = FaceOf(Control);
    return i != nullptr && i->fcGetBorderCtl3D();
}
// Pressing has an interface of its own, so a control can take part without it and then counts as
// not pressed.
bool TZEVFaceController::controlPressed(TControl* Control) {
    IZEVFaceControllerPressable* i = nullptr;
    return ZEVSupports(Control, i) && i->fcGetPressed();
}
bool TZEVFaceController::controlModified(TControl* Control) {
    auto* i = EditableOf(Control);
    return i != nullptr && i->fcGetModified();
}
bool TZEVFaceController::controlReadOnly(TControl* Control) {
    auto* i = EditableOf(Control);
    return i != nullptr && i->fcGetReadOnly();
}
bool TZEVFaceController::controlWrongData(TControl* Control) {
    auto* i = EditableOf(Control);
    return i != nullptr && i->fcGetInvalidData();
}
bool TZEVFaceController::controlDisabled(TControl* Control) {
    auto* i = FaceOf(Control);
    // The null test stays outside the negation: a control without the interface counts as enabled,
    // whereas negating the whole expression would make it disabled.
    return i != nullptr && !i->fcGetEnabled();
}
