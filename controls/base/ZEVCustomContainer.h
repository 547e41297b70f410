#pragma once
// Resource lists: non-visual components that own an ordered list of items (images,
// bitmaps, string lists, sounds), tell registered change links when they change, and are
// stored in a window description (the items as child components, each with its record
// in the binary property "Internal") or in a container list file of their own:
//
//   0x08 and an 8-letter signature of the list's kind; int32 N, the number of items;
//   N int32 file positions of the item records (only when N > 0); the N records.
//
// A record starts with a flags byte (bit 0 compressed, bit 1 a description follows as a
// length byte and text, bit 2 an int32 ident follows, bit 3 the item's data follows,
// bits 4-7 a pixel format) and goes on with the item kind's own data. All integers are
// little-endian.
#include <functional>
#include <vector>

#include "controls/base/ZEVProcs.h"
#include "controls/base/Zevbase.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"

class TFiler;
class TReader;
class TZEVBaseController;
class TZEVCustomContainer;

enum TZEVContainerSource : Byte { sdComponent, sdFile, sdAppResource, sdLibResource, sdPath };
enum TZEVListItemClassType : Byte { icImageList, icBitmap, icWave, icStringList, icGeneric, icRTF, icInvalid };

// The file signature of a kind ("ZEVIML30"...; empty for icInvalid).
String ZEVICGetSignature(TZEVListItemClassType Kind);
// The file-name suffix of a list of the kind, and of one of its items, with a leading
// "." when WithDot asks for it.
String ZEVICGetSuffix(TZEVListItemClassType Kind, bool WithDot);
String ZEVICGetItemSuffix(TZEVListItemClassType Kind, bool WithDot);

// An observer of a controller: OnChange is called with the controller as Sender.
class TZEVChangeLink : public TObject {
public:
    TZEVChangeLink() = default;
    // A link that goes away leaves its controller.
    ~TZEVChangeLink() override;

    TZEVBaseController* Sender() const { return FSender; }
    void SetSender(TZEVBaseController* Value) { FSender = Value; }
    virtual void Change();

    TNotifyEvent OnChange;

private:
    TZEVBaseController* FSender = nullptr;
};

class TZEVBaseController : public TZEVCustomComponent {
public:
    explicit TZEVBaseController(TComponent* AOwner) : TZEVCustomComponent(AOwner) {}
    // The links are told they have no controller, the last registered first.
    ~TZEVBaseController() override;

    // A missing link is ignored.
    void RegisterChanges(TZEVChangeLink* Link);
    void UnRegisterChanges(TZEVChangeLink* Link);
    // Unless updating or loading: OnChange, then every link in order.
    void Change() override;

private:
    std::vector<TZEVChangeLink*> FLinks;
};

class TZEVListItem : public TZEVCustomComponent {
public:
    explicit TZEVListItem(TComponent* AOwner) : TZEVCustomComponent(AOwner) {}
    // An item freed on its own leaves its container's list.
    ~TZEVListItem() override;

    const String& Description() const { return FDescription; }
    void SetDescription(const String& Value);
    Word Ident() const { return FIdent; }
    void SetIdent(Word Value);
    bool Compressed() const { return FCompressed; }
    void SetCompressed(bool Value) { FCompressed = Value; }

    // Drops the item's data (a source it can be fetched from again stays).
    virtual void FreeData() {}
    virtual bool GetEmpty() { return false; }
    // The item's record: this base reads and writes only its header.
    virtual void ReadData(TStream* Stream) { ReadStd(Stream); }
    virtual void WriteData(TStream* Stream) { WriteStd(Stream); }
    // The record's flags byte.
    virtual Byte WriteFlag();
    // The base's change, then the container's Update.
    void Change() override;

    // The container the item belongs to (its owner), or null.
    TZEVCustomContainer* Container() const;
    // Its position in the container; -1 without one.
    Integer GetIndex() const;
    // Copies Compressed, Description and Ident.
    void AssignStd(TZEVListItem* Source);
    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream) { ReadData(Stream); }
    void SaveToStream(TStream* Stream) { WriteData(Stream); }

    // The record's header: the flags, the description and the ident as they mark them.
    void WriteStd(TStream* Stream);
    // Returns the flags read.
    Byte ReadStd(TStream* Stream);

    // An item read as a child of a container joins it.
    void ReadState(TReader* Reader) override;
    // "Internal": the whole record, always stored.
    void DefineProperties(TFiler* Filer) override;
    const TPropList& PublishedProperties() const override;

