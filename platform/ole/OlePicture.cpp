#include "platform/ole/OlePicture.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/gfx/Blit.h"
#include "platform/gfx/CodecDetect.h"
#include "platform/gfx/CodecGif.h"
#include "platform/rtl/Convert.h"

namespace {

// Pictures are measured at the screen's 96 pixels per inch: 2540 hundredths of a
// millimetre to the inch.
constexpr int PixelsPerInch = 96;
constexpr int HimetricPerInch = 2540;

class TOlePicture : public TInterfacedObject, public IPicture {
public:
    TOlePicture(TPixelSurface Pixels, SmallInt Type) : FPixels(std::move(Pixels)), FType(Type) {}

    HRESULT QueryInterface(const TGUID& IID, void** Obj) override {
        if (IID == IID_IPicture) {
            *Obj = static_cast<IPicture*>(this);
            _AddRef();
            return S_OK;
        }
        return TInterfacedObject::QueryInterface(IID, Obj);
    }

    HRESULT get_Type(SmallInt* Type) override {
        if (Type == nullptr) return E_POINTER;
        *Type = FType;
        return S_OK;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* Width) override {
        if (Width == nullptr) return E_POINTER;
        *Width = HimetricWidth();
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* Height) override {
        if (Height == nullptr) return E_POINTER;
        *Height = HimetricHeight();
        return S_OK;
    }

    HRESULT Render(HDC DC, std::int32_t X, std::int32_t Y, std::int32_t Cx, std::int32_t Cy, OLE_XPOS_HIMETRIC XSrc,
                   OLE_YPOS_HIMETRIC YSrc, OLE_XSIZE_HIMETRIC CxSrc, OLE_YSIZE_HIMETRIC CySrc, const TRect*) override {
        if (DC == nullptr) return E_INVALIDARG;
        if (Cx == 0 || Cy == 0 || CxSrc == 0 || CySrc == 0) return S_OK;
        // The source rectangle in pixel columns and rows (rows counted from the top).
        int left = Column(XSrc), right = Column(XSrc + CxSrc);
        int top = Row(YSrc), bottom = Row(YSrc + CySrc);
        bool mirror = left > right, flip = top > bottom;
        if (mirror) std::swap(left, right);
        if (flip) std::swap(top, bottom);
        // A destination given right to left or bottom to top mirrors as well.
        if (Cx < 0) { X += Cx; Cx = -Cx; mirror = !mirror; }
        if (Cy < 0) { Y += Cy; Cy = -Cy; flip = !flip; }
        if (right <= left || bottom <= top) return S_OK;
        if (!mirror && !flip) {
            BlendStraightAlpha(DC, TRect{X, Y, X + Cx, Y + Cy}, FPixels, TRect{left, top, right, bottom});
            return S_OK;
        }
        TPixelSurface part(right - left, bottom - top);
        for (int y = 0; y < part.Height; ++y)
            for (int x = 0; x < part.Width; ++x)
                part.At(mirror ? part.Width - 1 - x : x, flip ? part.Height - 1 - y : y) =
                    FPixels.At(left + x, top + y);
        BlendStraightAlpha(DC, TRect{X, Y, X + Cx, Y + Cy}, part);
        return S_OK;
    }

private:
    int HimetricWidth() const { return MulDiv(FPixels.Width, HimetricPerInch, PixelsPerInch); }
    int HimetricHeight() const { return MulDiv(FPixels.Height, HimetricPerInch, PixelsPerInch); }
    int Column(int Himetric) const {
        const int w = HimetricWidth();
        return w == 0 ? 0 : std::clamp(MulDiv(Himetric, FPixels.Width, w), 0, FPixels.Width);
    }
    // Heights run upwards from the bottom edge.
    int Row(int Himetric) const {
        const int h = HimetricHeight();
        return h == 0 ? 0 : std::clamp(FPixels.Height - MulDiv(Himetric, FPixels.Height, h), 0, FPixels.Height);
    }

    TPixelSurface FPixels;
    SmallInt FType;
};

// The whole of what the loader is to read, or false when the stream holds less.
bool ReadAll(IStream* Stream, std::int32_t Size, std::vector<std::uint8_t>& Data) {
    STATSTG stat;
    UInt64 position = 0;
    if (FAILED(Stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(Stream->Seek(0, STREAM_SEEK_CUR, &position)))
        return false;
    const UInt64 left = stat.cbSize > position ? stat.cbSize - position : 0;
    const UInt64 wanted = Size <= 0 ? left : static_cast<UInt64>(Size);
    if (wanted > left || wanted > 0x7FFFFFFF) return false;
    Data.resize(static_cast<std::size_t>(wanted));
    ULONG done = 0;
    return SUCCEEDED(Stream->Read(Data.data(), static_cast<ULONG>(wanted), &done)) && done == wanted;
}

// A GIF's first image at its own size: its rectangle of the logical screen, as the
// first frame leaves the screen (nothing drawn before it shows through as transparent).
TPixelSurface FirstGifImage(const std::vector<std::uint8_t>& Data) {
    TGifImage gif = DecodeGif(Data.data(), Data.size());
    if (gif.Frames.empty()) throw std::runtime_error("no image");
    gif.Frames.resize(1);   // the later frames' screens go before the image is cut out
    TGifFrame& first = gif.Frames.front();
    TPixelSurface& screen = first.Image;
    const int left = std::clamp(first.Left, 0, screen.Width), top = std::clamp(first.Top, 0, screen.Height);
    const int right = std::clamp(first.Left + first.Width, left, screen.Width);
    const int bottom = std::clamp(first.Top + first.Height, top, screen.Height);
    if (left == 0 && top == 0 && right == screen.Width && bottom == screen.Height) return std::move(screen);
    TPixelSurface image(right - left, bottom - top, 0);
    for (int y = 0; y < image.Height; ++y)
        std::copy_n(screen.Row(top + y) + left, image.Width, image.Row(y));
    return image;
}

} // namespace

HRESULT OleLoadPicture(IStream* Stream, std::int32_t Size, BOOL, const TGUID& IID, void** Obj) {
    if (Obj == nullptr) return E_POINTER;
    *Obj = nullptr;
    if (Stream == nullptr) return E_POINTER;
    if (!(IID == IID_IPicture)) return E_NOINTERFACE;
    std::vector<std::uint8_t> data;
    if (!ReadAll(Stream, Size, data)) return CTL_E_INVALIDPICTURE;
    // The formats of the platform's loader; it reads no PNG and this layer no metafile.
    const TPictureKind kind = DetectPictureKind(data.data(), data.size());
    if (kind != pkBitmap && kind != pkIcon && kind != pkGif && kind != pkJpeg) return CTL_E_INVALIDPICTURE;
    TPixelSurface pixels;
    try {
        pixels = kind == pkGif ? FirstGifImage(data) : DecodePicture(data.data(), data.size()).Pixels;
    } catch (const std::exception&) {
        return CTL_E_INVALIDPICTURE;
    }
    auto* picture = new TOlePicture(std::move(pixels), kind == pkIcon ? PICTYPE_ICON : PICTYPE_BITMAP);
    *Obj = static_cast<IPicture*>(picture);
    picture->_AddRef();
    return S_OK;
}
