#pragma once
// The library's global resource container: one bitmap, image, string and wave list made
// as the library starts, which controls refer to by an identifier ("ZEVBML30",
// "ZEVIML30") in their window descriptions instead of a component name; and the
// component that shows a container's lists and streams them.
#include "controls/base/ZEVBitmapList.h"
#include "controls/base/ZEVImageList.h"
#include "controls/base/ZEVStringList.h"
#include "controls/base/ZEVWaveList.h"

class TReader;
class TWriter;

class TZEVContainer : public TZEVBaseController {
public:
    // The four lists, in this order, owned by the container.
    explicit TZEVContainer(TComponent* AOwner);
    ~TZEVContainer() override;

    TZEVBitmapList* BitmapList() const { return FBitmapList; }
    TZEVImageList* ImageList() const { return FImageList; }
    TZEVStringList* StringList() const { return FStringList; }
    TZEVWaveList* WaveList() const { return FWaveList; }
    // Setting a list copies the given one into the container's own.
    void SetBitmapList(TZEVBitmapList* Value) { FBitmapList->Assign(Value); }
    void SetImageList(TZEVImageList* Value) { FImageList->Assign(Value); }
    void SetStringList(TZEVStringList* Value) { FStringList->Assign(Value); }
    void SetWaveList(TZEVWaveList* Value) { FWaveList->Assign(Value); }

    // A list changed: a design-time container passes it on to the global one.
    void GetChange(TObject* Sender) override;

private:
    TZEVBitmapList* FBitmapList;
    TZEVImageList* FImageList;
    TZEVStringList* FStringList;
    TZEVWaveList* FWaveList;
};

// A component that streams the lists of the container it shows (the global one when the
// program runs) as the binary properties "BitmapList", "ImageList", "WaveList" and
// "StringList", each only when its list has items.
class TZEVContainerCtrl : public TZEVCustomComponent {
public:
    explicit TZEVContainerCtrl(TComponent* AOwner);
    ~TZEVContainerCtrl() override;

    TZEVContainer* Container() const { return FContainer; }
    void DefineProperties(TFiler* Filer) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TZEVContainer* FContainer;
    bool FOwnContainer = false;
    // Which list the stream callbacks serve: 0 none, 1 bitmap, 2 image, 3 wave, 4 string.
    Integer FSelector = 0;
};

// The global container: ZEVContainer->ImageList(). Using it starts the library.
struct TZEVContainerAccess {
    TZEVContainer* operator->() const;
    operator TZEVContainer*() const;  // NOLINT: used where a pointer is wanted
};
inline constexpr TZEVContainerAccess ZEVContainer{};

// Writes "ZEVBML30" for the global bitmap list, "ZEVIML30" for the global image list,
// nothing for another list.
void ZEVWriteGlobalIdent(TWriter* Writer, TZEVCustomImageList* List);
// The global list an identifier names, or null.
TZEVCustomImageList* ZEVReadGlobalIdent(TReader* Reader);
bool ZEVIsGlobalIdent(TZEVCustomImageList* List);
// A list of one image per item (a bitmap list).
bool ZEVIsSingleItemImageList(TZEVCustomImageList* List);
bool ZEVIsCollectionImageList(TZEVCustomImageList* List);
