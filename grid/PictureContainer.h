#pragma once
// Pictures for cell markup: THTMLPicture keeps the encoded bytes of one picture file
// (bitmap, icon, JPEG or GIF, read by the OLE picture loader) and draws it, any one
// frame of a GIF animation included; TPictureContainer holds named pictures that image
// tags name; THTMLPictureCache holds the pictures loaded for addresses ("RES://" and a
// resource name, "FILE://" and a path) met in image tags; THTMLImage is a control that
// shows one picture.
#include <functional>
#include <memory>

#include "platform/gfx/Graphic.h"
#include "platform/ole/OlePicture.h"
#include "platform/rtl/Collections.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Threads.h"
#include "platform/sys/Modules.h"
#include "platform/ui/Controls.h"

using TDownloadErrorEvent = std::function<void(TObject* Sender, String err)>;
using TDownloadCompleteEvent = std::function<void(TObject* Sender)>;
using TDownloadCancelEvent = std::function<void(TObject* Sender, bool& Cancel)>;
using TDownloadProgressEvent = std::function<void(TObject* Sender, Cardinal dwSize, Cardinal dwTotSize)>;

class THTMLPicture : public TGraphic {
public:
    THTMLPicture() = default;

    // A file or decoding failure leaves the picture empty and raises nothing. Only a
    // regular file of a picture's size is read (ReadPictureFile): a pipe, a device, a
    // folder or a larger file leaves the picture empty at once.
    void LoadFromFile(const String& FileName) override;
    // The whole stream; decoding errors reach the caller (the picture then is not empty
    // but has nothing to draw).
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // The form-streaming path: the stored data is the picture file itself. ReadData
    // loads as LoadFromStream without the change event.
    void ReadData(TStream* Stream);
    void WriteData(TStream* Stream);
    // An RT_RCDATA resource of the program by name (nothing when there is none) or by
    // number (a missing one raises the resource error).
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);
    void LoadFromResourceID(HINSTANCE Instance, int ResID);
    // "RES://name" and "FILE://path" load (the scheme in any case) and record the
    // address; other addresses load nothing (see Asynch).
    void LoadFromURL(const String& URL);
    void Assign(TPersistent* Source) override;

    bool Empty() const override { return FEmpty; }
    bool GetEmpty() const { return FEmpty; }
    // The decoded picture's size in pixels at the picture's own pixels per inch.
    int Width() const override { return GetWidth(); }
    int Height() const override { return GetHeight(); }
    int GetWidth() const;
    int GetHeight() const;
    // The animation's logical screen when there is one, else the picture's size.
    int GetMaxWidth() const;
    int GetMaxHeight() const;
    // A picture's size cannot be set.
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    // Draws the picture at the rectangle's top-left at its natural size for the canvas,
    // or stretched into the whole rectangle with Stretch; nothing when empty.
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

    bool IsGIFFile() const;
    // Counted once per load: the number of frames of a GIF; -1 for other data.
    int GetFrameCount();
    // A frame's delay in hundredths of a second; -1 when there is no such frame.
    int GetFrameTime(int Frame) const;
    // The next (previous) frame number, wrapping; the picture is not decoded again.
    int FrameNext();
    int FramePrev();
    // One tick of 100 ms of the animation; True when the frame changed.
    bool Step();

    int Frame() const { return FFrame; }
    // Shows frame Value (from 1) and tells OnFrameChange.
    void SetFrame(int Value);
    // Where the shown frame sits in the animation's area.
    int FrameLeft() const { return FFrameLeft; }
    int FrameTop() const { return FFrameTop; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value) { FStretch = Value; }
    void SetPixelsPerInch(int X, int Y) {
        FPixelsPerInchX = X;
        FPixelsPerInchY = Y;
    }
    // Addresses of other schemes: with Asynch a download thread is started once (it
    // fetches nothing); without, the address is only recorded.
    bool Asynch() const { return FAsynch; }
    void SetAsynch(bool Value) { FAsynch = Value; }
    bool Busy() const { return FBusy; }
    // The address the picture was loaded from.
    const String& URL() const { return FURL; }
    const String& FetchURL() const { return FFetchURL; }
    const TBytes& Data() const { return FData; }

    void DownLoadError(const String& Err);
    void DownLoadComplete();
    void DownLoadCancel(bool& Cancel);
    void DownLoadProgress(Cardinal dwSize, Cardinal dwTotSize);

    TNotifyEvent OnFrameChange;
    TDownloadErrorEvent OnDownLoadError;
    TDownloadCompleteEvent OnDownLoadComplete;
    TDownloadCancelEvent OnDownLoadCancel;
    TDownloadProgressEvent OnDownLoadProgress;

