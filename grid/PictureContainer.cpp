// THTMLPicture: loading, decoding through the OLE picture loader, GIF frames and the
// animation step, and drawing.
#include "grid/PictureContainer.h"

#include <cstring>

#include "grid/GifFrames.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Resources.h"
#include "platform/ole/StreamOnGlobal.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

namespace {

// OLE pictures measure in hundredths of a millimetre, 2540 to the inch.
constexpr int HimetricPerInch = 2540;

// Releases a global block unless a stream took it over.
struct TBlockGuard {
    // Set to null once the stream owns the block; otherwise it would be freed twice.
    HGLOBAL Block;
    ~TBlockGuard() {
        if (Block != nullptr) GlobalFree(Block);
    }
};

// Releases an interface the loader handed out counted.
template <class I>
struct TReleaseGuard {
    I* Ptr = nullptr;
    ~TReleaseGuard() {
        if (Ptr != nullptr) Ptr->_Release();
    }
};

}  // namespace

// ---- loading ----

void THTMLPicture::ResetAnimation() {
    // -1 means not yet known: GetFrameCount then scans the data again, and Step takes a new first
    // switch time.
    FFrameCount = -1;
    FNextSwitch = -1;
    FTicks = -1;
    FFrame = 1;
}

void THTMLPicture::TakeData(TBytes Data) {
    // Every load starts the animation over: the new data may have other frames.
    ResetAnimation();
    // The count must be reset by now, because Decode asks GetFrameCount about the new bytes.
    FData = std::move(Data);
    FEmpty = false;
    Decode();
}

void THTMLPicture::LoadFromFile(const String& FileName) {
    try {
        TakeData(ReadPictureFile(FileName));
        // Reached only when reading and decoding succeeded; a failure of either goes to the
        // handler, which drops the picture and marks it empty.
        Changed(this);
    } catch (const std::exception&) {
        FPicture = {};
        FEmpty = true;
    }
}

void THTMLPicture::LoadFromStream(TStream* Stream) {
    if (Stream == nullptr) return;
    ReadData(Stream);
    Changed(this);
}

void THTMLPicture::ReadData(TStream* Stream) {
    if (Stream == nullptr) return;
    // Reading starts at the beginning wherever the caller left the stream.
    Stream->SetPosition(0);
    TakeData(ReadRestOfStream(Stream));
}

void THTMLPicture::SaveToStream(TStream* Stream) { WriteData(Stream); }

void THTMLPicture::WriteData(TStream* Stream) {
    if (Stream != nullptr && !FData.empty()) Stream->WriteBuffer(FData.data(), Int64(FData.size()));
}

void THTMLPicture::LoadFromResourceName(HINSTANCE, const String& ResName) {
    const void* Data = nullptr;
    std::size_t Size = 0;
    // Checked first so that a missing name returns quietly, without constructing the resource
    // stream.
    if (!FindResourceData(RT_RCDATA, ResName, Data, Size)) return;
    TResourceStream Stream(ResName, RT_RCDATA);
    LoadFromStream(&Stream);
}

void THTMLPicture::LoadFromResourceID(HINSTANCE, int ResID) {
    TResourceStream Stream(ResID, RT_RCDATA);
    LoadFromStream(&Stream);
}

void THTMLPicture::LoadFromURL(const String& URL) {
    const String Upper = UpperCase(URL);
    // The upper-case copy serves only to compare the scheme; the name or path is cut from URL
    // itself and keeps its case.
    if (Upper.rfind("RES://", 0) == 0) {
        FURL = URL;
        if (URL.size() > 6) LoadFromResourceName(GetModuleHandle(nullptr), URL.substr(6));
    } else if (Upper.rfind("FILE://", 0) == 0) {
        FURL = URL;
        if (URL.size() > 7) LoadFromFile(URL.substr(7));
    } else if (!FAsynch) {
        FFetchURL = URL;
        FURL = URL;
    } else if (!FBusy) {
        FFetchURL = URL;
        // Set before the thread is created, so further asynchronous addresses are ignored while it
        // holds.
        FBusy = true;
        new TDownLoadThread(this);
    }
}

