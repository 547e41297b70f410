/*
 * Keeps the lists of a design-time container in step with the global one, and lets image lists be
 * streamed by identifier. A change in a list or its item reaches the container's GetChange, which
 * at design time copies the whole list into the global container before the inherited handling
 * runs. The streaming component works on a container of its own at design time and on the global
 * one otherwise. The free functions at the end recognise the global bitmap and image lists by
 * address, so they hold only for those very objects, not for copies of them.
 */
#include "controls/base/ZEVCont.h"

#include "platform/rtl/Filer.h"

// ---- TZEVContainer ----

TZEVContainer::TZEVContainer(TComponent* AOwner)
    : TZEVBaseController(AOwner), FBitmapList(new TZEVBitmapList(this)), FImageList(new TZEVImageList(this)),
      FStringList(new TZEVStringList(this)), FWaveList(new TZEVWaveList(this)) {
    // All four lists report to the same handler, which finds out from the sender which one
    // changed.
    for (TZEVCustomContainer* list :
         std::initializer_list<TZEVCustomContainer*>{FBitmapList, FImageList, FStringList, FWaveList})
        list->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TZEVContainer::~TZEVContainer() {
    // The handlers go first, so that a list changing while it is freed cannot call into a
    // container whose other lists may already be gone.
    for (TZEVCustomContainer* list :
         std::initializer_list<TZEVCustomContainer*>{FBitmapList, FImageList, FStringList, FWaveList})
        list->OnChange = nullptr;
    delete FBitmapList;
    delete FImageList;
    delete FStringList;
    delete FWaveList;
}

void TZEVContainer::GetChange(TObject* Sender) {
    // Only a design-time container looks for the global one (asking for it starts the library).
    TZEVContainer* global = ComponentState().contains(csDesigning) ? static_cast<TZEVContainer*>(ZEVContainer) : this;
    // At run time, and in the global container itself, the two are equal and nothing is copied.
    // This also ends the chain when the copy makes a global list report a change.
    if (this != global) {
        // The sender is a list, or an item of one.
        auto is = [&](TZEVCustomContainer* List) {
            // A null or unrelated sender matches no list, so only the inherited handling follows.
            auto* item = dynamic_cast<TZEVListItem*>(Sender);
            return Sender == List || (item != nullptr && item->Container() == List);
        };
        if (is(FBitmapList))
            global->SetBitmapList(FBitmapList);
        else if (is(FImageList))
            global->SetImageList(FImageList);
        else if (is(FWaveList))
            global->SetWaveList(FWaveList);
        else if (is(FStringList))
            global->SetStringList(FStringList);
    }
    TZEVBaseController::GetChange(Sender);
}

// ---- TZEVContainerCtrl ----

TZEVContainerCtrl::TZEVContainerCtrl(TComponent* AOwner) : TZEVCustomComponent(AOwner) {
    // Remembered in a field because the destructor must free only a container made here, never the
    // global one.
    FOwnContainer = ComponentState().contains(csDesigning);
    FContainer = FOwnContainer ? new TZEVContainer(this) : static_cast<TZEVContainer*>(ZEVContainer);
}

TZEVContainerCtrl::~TZEVContainerCtrl() {
    if (FOwnContainer) delete FContainer;
}

void TZEVContainerCtrl::DefineProperties(TFiler* Filer) {
    TZEVCustomComponent::DefineProperties(Filer);
    struct TShown {
        const char* Name;
        Integer Selector;
        TZEVCustomContainer* List;
    };
    const TShown lists[] = {{"BitmapList", 1, FContainer->BitmapList()},
                            {"ImageList", 2, FContainer->ImageList()},
                            {"WaveList", 3, FContainer->WaveList()},
                            {"StringList", 4, FContainer->StringList()}};
    for (const TShown& shown : lists) {
        FSelector = shown.Selector;
        TZEVCustomContainer* list = shown.List;
        // Each callback captures its own list pointer by value, so it still serves the right list
        // when the filer runs it after the loop has moved on. An empty list is reported as having
        // no data.
        Filer->DefineBinaryProperty(
            shown.Name, [list](TStream* Stream) { list->LoadFromStream(Stream); },
            [list](TStream* Stream) { list->SaveToStream(Stream); }, !list->Empty());
    }
}

void TZEVContainerCtrl::Notification(TComponent* AComponent, TOperation Operation) {
    TZEVCustomComponent::Notification(AComponent, Operation);
    if (ComponentState().contains(csDesigning) && AComponent == this && Operation == opRemove && FSelector != -1) {
        TZEVContainer* global = ZEVContainer;
        global->BitmapList()->Clear();
        global->ImageList()->Clear();
        global->WaveList()->Clear();
        global->StringList()->Clear();
    }
}

// ---- global identifiers ----

void ZEVWriteGlobalIdent(TWriter* Writer, TZEVCustomImageList* List) {
    // For a null or non-global list nothing is written, not even an empty string, so callers must
    // test ZEVIsGlobalIdent first or the reader would find no string to read.
    if (List == nullptr) return;
    if (List == ZEVContainer->BitmapList())
        Writer->WriteString(ZEVICGetSignature(icBitmap));
    else if (List == ZEVContainer->ImageList())
        Writer->WriteString(ZEVICGetSignature(icImageList));
}

TZEVCustomImageList* ZEVReadGlobalIdent(TReader* Reader) {
    const String ident = Reader->ReadString();
    if (ident == ZEVICGetSignature(icBitmap)) return ZEVContainer->BitmapList();
    if (ident == ZEVICGetSignature(icImageList)) return ZEVContainer->ImageList();
    return nullptr;
}

bool ZEVIsGlobalIdent(TZEVCustomImageList* List) {
    return List != nullptr && (List == ZEVContainer->BitmapList() || List == ZEVContainer->ImageList());
}

// A null list gives false here, as the cast of a null pointer is null.
bool ZEVIsSingleItemImageList(TZEVCustomImageList* List) { return dynamic_cast<TZEVBitmapList*>(List) != nullptr; }

// True for a bitmap list as well, so this is not the opposite of ZEVIsSingleItemImageList.
bool ZEVIsCollectionImageList(TZEVCustomImageList* List) { return List != nullptr; }
