#pragma once
// Pictures decoded from a stream the way OLE's picture loader does it: a bitmap, an
// icon, a GIF (its first image) or a JPEG becomes a picture object that tells its size in
// hundredths of a millimetre at 96 pixels per inch and renders into any rectangle of a
// device context. Other data (PNG, metafiles, text) is refused with a failure result.
#include "platform/gfx/DeviceContext.h"
#include "platform/ole/StreamOnGlobal.h"

using OLE_XSIZE_HIMETRIC = std::int32_t;
using OLE_YSIZE_HIMETRIC = std::int32_t;
using OLE_XPOS_HIMETRIC = std::int32_t;
using OLE_YPOS_HIMETRIC = std::int32_t;

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
constexpr TGUID IID_IPicture{0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

enum : SmallInt { PICTYPE_UNINITIALIZED = -1, PICTYPE_NONE = 0, PICTYPE_BITMAP = 1, PICTYPE_METAFILE = 2,
                  PICTYPE_ICON = 3, PICTYPE_ENHMETAFILE = 4 };
// The loader's answer to data that is no picture it reads.
constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A01E1u);

class IPicture : public virtual IInterface {
public:
    virtual HRESULT get_Type(SmallInt* Type) = 0;
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* Width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* Height) = 0;
    // Draws the part (XSrc, YSrc, CxSrc, CySrc) of the picture, in hundredths of a
    // millimetre, into the rectangle (X, Y, Cx, Cy) of DC, stretched. As on the platform,
    // the source's vertical axis runs upwards from the picture's bottom edge: (0, Height,
    // Width, -Height) draws the picture upright, (0, 0, Width, Height) upside down. A
    // negative width mirrors the picture. Transparent pixels (an icon's mask, a GIF's
    // transparent colour) leave the device context as it was. Bounds is not used.
    virtual HRESULT Render(HDC DC, std::int32_t X, std::int32_t Y, std::int32_t Cx, std::int32_t Cy,
                           OLE_XPOS_HIMETRIC XSrc, OLE_YPOS_HIMETRIC YSrc, OLE_XSIZE_HIMETRIC CxSrc,
                           OLE_YSIZE_HIMETRIC CySrc, const TRect* Bounds) = 0;

protected:
    ~IPicture() = default;
};

// Reads Size bytes (0 or less: the rest of the stream) from Stream and decodes them.
// S_OK and the picture in Obj (counted) when IID is IPicture's; E_POINTER for a missing
// stream or result; E_NOINTERFACE for another interface; CTL_E_INVALIDPICTURE for data
// that is not a picture the loader reads, damaged pictures included.
HRESULT OleLoadPicture(IStream* Stream, std::int32_t Size, BOOL Runmode, const TGUID& IID, void** Obj);