void THTMLPicture::Assign(TPersistent* Source) {
    // The picture counts as empty until a source that has one is copied, so a source of another
    // type leaves it empty.
    FEmpty = true;
    FPicture = {};
    ResetAnimation();
    if (auto* Other = dynamic_cast<THTMLPicture*>(Source)) {
        FData = Other->FData;
        // An empty picture copies as an empty one; there is nothing to decode.
        if (Other->FEmpty) return;
        FEmpty = false;
        // The encoded bytes are copied and decoded anew, starting at frame 1 whatever frame the
        // source shows.
        Decode();
        Changed(this);
    } else if (Source == nullptr) {
        FData.clear();
    }
}

// ---- decoding ----

void THTMLPicture::Decode() {
    // The old picture and its measures go first, so a decoding error leaves nothing of them
    // behind.
    FPicture = {};
    FFrameLeft = FFrameTop = 0;
    FAnimWidth = FAnimHeight = 0;
    TBytes Copy;
    // A GIF without the frame pattern takes the other branch and is decoded whole, with its
    // animation size left at 0.
    if (IsGIFFile() && GetFrameCount() > 0) {
        // The logical screen's width and height follow the six-byte signature and version.
        FAnimWidth = GifWord(FData.data(), FData.size(), 6);
        FAnimHeight = GifWord(FData.data(), FData.size(), 8);
        const std::vector<std::size_t> Frames = FindGifFrames(FData.data(), FData.size());
        Copy = GifWithFirstFrame(FData.data(), FData.size(), Frames, FFrame);
        // For a frame number out of range the copy above is the unchanged data, and the offsets
        // stay 0.
        if (FFrame >= 1 && FFrame <= int(Frames.size())) {
            const std::size_t O = Frames[std::size_t(FFrame - 1)];
            // The image descriptor starts at O + 8 with its separator byte; the left word follows
            // at O + 9 and the top word at O + 11.
            FFrameLeft = GifWord(FData.data(), FData.size(), O + 9);
            FFrameTop = GifWord(FData.data(), FData.size(), O + 11);
        }
    } else {
        Copy = FData;
    }

    TBlockGuard Block{GlobalAlloc(GMEM_MOVEABLE, Copy.size())};
    if (Block.Block == nullptr) throw Exception("Could not allocate memory for image");
    if (!Copy.empty()) {
        void* Bytes = GlobalLock(Block.Block);
        if (Bytes == nullptr) throw Exception("Could not allocate memory for image");
        std::memcpy(Bytes, Copy.data(), Copy.size());
        GlobalUnlock(Block.Block);
    }
    TReleaseGuard<IStream> Stream;
    // TRUE hands the block to the stream, which frees it on its last release. Until this succeeds,
    // the guard still owns the block and frees it on a throw.
    if (FAILED(CreateStreamOnHGlobal(Block.Block, TRUE, &Stream.Ptr))) throw Exception("Could not create image stream");
    if (Stream.Ptr == nullptr) throw Exception("Empty image stream created");
    Block.Block = nullptr;  // the stream frees it
    TReleaseGuard<IPicture> Loaded;
    const HRESULT Result = OleLoadPicture(Stream.Ptr, std::int32_t(Copy.size()), FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(&Loaded.Ptr));
    if (FAILED(Result)) throw Exception("Could not load image. Invalid format");
    if (Loaded.Ptr == nullptr) throw Exception("Could not load image");
    // The guard gives back the loader's count on return, so the picture lives on through the
    // reference FPicture holds.
    FPicture = TInterfaceRef<IPicture>(Loaded.Ptr);
}

// ---- sizes ----

int THTMLPicture::GetWidth() const {
    if (!FPicture) return 0;
    OLE_XSIZE_HIMETRIC W = 0;
    FPicture->get_Width(&W);
    // A width of 1270 is half an inch, 48 pixels at 96 per inch.
    return MulDiv(W, FPixelsPerInchX, HimetricPerInch);
}

int THTMLPicture::GetHeight() const {
    if (!FPicture) return 0;
    OLE_YSIZE_HIMETRIC H = 0;
    FPicture->get_Height(&H);
    return MulDiv(H, FPixelsPerInchY, HimetricPerInch);
}

int THTMLPicture::GetMaxWidth() const {
    if (!FPicture) return 0;
    // Decode sets the animation width only for a GIF with frames, so 0 falls back to the decoded
    // picture.
    return FAnimWidth != 0 ? FAnimWidth : GetWidth();
}

int THTMLPicture::GetMaxHeight() const {
    if (!FPicture) return 0;
    return FAnimHeight != 0 ? FAnimHeight : GetHeight();
}

// ---- frames and animation ----

