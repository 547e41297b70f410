#pragma once
// Icons and cursors: icon handles made from a colour bitmap and a mask, drawn with
// their transparent parts left out (DrawIcon, DrawIconEx); cursors loaded from the
// program's resources; and TIcon, the icon-file picture.
#include "platform/gfx/BitmapObject.h"
#include "platform/gfx/CodecIco.h"
#include "platform/gfx/Graphic.h"

struct TIconObject {
    TPixelSurface Image;        // alpha 0 where the icon is transparent
    bool IsIcon = true;         // false for a cursor
    int HotSpotX = 0, HotSpotY = 0;
};
using HICON = TIconObject*;
using HCURSOR = TIconObject*;

struct ICONINFO {
    BOOL fIcon = 1;
    DWORD xHotspot = 0, yHotspot = 0;
    HBITMAP hbmMask = nullptr;    // white where transparent; twice the height when there is no colour bitmap
    HBITMAP hbmColor = nullptr;
};

// The icon a colour bitmap and a mask make (both are copied; the caller keeps them).
HICON CreateIconIndirect(const ICONINFO* Info);
// New bitmaps of the icon's colours and mask, which the caller frees.
BOOL GetIconInfo(HICON Icon, ICONINFO* Info);
HICON CopyIcon(HICON Icon);
BOOL DestroyIcon(HICON Icon);
BOOL DestroyCursor(HCURSOR Cursor);
// An icon or cursor from the image of a decoded icon file.
HICON CreateIconFromImage(const TIconImage& Image, bool IsIcon);

enum : unsigned { DI_MASK = 1, DI_IMAGE = 2, DI_NORMAL = 3, DI_COMPAT = 4, DI_DEFAULTSIZE = 8 };
BOOL DrawIcon(HDC DC, int X, int Y, HICON Icon);
// Draws the icon stretched to Width x Height (its own size when 0). DI_IMAGE draws the
// colours over everything, DI_MASK the mask, DI_NORMAL the colours where the mask lets
// them through. A brush fills the rectangle first (flicker-free drawing).
BOOL DrawIconEx(HDC DC, int X, int Y, HICON Icon, int Width, int Height, unsigned Step, HBRUSH FlickerFree,
                unsigned Flags);

// A cursor or icon resource of the program (a null instance finds nothing: the system's
// own shapes belong to the window layer). Null when missing.
HCURSOR LoadCursor(HINSTANCE Instance, const char* Name);
// Where LoadCursor finds the system's shapes (a null instance and an IDC_ number): the
// window layer installs it.
void SetStockCursorSource(HCURSOR (*Source)(int Id));
HICON LoadIcon(HINSTANCE Instance, const char* Name);

class TIcon : public TGraphic {
public:
    TIcon();
    ~TIcon() override;

    void Assign(TPersistent* Source) override;
    bool Empty() const override { return !FHandle; }
    int Width() const override { return FHandle ? FHandle->Image.Width : 0; }
    int Height() const override { return FHandle ? FHandle->Image.Height : 0; }
    // An icon's size is its image's; setting it is refused, as on the platform.
    void SetWidth(int) override;
    void SetHeight(int) override;
    bool Transparent() const override { return true; }

    HICON Handle() const { return FHandle; }
    void SetHandle(HICON Value);   // takes ownership
    HICON ReleaseHandle();

    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    HICON FHandle = nullptr;
    TIconFile FFile;   // every image the file held, written back on save
};
