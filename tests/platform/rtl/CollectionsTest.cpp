/*
 * Exercises collections and their items, reference-counted objects and the class registry. The
 * helper classes log updates and notifications or count live objects, so the tests can check both
 * the result and who was told or freed. The counter and the freed flag are globals, reset by the
 * tests that read them. Registered classes outlive the call that registers them, so the registry
 * test also shows how one is removed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/Classes.h"

namespace {
int gItemsAlive = 0;

class TColumn : public TCollectionItem {
public:
    // Passing the collection to the base constructor is what ties the item to it; the counter
    // pairs with the destructor to reveal leaks and early frees.
    explicit TColumn(TCollection* Collection) : TCollectionItem(Collection) { ++gItemsAlive; }
    ~TColumn() override { --gItemsAlive; }
    int Width = 64;
    void SetWidth(int Value) {
        Width = Value;
        // False means only this item changed, so Update receives the item; adding an item reports
        // null instead.
        Changed(false);
    }
    void Assign(TPersistent* Source) override {
        if (auto* c = dynamic_cast<TColumn*>(Source)) {
            // Writes the field directly, so copying a width sends no update of its own, unlike
            // SetWidth.
            Width = c->Width;
            return;
        }
        TCollectionItem::Assign(Source);
    }
};

// Records every update: the item, or null for the whole collection.
class TColumns : public TOwnedCollection {
public:
    explicit TColumns(TPersistent* AOwner) : TOwnedCollection(AOwner, ItemClassOf<TColumn>()) {}
    TColumn* Column(int i) const { return static_cast<TColumn*>(Items(i)); }
    std::vector<TCollectionItem*> Updates;
    std::vector<TCollectionNotification> Notes;

protected:
    void Update(TCollectionItem* Item) override { Updates.push_back(Item); }
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        // The base class is called first so that its own handling still takes place; the log is
        // only an addition.
        TOwnedCollection::Notify(Item, Action);
        Notes.push_back(Action);
    }
};
}  // namespace

TEST(Collection, ItemsReportChangesAndUpdatesBatch) {
    TComponent owner(nullptr);
    TColumns cols(&owner);
    EXPECT_EQ(cols.GetOwner(), &owner);
    auto* a = static_cast<TColumn*>(cols.Add());
    EXPECT_EQ(cols.Updates, (std::vector<TCollectionItem*>{nullptr}));
    cols.Updates.clear();

    a->SetWidth(80);
    EXPECT_EQ(cols.Updates, (std::vector<TCollectionItem*>{a}));
    cols.Updates.clear();

    // Between BeginUpdate and EndUpdate nothing is reported. Two additions and one width change
    // then collapse into one null update, as no single item describes them all.
    cols.BeginUpdate();
    cols.Add();
    cols.Add();
    a->SetWidth(90);
    EXPECT_TRUE(cols.Updates.empty());
    cols.EndUpdate();
    EXPECT_EQ(cols.Updates, (std::vector<TCollectionItem*>{nullptr}));  // once, for everything
    EXPECT_EQ(cols.Count(), 3);
    EXPECT_EQ(a->Collection(), &cols);
    EXPECT_EQ(a->GetOwner(), &cols);
}

TEST(Collection, IndexIdsDeleteAndInsert) {
    gItemsAlive = 0;
    {
        TColumns cols(nullptr);
        auto* first = cols.Add();
        auto* second = cols.Add();
        auto* third = cols.Add();
        EXPECT_EQ(third->ID(), 2);
        // IDs are 0, 1 and 2 in order of creation and stay with the item, while the index is its
        // place. The order is now third, first, second.
        third->SetIndex(0);
        EXPECT_EQ(cols.Items(0), third);
        EXPECT_EQ(first->Index(), 1);
        EXPECT_THROW(first->SetIndex(5), EListError);

        cols.Notes.clear();
        cols.Delete(1);  // first
        EXPECT_EQ(gItemsAlive, 2);
        // One Delete gives two notes, in this order.
        EXPECT_EQ(cols.Notes, (std::vector<TCollectionNotification>{cnDeleting, cnExtracting}));
        // Goes between third and second, so the order becomes third, fourth, second.
        auto* fourth = cols.Insert(1);
        EXPECT_EQ(fourth->ID(), 3);  // IDs are never reused
        EXPECT_EQ(cols.Items(1), fourth);
        EXPECT_EQ(cols.FindItemID(1), second);
        EXPECT_EQ(cols.FindItemID(0), nullptr);
        EXPECT_THROW(cols.Items(3), EListError);

        delete second;  // an item freed directly leaves its collection
        EXPECT_EQ(cols.Count(), 2);
    }
    EXPECT_EQ(gItemsAlive, 0);  // the collection frees what is left
}

TEST(Collection, AssignCopiesItems) {
    TColumns a(nullptr), b(nullptr);
    static_cast<TColumn*>(a.Add())->Width = 10;
    static_cast<TColumn*>(a.Add())->Width = 20;
    // This item must disappear: Assign replaces the content, so b ends with two items, not three.
    b.Add();
    b.Assign(&a);
    ASSERT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Column(1)->Width, 20);
    // The items are copies, so each collection frees its own.
    EXPECT_NE(b.Items(0), a.Items(0));
    TStringList notACollection;
    EXPECT_THROW(b.Assign(&notACollection), EConvertError);
}

namespace {
bool gTargetFreed = false;

class IDropProbe : public virtual IInterface {
public:
    virtual int Drops() = 0;
};

class TDropProbe : public TInterfacedObject, public IDropProbe {
public:
    ~TDropProbe() override { gTargetFreed = true; }
    int Drops() override { return 3; }
};
}  // namespace

TEST(InterfacedObject, FreesItselfWhenTheLastReferenceGoes) {
    gTargetFreed = false;
    // Never deleted by hand: the references below own it, and the last one to go frees it.
    auto* probe = new TDropProbe;
    {
        TInterfaceRef<IDropProbe> ref(probe);
        EXPECT_EQ(probe->RefCount(), 1);
        {
            TInterfaceRef<IDropProbe> copy = ref;
            EXPECT_EQ(copy->Drops(), 3);
            EXPECT_EQ(probe->RefCount(), 2);
        }
        void* unknown = nullptr;
        EXPECT_EQ(probe->QueryInterface(IID_IInterface, &unknown), S_OK);
        // A successful QueryInterface adds a reference that the caller has to give back. The count
        // goes from 2 to 1 here; without this release the object would outlive the block.
        EXPECT_EQ(static_cast<IInterface*>(unknown)->_Release(), 1);
        TGUID other{1, 2, 3, {}};
        EXPECT_EQ(probe->QueryInterface(other, &unknown), E_NOINTERFACE);
        EXPECT_FALSE(gTargetFreed);
    }
    EXPECT_TRUE(gTargetFreed);
}

namespace {
class TStreamedPanel : public TComponent {
public:
    using TComponent::TComponent;
};
class TPlainSetting : public TPersistent {};
namespace other {
// Has the same unqualified name as the class above, to provoke a clash in the registry.
class TPlainSetting : public TPersistent {};
}  // namespace other
}  // namespace

TEST(ClassRegistry, CreatesRegisteredClassesByName) {
    RegisterClasses({ClassOf<TStreamedPanel>(), ClassOf<TColumn>(), ClassOf<TPlainSetting>()});
    RegisterClass(ClassOf<TStreamedPanel>());  // twice is harmless

    TComponent owner(nullptr);
    // Lookup ignores case.
    TPersistentClass panelClass = FindClass("tstreamedpanel");
    EXPECT_EQ(panelClass, ClassOf<TStreamedPanel>());
    // The argument of Create is whatever the class needs as its parent: an owner for a component,
    // the collection for an item. A plain persistent object gets none, so the caller has to free
    // it.
    auto* panel = dynamic_cast<TStreamedPanel*>(panelClass->Create(&owner));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Owner(), &owner);
    EXPECT_TRUE(panelClass->IsInstance(panel));
    EXPECT_FALSE(ClassOf<TColumn>()->IsInstance(panel));

    TColumns cols(nullptr);
    auto* column = dynamic_cast<TColumn*>(FindClass("TColumn")->Create(&cols));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->Collection(), &cols);
    std::unique_ptr<TPersistent> setting(GetClass("TPlainSetting")->Create());
    EXPECT_NE(dynamic_cast<TPlainSetting*>(setting.get()), nullptr);

    EXPECT_EQ(GetClass("TNope"), nullptr);
    // Caught by hand because the message is checked too, which EXPECT_THROW can't do.
    try {
        FindClass("TNope");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNope not found");
    }
    EXPECT_THROW(RegisterClass(ClassOf<other::TPlainSetting>()), EFilerError);  // same name, other class
    // Unlike FindClass, GetClass answers an unknown name with null, which shows that the class is
    // gone.
    UnRegisterClass(ClassOf<TPlainSetting>());
    EXPECT_EQ(GetClass("TPlainSetting"), nullptr);
}