bool THTMLPicture::IsGIFFile() const { return FData.size() > 4 && std::memcmp(FData.data(), "GIF8", 4) == 0; }

int THTMLPicture::GetFrameCount() {
    // The cached count spares a scan of the data on each call; ResetAnimation clears it when the
    // data changes.
    if (FFrameCount != -1) return FFrameCount;
    if (!IsGIFFile()) return -1;
    FFrameCount = int(FindGifFrames(FData.data(), FData.size()).size());
    return FFrameCount;
}

int THTMLPicture::GetFrameTime(int Frame) const {
    if (!IsGIFFile()) return -1;
    const std::vector<std::size_t> Frames = FindGifFrames(FData.data(), FData.size());
    if (Frame < 1 || Frame > int(Frames.size())) return -1;
    // The delay word follows the two introducer bytes, the block size and the flags byte, hence
    // offset 4.
    return GifWord(FData.data(), FData.size(), Frames[std::size_t(Frame - 1)] + 4);
}

int THTMLPicture::FrameNext() { return FFrame < GetFrameCount() ? FFrame + 1 : 1; }

int THTMLPicture::FramePrev() { return FFrame > 1 ? FFrame - 1 : GetFrameCount(); }

void THTMLPicture::SetFrame(int Value) {
    // Only the frame number changes here; the tick count and the next switch time of a running
    // animation stay as they are.
    FFrame = Value;
    if (FData.empty()) return;
    Decode();
    if (OnFrameChange) OnFrameChange(this);
}

bool THTMLPicture::Step() {
    // A count below 2 also covers the -1 of data that is no GIF.
    if (GetFrameCount() < 2 || FEmpty) return false;
    if (FNextSwitch == -1) FNextSwitch = GetFrameTime(FFrame);
    bool Changed = false;
    // A tick is ten hundredths of a second, the unit of the delays. Ticks start at -1, so with a
    // delay of 10 the first two calls change nothing and the third, at tick 1, switches.
    if (FTicks * 10 >= FNextSwitch) {
        FFrame = FrameNext();
        Decode();
        // Added to the previous switch time rather than to the current tick, so rounding to whole
        // ticks does not pile up: delays of 15 switch at 15, 30 and 45, on ticks 2, 3 and 5.
        FNextSwitch += GetFrameTime(FFrame);
        Changed = true;
    }
    ++FTicks;
    return Changed;
}

// ---- drawing ----

void THTMLPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (FEmpty || !FPicture) return;
    OLE_XSIZE_HIMETRIC W = 0;
    OLE_YSIZE_HIMETRIC H = 0;
    FPicture->get_Width(&W);
    FPicture->get_Height(&H);
    HDC DC = ACanvas->Handle();
    if (FStretch) {
        // The picture's own y axis points up, so the source starts at its top, H, and runs down by
        // -H; a positive height from 0 would draw it upside down.
        FPicture->Render(DC, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), 0, H, W, -H, nullptr);
        return;
    }
    // The canvas's resolution counts here, not the picture's own pixels per inch: one inch takes
    // 600 pixels on a 600 dpi printer, though GetWidth may report 96.
    const int PW = MulDiv(W, GetDeviceCaps(DC, LOGPIXELSX), HimetricPerInch);
    const int PH = MulDiv(H, GetDeviceCaps(DC, LOGPIXELSY), HimetricPerInch);
    FPicture->Render(DC, Rect.Left, Rect.Top, PW, PH, 0, H, W, -H, nullptr);
}

// ---- download hooks (nothing in this system calls them) ----

void THTMLPicture::DownLoadError(const String& Err) {
    if (OnDownLoadError) OnDownLoadError(this, Err);
}

void THTMLPicture::DownLoadComplete() {
    if (OnDownLoadComplete) OnDownLoadComplete(this);
}

void THTMLPicture::DownLoadCancel(bool& Cancel) {
    // Cancel is passed by reference and keeps the caller's value when no handler is set.
    if (OnDownLoadCancel) OnDownLoadCancel(this, Cancel);
}

void THTMLPicture::DownLoadProgress(Cardinal dwSize, Cardinal dwTotSize) {
    if (OnDownLoadProgress) OnDownLoadProgress(this, dwSize, dwTotSize);
}

TDownLoadThread::TDownLoadThread(THTMLPicture* Picture) : FPicture(Picture) {
    // Must come before Start: the thread may end at once, and no one keeps a pointer to free it
    // by.
    SetFreeOnTerminate(true);
    Start();
}
