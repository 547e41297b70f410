/*
 * Keeps ordered lists of items owned by a container, tells observers of changes, and stores the
 * items as counted records in a stream or in a list file with a signature and a position table.
 * List changes run through Change, which is dropped while an update is open or the container is
 * loading. An item finds its container through its owner, reports its changes there and leaves the
 * list when freed. Loading clears the list, makes new items and lets them read their records in
 * turn. The functions at the end fetch one record by its position, without building a list.
 */
#include "controls/base/ZEVCustomContainer.h"

#include <algorithm>
#include <memory>

#include "controls/base/ZEVStreams.h"
#include "platform/rtl/DecodeBudget.h"
#include "platform/rtl/FileReplacement.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/TypInfo.h"

namespace {

struct TKindNames {
    const char* Signature;
    const char* Suffix;
    const char* ItemSuffix;
};
// Indexed by TZEVListItemClassType, so the rows must stay in the order of the enum. icInvalid
// equals the number of rows, which is why a test against it is enough as a bounds check.
constexpr TKindNames KindNames[] = {
    {"ZEVIML30", "iml", "iml"}, {"ZEVBML30", "bml", "bmp"}, {"ZEVWVL30", "wvl", "wav"},
    {"ZEVSLL30", "sll", "txt"}, {"ZEVGLL50", "gll", "*"},   {"ZEVRTL50", "rtl", "rtf"},
};
constexpr int SignatureLength = 9;  // a length byte of 8 and the letters

// An empty suffix stays empty even when a dot is asked for; "iml" becomes ".iml".
String WithDot(const char* Suffix, bool Dot) {
    const String s = Suffix;
    return Dot && !s.empty() ? "." + s : s;
}

// The 9 leading bytes of a file of the kind.
String SignatureBytes(TZEVListItemClassType Kind) { return String(1, '\x08') + ZEVICGetSignature(Kind); }

// LoadFromListFile catches this error as an EStreamError and turns it into the message that names
// the file.
[[noreturn]] void DamagedList() { throw EReadError("Stream read error"); }

// A count the stream gives for records or offsets that follow: never negative, never
// more than Size bytes each of what it still holds.
Integer ReadCount(TStream* Stream, Integer Size) {
    const Integer n = stReadInteger(Stream);
    // The product is taken in 64 bits so that a huge count cannot wrap round and pass. With Size 1
    // and 10 bytes left, a count of 11 is refused before an item is made for it.
    if (n < 0 || static_cast<Int64>(n) * Size > Stream->Size() - Stream->Position()) DamagedList();
    return n;
}

} // namespace

String ZEVICGetSignature(TZEVListItemClassType Kind) {
    return Kind < icInvalid ? String(KindNames[Kind].Signature) : String();
}

String ZEVICGetSuffix(TZEVListItemClassType Kind, bool Dot) {
    return Kind < icInvalid ? WithDot(KindNames[Kind].Suffix, Dot) : String();
}

String ZEVICGetItemSuffix(TZEVListItemClassType Kind, bool Dot) {
    return Kind < icInvalid ? WithDot(KindNames[Kind].ItemSuffix, Dot) : String();
}

void ZEVRaiseCannotOpen(const String& FileName, const String& What) {
    throw Exception("Cannot open file " + FileName + ": " + What);
}

// ---- TZEVChangeLink ----

TZEVChangeLink::~TZEVChangeLink() {
    if (FSender != nullptr) FSender->UnRegisterChanges(this);
}

void TZEVChangeLink::Change() {
    if (OnChange) OnChange(FSender);
}

// ---- TZEVBaseController ----

TZEVBaseController::~TZEVBaseController() {
    // Clearing the sender keeps a link that outlives the controller from calling UnRegisterChanges
    // on it in its own destructor.
    while (!FLinks.empty()) {
        FLinks.back()->SetSender(nullptr);
        FLinks.pop_back();
    }
}

void TZEVBaseController::RegisterChanges(TZEVChangeLink* Link) {
    if (Link == nullptr) return;
    Link->SetSender(this);
    FLinks.push_back(Link);
}