private:
    String FDescription;
    Word FIdent = 0;
    bool FCompressed = false;
};

class TZEVCustomContainer : public TZEVBaseController {
public:
    // ItemClass makes the items (with the container as owner); Kind picks the signature.
    TZEVCustomContainer(TComponent* AOwner, TZEVListItemClassType Kind, TPersistentClass ItemClass);
    ~TZEVCustomContainer() override;

    virtual Integer GetCount() const { return static_cast<Integer>(FItems.size()); }
    virtual bool GetEmpty() const { return GetCount() == 0; }
    virtual TZEVListItem* GetItem(Integer Index) const;
    // N and the records; a file also has the records' positions after N.
    virtual void ReadData(TStream* Stream, bool IsFile);
    virtual void WriteData(TStream* Stream, bool IsFile);
    Integer Count() const { return GetCount(); }
    bool Empty() const { return GetEmpty(); }

    // A new item of the item class when Item is null; returns its index.
    Integer Add(TZEVListItem* Item = nullptr);
    void Insert(Integer Index, TZEVListItem* Item = nullptr);
    // A new item for each of Other's, assigned from it; one change at the end.
    void AddList(TZEVCustomContainer* Other);
    void Delete(Integer Index);
    void Clear();
    void Move(Integer CurIndex, Integer NewIndex);
    Integer IndexOf(TZEVListItem* Item) const;
    // The first item with exactly this description, or null.
    TZEVListItem* GetItemByName(const String& Name) const;
    // Called by an item's change: OnChange with the item as Sender.
    void Update(TZEVListItem* Item);

    // A list of the same kind: its items copied.
    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream) { ReadData(Stream, false); }
    void SaveToStream(TStream* Stream) { WriteData(Stream, false); }
    // The container list file. A file of another kind raises an error naming the file and
    // the list's class; so does a damaged one, which leaves the list empty.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    // A container list file already opened; Name is the file's name for the error text.
    void LoadFromListFile(TStream* Stream, const String& Name);

    TZEVListItemClassType Kind() const { return FKind; }
    bool DefaultCompressed() const { return FDefaultCompressed; }
    void SetDefaultCompressed(bool Value) { FDefaultCompressed = Value; }
    TZEVPathPrefix Prefix() const { return FPrefix; }
    void SetPrefix(TZEVPathPrefix Value);
    // Where items get data they do not store (the bitmap list's lazy bitmaps).
    TZEVContainerSource Source() const { return FSource; }
    void SetSource(TZEVContainerSource Value);
    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }

    // The items are streamed as the container's children, owned by it.
    void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
    TComponent* GetChildOwner() override { return this; }

private:
    friend class TZEVListItem;
    void Forget(TZEVListItem* Item);
    TZEVListItem* NewItem();

    TZEVListItemClassType FKind;
    TPersistentClass FItemClass;
    std::vector<TZEVListItem*> FItems;
    bool FDefaultCompressed = false;
    TZEVPathPrefix FPrefix = ppProgram;
    TZEVContainerSource FSource = sdComponent;
    String FFileName;
};

// The kind of a container list file; Count receives the number after the signature
// (also for another file). For a list file and an OffsetList, it receives the records'
// positions. A file that cannot be opened raises the platform's file error.
TZEVListItemClassType ZEVListGetFileType(const String& FileName, Integer& Count, std::vector<Integer>* OffsetList);
// Reads record Index (by the offsets) into Item; false without offsets.
bool ZEVListGetItemFromStream(TStream* Stream, const std::vector<Integer>* OffsetList, Integer Index,
                              TZEVListItem* Item);
// Reads record Index of a list file of the kind into Item; without offsets they are read
// first, and a file of another kind raises an error naming the file.
bool ZEVListGetItemFromFile(const String& FileName, TZEVListItemClassType Kind, std::vector<Integer>* OffsetList,
                            TZEVListItem* Item, Integer Index);
// "Cannot open file <FileName>: <What>".
[[noreturn]] void ZEVRaiseCannotOpen(const String& FileName, const String& What);