private:
    // Takes new data and decodes it, starting the animation over.
    void TakeData(TBytes Data);
    // Decodes the data (the shown frame of a GIF) into the picture object.
    void Decode();
    void ResetAnimation();

    TBytes FData;
    bool FEmpty = true;
    TInterfaceRef<IPicture> FPicture;
    int FPixelsPerInchX = 96, FPixelsPerInchY = 96;
    bool FAsynch = true;
    bool FBusy = false;
    int FFrameCount = -1;
    int FNextSwitch = -1, FTicks = -1;
    int FFrame = 1;
    // Words of the GIF's header and image descriptor, unsigned as the file has them.
    Word FFrameLeft = 0, FFrameTop = 0;
    Word FAnimWidth = 0, FAnimHeight = 0;
    String FURL, FFetchURL;
    bool FStretch = false;
};

// The worker started for addresses of other schemes. Fetching pictures over a network
// is no part of this system: its work is empty and it frees itself when it ends.
class TDownLoadThread : public TThread {
public:
    explicit TDownLoadThread(THTMLPicture* Picture);

protected:
    void Execute() override {}

private:
    THTMLPicture* FPicture;
};

class TPictureItem : public TCollectionItem {
public:
    explicit TPictureItem(TCollection* Collection);
    THTMLPicture* Picture() const { return FPicture.get(); }
    void SetPicture(THTMLPicture* Value) { FPicture->Assign(Value); }
    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    void Assign(TPersistent* Source) override;

private:
    std::unique_ptr<THTMLPicture> FPicture = std::make_unique<THTMLPicture>();
    String FName;
    int FTag = 0;
};

class TPictureContainer;

class TPictureCollection : public TCollection {
public:
    explicit TPictureCollection(TPictureContainer* AOwner);
    TPictureItem* Add() { return static_cast<TPictureItem*>(TCollection::Add()); }
    TPictureItem* Insert(int Index) { return static_cast<TPictureItem*>(TCollection::Insert(Index)); }
    TPictureItem* Items(int Index) const { return static_cast<TPictureItem*>(TCollection::Items(Index)); }
    TPersistent* GetOwner() const override;
    // Steps every picture; True when any changed frame.
    bool Animate();

private:
    TPictureContainer* FOwner;
};

class TPictureContainer : public TComponent {
public:
    explicit TPictureContainer(TComponent* AOwner);
    TPictureCollection* Items() const { return FItems.get(); }
    void SetItems(TPictureCollection* Value) { FItems->Assign(Value); }
    // The picture of the first item whose name equals Name, letters a to z in any case.
    THTMLPicture* FindPicture(const String& Name) const;

private:
    std::unique_ptr<TPictureCollection> FItems;
};

// The pictures loaded for addresses; the grid owns one. Its entries are THTMLPicture.
class THTMLPictureCache : public TList {
public:
    ~THTMLPictureCache() override {
        ClearPictures();
        Clear();
    }
    // A new empty picture at the end.
    THTMLPicture* AddPicture();
    // The first picture loaded from exactly this address (case-sensitive), or null.
    THTMLPicture* FindPicture(const String& URL) const;
    THTMLPicture* Items(int Index) const { return static_cast<THTMLPicture*>(TList::Items(Index)); }
    // Frees every picture; the entries stay (empty) until the owner clears the list.
    void ClearPictures();
    bool Animate();
};

enum TPicturePosition : int { bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpCenter, bpTiled, bpStretched };

// A control that shows one picture where PicturePosition puts it.
class THTMLImage : public TGraphicControl {
public:
    explicit THTMLImage(TComponent* AOwner);
    THTMLPicture* HTMLPicture() const { return FHTMLPicture.get(); }
    void SetHTMLPicture(THTMLPicture* Value) { FHTMLPicture->Assign(Value); }
    TPicturePosition PicturePosition() const { return FPicturePosition; }
    void SetPicturePosition(TPicturePosition Value);
    void Loaded() override;

    TDownloadErrorEvent OnDownLoadError;
    TDownloadCompleteEvent OnDownLoadComplete;
    TDownloadCancelEvent OnDownLoadCancel;
    TDownloadProgressEvent OnDownLoadProgress;

protected:
    void Paint() override;

private:
    std::unique_ptr<THTMLPicture> FHTMLPicture = std::make_unique<THTMLPicture>();
    TPicturePosition FPicturePosition = bpTopLeft;
};