void TZEVBaseController::UnRegisterChanges(TZEVChangeLink* Link) {
    const auto at = std::find(FLinks.begin(), FLinks.end(), Link);
    // A link that is not on this list keeps its sender, which may be another controller.
    if (at == FLinks.end()) return;
    Link->SetSender(nullptr);
    FLinks.erase(at);
}

void TZEVBaseController::Change() {
    if (Updating() || ComponentState().contains(csLoading)) return;
    TZEVCustomComponent::Change();
    // A link may leave while it is told: the ones still registered hear of it.
    const std::vector<TZEVChangeLink*> links = FLinks;
    // The copy keeps the loop valid when a handler changes FLinks, and the lookup by address comes
    // before the call, so a link freed meanwhile is not touched. A link registered during the loop
    // does not hear of this change.
    for (TZEVChangeLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end()) link->Change();
}

// ---- TZEVListItem ----

TZEVListItem::~TZEVListItem() {
    if (TZEVCustomContainer* c = Container()) c->Forget(this);
}

void TZEVListItem::SetDescription(const String& Value) {
    if (Value == FDescription) return;
    FDescription = Value;
    Change();
}

void TZEVListItem::SetIdent(Word Value) {
    if (Value == FIdent) return;
    FIdent = Value;
    Change();
}

// A compressed item with a description and no ident gives 0x01 + 0x02 = 0x03. An ident of 0 counts
// as none, and ReadStd gives 0 back for it.
Byte TZEVListItem::WriteFlag() {
    Byte flags = 0;
    if (FCompressed) flags |= 0x01;
    if (!FDescription.empty()) flags |= 0x02;
    if (FIdent != 0) flags |= 0x04;
    return flags;
}

void TZEVListItem::Change() {
    TZEVCustomComponent::Change();
    // Update calls the container's OnChange directly, so the item's change is reported even inside
    // an open update, and the registered links are not told by it.
    if (TZEVCustomContainer* c = Container()) c->Update(this);
}

TZEVCustomContainer* TZEVListItem::Container() const { return dynamic_cast<TZEVCustomContainer*>(Owner()); }

Integer TZEVListItem::GetIndex() const {
    TZEVCustomContainer* c = Container();
    // The cast only fits the parameter type: IndexOf compares addresses and does not change the
    // item.
    return c != nullptr ? c->IndexOf(const_cast<TZEVListItem*>(this)) : -1;
}

// Sets the fields without calling Change, so a caller copying many items can announce them once,
// as AddList does.
void TZEVListItem::AssignStd(TZEVListItem* Source) {
    FCompressed = Source->FCompressed;
    FDescription = Source->FDescription;
    FIdent = Source->FIdent;
}

void TZEVListItem::Assign(TPersistent* Source) {
    if (auto* item = dynamic_cast<TZEVListItem*>(Source)) {
        AssignStd(item);
        return;
    }
    TZEVCustomComponent::Assign(Source);
}

// The order is fixed, because ReadStd takes the fields back in the same one. An uncompressed item
// with the description "OK" and no ident writes 02 for the flags, then the length 02 and the two
// letters.
void TZEVListItem::WriteStd(TStream* Stream) {
    const Byte flags = WriteFlag();
    stWriteByte(Stream, flags);
    if (flags & 0x02) stWriteString(Stream, FDescription);
    if (flags & 0x04) stWriteInteger(Stream, FIdent);
}

// Fields the flags do not mark are reset, so an item that is read again keeps nothing of its
// former header. The ident takes four bytes in the stream but only the low 16 bits are kept: 65537
// becomes 1.
Byte TZEVListItem::ReadStd(TStream* Stream) {
    const Byte flags = stReadByte(Stream);
    FCompressed = (flags & 0x01) != 0;
    FDescription = (flags & 0x02) ? stReadString(Stream) : String();
    FIdent = (flags & 0x04) ? static_cast<Word>(stReadInteger(Stream)) : Word(0);
    return flags;
}

void TZEVListItem::ReadState(TReader* Reader) {
    TZEVCustomComponent::ReadState(Reader);
    auto* container = dynamic_cast<TZEVCustomContainer*>(Reader->Parent());
    // The reader may have put the item on the list already; the IndexOf test keeps it from being
    // listed twice.
    if (container != nullptr && container->IndexOf(this) < 0) container->Add(this);
}

void TZEVListItem::DefineProperties(TFiler* Filer) {
    TZEVCustomComponent::DefineProperties(Filer);
    // The lambdas call the virtual ReadData and WriteData, so a descendant's whole record goes
    // through this property, not just the header.
    Filer->DefineBinaryProperty(
        "Internal", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
        true);
}

const TPropList& TZEVListItem::PublishedProperties() const {
    // The record in "Internal" carries both, so neither is stored on its own.
    static const TPropList list =
        TPublisher<TZEVListItem>(TZEVCustomComponent::PublishedProperties())
            .Str("Description", &TZEVListItem::Description, &TZEVListItem::SetDescription)
            .Stored(false)
            .Integer("Ident", &TZEVListItem::Ident, &TZEVListItem::SetIdent)
            .Stored(false)
            .List();
    return list;
}

// ---- TZEVCustomContainer ----

TZEVCustomContainer::TZEVCustomContainer(TComponent* AOwner, TZEVListItemClassType Kind, TPersistentClass ItemClass)
    : TZEVBaseController(AOwner), FKind(Kind), FItemClass(ItemClass) {}

TZEVCustomContainer::~TZEVCustomContainer() {
    // The items go while the container is whole: each one leaves the list as it goes.
    BeginUpdate();
    // Walks a copy, because each item's destructor calls Forget, which erases from FItems. The
    // update opened above is not closed, so no change is announced from a container on its way
    // out.
    for (TZEVListItem* item : std::vector<TZEVListItem*>(FItems)) delete item;
}

TZEVListItem* TZEVCustomContainer::GetItem(Integer Index) const {
    if (Index < 0 || Index >= GetCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<std::size_t>(Index)];
}

// The new item is owned by the container but not yet on the list; Insert puts it there. An object
// of an unsuitable class is freed before the error is raised.
TZEVListItem* TZEVCustomContainer::NewItem() {
    TPersistent* object = FItemClass->Create(this);
    auto* item = dynamic_cast<TZEVListItem*>(object);
    if (item == nullptr) {
        delete object;
        throw EInvalidOperation("Invalid list item class");
    }
    return item;
}

void TZEVCustomContainer::Forget(TZEVListItem* Item) {
    const auto at = std::find(FItems.begin(), FItems.end(), Item);
    // Delete and Clear take items off the list before freeing them, so finding nothing here is
    // normal.
    if (at != FItems.end()) FItems.erase(at);
}

Integer TZEVCustomContainer::Add(TZEVListItem* Item) {
    Insert(GetCount(), Item);
    return GetCount() - 1;
}

void TZEVCustomContainer::Insert(Integer Index, TZEVListItem* Item) {
    // An Index equal to the count is allowed and appends; Add relies on it.
    if (Index < 0 || Index > GetCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (Item == nullptr) {
        Item = NewItem();
    } else if (Item->Owner() != this) {
        // The container owns its items: freeing it frees them.
        if (Item->Owner() != nullptr) Item->Owner()->RemoveComponent(Item);
        // The former owner has let go by now, so the item has one owner that frees it.
        InsertComponent(Item);
    }
    FItems.insert(FItems.begin() + Index, Item);
    Change();
}

void TZEVCustomContainer::AddList(TZEVCustomContainer* Other) {
    if (Other == nullptr) return;
    const bool outer = Updating();
    BeginUpdate();
    // Add makes an item of this container's own item class, and Assign then fills it from the
    // other list's item.
    for (Integer i = 0; i < Other->GetCount(); ++i) GetItem(Add())->Assign(Other->GetItem(i));
    if (!outer) EndUpdate(true);
}

void TZEVCustomContainer::Delete(Integer Index) {
    // GetItem checks the range, so a bad index raises its error before the list is touched.
    TZEVListItem* item = GetItem(Index);
    FItems.erase(FItems.begin() + Index);
    delete item;
    Change();
}

void TZEVCustomContainer::Clear() {
    // With the list moved away, the Forget calls from the destructors find nothing to erase. A
    // moved-from vector has no promised content, hence the clear that follows.
    const std::vector<TZEVListItem*> items = std::move(FItems);
    FItems.clear();
    for (TZEVListItem* item : items) delete item;
    Change();
}

// NewIndex is the item's final position, counted after its removal. Moving 0 to 2 in A B C D
// leaves B C D, then gives B C A D.
void TZEVCustomContainer::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    TZEVListItem* item = GetItem(CurIndex);
    GetItem(NewIndex);  // both in range
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
    Change();
}

Integer TZEVCustomContainer::IndexOf(TZEVListItem* Item) const {
    const auto at = std::find(FItems.begin(), FItems.end(), Item);
    return at == FItems.end() ? -1 : static_cast<Integer>(at - FItems.begin());
}

TZEVListItem* TZEVCustomContainer::GetItemByName(const String& Name) const {
    for (TZEVListItem* item : FItems)
        if (item->Description() == Name) return item;
    return nullptr;
}

void TZEVCustomContainer::Update(TZEVListItem* Item) {
    if (OnChange) OnChange(Item);
}

void TZEVCustomContainer::SetSource(TZEVContainerSource Value) {
    if (Value == FSource) return;
    // Data got under the old source is dropped before the new one is set. While loading it is
    // kept.
    if (!ComponentState().contains(csLoading))
        for (TZEVListItem* item : FItems) item->FreeData();
    FSource = Value;
    Change();
}

void TZEVCustomContainer::SetPrefix(TZEVPathPrefix Value) {
    if (Value == FPrefix) return;
    FPrefix = Value;
    Change();
}

void TZEVCustomContainer::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TZEVCustomContainer*>(Source);
    // A null source, another class or a list of another kind is left to the base. Otherwise only
    // the compression default and the items are copied; prefix, source and file name stay as they
    // are.
    if (other == nullptr || other->FKind != FKind) {
        TZEVBaseController::Assign(Source);
        return;
    }
    BeginUpdate();
    Clear();
    FDefaultCompressed = other->FDefaultCompressed;
    AddList(other);
    EndUpdate(true);
}

void TZEVCustomContainer::WriteData(TStream* Stream, bool IsFile) {
    const Integer n = GetCount();
    stWriteInteger(Stream, n);
    if (!IsFile || n == 0) {
        for (TZEVListItem* item : FItems) item->WriteData(Stream);
        return;
    }
    const Int64 offsetsAt = Stream->Position();
    // Record sizes are unknown until the records are written, so zeros hold the place of the
    // positions and are overwritten below. With two items after a 9-byte signature, the count is
    // at 9, the table at 13 and the first record at 21.
    for (Integer i = 0; i < n; ++i) stWriteInteger(Stream, 0);
    std::vector<Integer> offsets;
    for (TZEVListItem* item : FItems) {
        offsets.push_back(static_cast<Integer>(Stream->Position()));
        item->WriteData(Stream);
    }
    const Int64 end = Stream->Position();
    Stream->SetPosition(offsetsAt);
    for (Integer offset : offsets) stWriteInteger(Stream, offset);
    // Back to the end, so that whatever is written next follows the last record.
    Stream->SetPosition(end);
}

void TZEVCustomContainer::ReadData(TStream* Stream, bool IsFile) {
    // The pictures of every item together are paid for by the bytes that hold them.
    TDecodeBudget budget(Stream->Size() - Stream->Position());
    const bool outer = Updating();
    BeginUpdate();
    try {
        Clear();
        const Integer n = ReadCount(Stream, 1);  // every record has at least its flags
        if (IsFile && n > 0) {
            if (static_cast<Int64>(n) * 4 > Stream->Size() - Stream->Position()) DamagedList();
            // The records are read one after another, so the table is skipped; it serves reading a
            // single record.
            Stream->Seek(static_cast<Int64>(n) * 4, soCurrent);
        }
        for (Integer i = 0; i < n; ++i) GetItem(Add())->ReadData(Stream);
    } catch (...) {
        Clear();  // no half-read list
        if (!outer) EndUpdate(true);
        // The original error goes on, since LoadFromListFile tells stream errors from others by
        // type.
        throw;
    }
    if (!outer) EndUpdate(true);
}

void TZEVCustomContainer::LoadFromFile(const String& FileName) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromListFile(&stream, FileName);
}

void TZEVCustomContainer::LoadFromListFile(TStream* Stream, const String& Name) {
    String head(SignatureLength, '\0');
    // A file shorter than the signature counts as one of another kind. The list still has its old
    // items at this point, as ReadData has not run.
    if (Stream->Read(head.data(), SignatureLength) != SignatureLength || head != SignatureBytes(FKind))
        ZEVRaiseCannotOpen(Name, ClassName());
    try {
        ReadData(Stream, true);
    } catch (const EStreamError&) {
        ZEVRaiseCannotOpen(Name, ClassName());
    }
}

void TZEVCustomContainer::SaveToFile(const String& FileName) {
    ReplaceFileWith(FileName, [this](TStream* Stream) {
        const String head = SignatureBytes(FKind);
        // Written first, because the positions WriteData stores are those of the stream and so
        // count these bytes in.
        Stream->WriteBuffer(head.data(), SignatureLength);
        WriteData(Stream, true);
    });
}

void TZEVCustomContainer::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent*) {
    for (TZEVListItem* item : FItems) Proc(item);
}

// ---- file functions ----

TZEVListItemClassType ZEVListGetFileType(const String& FileName, Integer& Count, std::vector<Integer>* OffsetList) {
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    String head(SignatureLength, '\0');
    const bool whole = stream.Read(head.data(), SignatureLength) == SignatureLength;
    TZEVListItemClassType kind = icInvalid;
    for (int k = icImageList; whole && k < icInvalid; ++k)
        if (head == SignatureBytes(static_cast<TZEVListItemClassType>(k))) {
            kind = static_cast<TZEVListItemClassType>(k);
            break;
        }
    // Starts as zeros, so a file that ends early gives zeros for the bytes it lacks.
    Byte count[4] = {};
    stream.Read(count, 4);
    // Lowest byte first: 02 01 00 00 gives 2 + 256 = 258. The top byte is shifted as unsigned, to
    // stay clear of the sign bit of an int.
    Count = static_cast<Integer>(count[0] | count[1] << 8 | count[2] << 16 | static_cast<std::uint32_t>(count[3]) << 24);
    if (kind != icInvalid && OffsetList != nullptr) {
        OffsetList->clear();
        // The count is checked only when positions are wanted, before memory is reserved for them.
        // Otherwise the caller gets the number just as it stands in the file.
        if (Count < 0 || static_cast<Int64>(Count) * 4 > stream.Size() - stream.Position()) DamagedList();
        OffsetList->reserve(static_cast<std::size_t>(Count));
        for (Integer i = 0; i < Count; ++i) OffsetList->push_back(stReadInteger(&stream));
    }
    return kind;
}

bool ZEVListGetItemFromStream(TStream* Stream, const std::vector<Integer>* OffsetList, Integer Index,
                              TZEVListItem* Item) {
    if (OffsetList == nullptr) return false;
    if (Index < 0 || Index >= static_cast<Integer>(OffsetList->size()))
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    const Integer offset = (*OffsetList)[static_cast<std::size_t>(Index)];
    // The positions come from file content, so one outside the stream is refused before the seek.
    if (offset < 0 || offset > Stream->Size()) DamagedList();
    Stream->SetPosition(offset);
    Item->LoadFromStream(Stream);
    return true;
}

bool ZEVListGetItemFromFile(const String& FileName, TZEVListItemClassType Kind, std::vector<Integer>* OffsetList,
                            TZEVListItem* Item, Integer Index) {
    std::vector<Integer> own;
    // The kind is checked only on this path. Offsets passed in must therefore come from this same
    // file, read earlier with ZEVListGetFileType.
    if (OffsetList == nullptr) {
        Integer count = 0;
        if (ZEVListGetFileType(FileName, count, &own) != Kind) ZEVRaiseCannotOpen(FileName, Item->ClassName());
        OffsetList = &own;
    }
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    return ZEVListGetItemFromStream(&stream, OffsetList, Index, Item);
}
