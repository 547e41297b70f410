/*
 * Loads pictures built in memory through TPicture, icons through the Win32-style icon calls and
 * drawings through a metafile, then checks the resulting graphic class, sizes and pixels. The
 * picture tests share two helpers, one that makes a two-image icon file and one that passes bytes
 * to a picture through a memory stream. Colours read back from a surface are 0xAARRGGBB, so red is
 * 0xFF0000 and blue 0x0000FF. Two tests also write a snapshot to look at.
 */
#include <gtest/gtest.h>

#include "platform/gfx/CodecBmp.h"
#include "platform/gfx/CodecPng.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/Resources.h"
#include "tests/platform/gfx/TextTestHelpers.h"
#include "tests/platform/gfx/PictureTestHelpers.h"

using namespace picture_test;

namespace {

void Load(TPicture& P, const TBytes& Data) {
    TMemoryStream s;
    // Empty data is skipped because the vector's pointer may then be null; the picture gets an
    // empty stream.
    if (!Data.empty()) s.WriteBuffer(Data.data(), static_cast<Int64>(Data.size()));
    // Writing leaves the position at the end, so without the rewind the load would start past the
    // last byte.
    s.SetPosition(0);
    P.LoadFromStream(&s);
}

TBytes IconFile() {
    TIconFile file;
    for (int size : {16, 32}) {
        TIconImage icon;
        icon.Image.Pixels = TPixelSurface(size, size, 0xFF0000FFu);
        icon.Image.BitsPerPixel = 24;
        // The mask holds one entry a pixel, not packed bits: 0 lets the picture show, 1 leaves
        // what is behind it.
        icon.Mask.assign(static_cast<std::size_t>(size) * size, 0);
        icon.Mask[0] = 1;   // the top-left pixel is transparent
        file.Images.push_back(icon);
    }
    return EncodeIco(file);
}

} // namespace

TEST(Picture, ChoosesTheGraphicClassByContent) {
    TCodecImage image;
    image.Pixels = Gradient(6, 5);
    image.BitsPerPixel = 24;
    GifFrameSpec f;
    f.Width = 2;
    f.Height = 2;
    f.Indices = {0, 1, 2, 3};
    struct Case { TBytes data; const char* kind; int width; };
    // The order matters: the GIF, with its two frames, is taken again as cases[3] after the loop.
    const Case cases[] = {
        {EncodeBmp(image), "bitmap", 6},
        {EncodePng(image), "png", 6},
        {IconFile(), "icon", 32},
        {MakeGif(2, 2, {0, 0xFF, 0xFF00, 0xFF0000}, {f, f}), "gif", 2},
        {MakeJpeg(Gradient(8, 8)), "jpeg", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TPicture picture;
        int changes = 0;
        picture.OnChange = [&](TObject*) { ++changes; };
        Load(picture, c.data);
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_GT(changes, 0);
        TGraphic* g = picture.Graphic();
        // Each of the five casts must agree with the expected kind, so a graphic of the wrong
        // class fails twice: once for the missing kind and once for the one found.
        const std::string kind = c.kind;
        EXPECT_EQ(dynamic_cast<TBitmap*>(g) != nullptr, kind == "bitmap");
        EXPECT_EQ(dynamic_cast<TPngImage*>(g) != nullptr, kind == "png");
        EXPECT_EQ(dynamic_cast<TIcon*>(g) != nullptr, kind == "icon");
        EXPECT_EQ(dynamic_cast<TGIFImage*>(g) != nullptr, kind == "gif");
        EXPECT_EQ(dynamic_cast<TJPEGImage*>(g) != nullptr, kind == "jpeg");

        // Saved and loaded again, it is the same picture.
        TMemoryStream saved;
        picture.SaveToStream(&saved);
        saved.SetPosition(0);
        TPicture again;
        again.LoadFromStream(&saved);
        EXPECT_EQ(again.Width(), picture.Width());
    }

    TPicture picture;
    Load(picture, cases[3].data);
    auto* gif = static_cast<TGIFImage*>(picture.Graphic());
    EXPECT_EQ(gif->FrameCount(), 2);
    try {
        Load(picture, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Invalid graphic format");
    }
    // The same pointer as before the failed load, so a refused stream neither replaces nor
    // recreates the graphic.
    EXPECT_EQ(picture.Graphic(), gif);   // the picture keeps what it had
}

TEST(Picture, DrawsPicturesWithTheirTransparency) {
    TBitmap target;
    target.SetSize(40, 40);
    target.Canvas()->Brush()->SetColor(clRed);
    target.Canvas()->FillRect(Rect(0, 0, 40, 40));

    TPicture icon;
    Load(icon, IconFile());
    target.Canvas()->Draw(0, 0, icon.Graphic());
    EXPECT_EQ(target.Surface().At(0, 0) & 0xFFFFFF, 0xFF0000u);   // the transparent pixel
    EXPECT_EQ(target.Surface().At(1, 0) & 0xFFFFFF, 0x0000FFu);

    TCodecImage half;
    half.Pixels = TPixelSurface(4, 4, 0x800000FFu);   // half-transparent blue
    half.HasAlpha = true;
    TPicture png;
    Load(png, EncodePng(half));
    // The square starts at 32, just past the 32 x 32 icon, so the PNG blends with plain red. Alpha
    // 0x80 is 128 of 255: red keeps 255 * 127 / 255 = 0x7F and blue gets 0x80, give or take 2 for
    // rounding.
    target.Canvas()->StretchDraw(Rect(32, 32, 40, 40), png.Graphic());
    const std::uint32_t mixed = target.Surface().At(35, 35);
    EXPECT_NEAR(int((mixed >> 16) & 0xFF), 0x7F, 2);
    EXPECT_NEAR(int(mixed & 0xFF), 0x80, 2);

    // A picture's bitmap replaces another kind of graphic.
    TBitmap* b = icon.Bitmap();
    EXPECT_TRUE(b->Empty());
    SaveSnapshot(target.Surface(), "picture-transparency");
}

TEST(Icon, IconsFromBitmapsDrawOnlyWhereTheMaskLetsThem) {
    HBITMAP color = CreateBitmap(4, 4, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    for (auto& p : color->Pixels.Pixels) p = 0xFF00FF00u;
    mask->Pixels.At(0, 0) = 0xFFFFFFFFu;   // white: transparent
    ICONINFO info;
    info.hbmColor = color;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    // The icon must have its own copies, since both bitmaps are deleted before it is first drawn.
    DeleteObject(color);
    DeleteObject(mask);
    ASSERT_NE(icon, nullptr);

    TPixelSurface s(8, 8, 0xFFFF0000u);
    HDC dc = CreateSurfaceDC(&s);
    // Drawn at (2, 2), the icon's masked pixel (0, 0) falls on (2, 2), which stays red, and its
    // pixel (1, 0) on (3, 2), which turns green.
    DrawIcon(dc, 2, 2, icon);
    EXPECT_EQ(s.At(2, 2), 0xFFFF0000u);
    EXPECT_EQ(s.At(3, 2), 0xFF00FF00u);
    // DI_MASK draws the mask alone. From 4 x 4 to 8 x 8 each mask pixel covers 2 x 2, so (0, 0)
    // shows the white one and (7, 7) comes from the black (3, 3).
    DrawIconEx(dc, 0, 0, icon, 8, 8, 0, nullptr, DI_MASK);
    EXPECT_EQ(s.At(0, 0), 0xFFFFFFFFu);   // stretched mask: white where transparent
    EXPECT_EQ(s.At(7, 7), 0xFF000000u);
    DeleteDC(dc);

    ICONINFO back;
    ASSERT_TRUE(GetIconInfo(icon, &back));
    EXPECT_EQ(back.hbmMask->Pixels.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(back.hbmColor->Pixels.At(1, 1), 0xFF00FF00u);
    // GetIconInfo hands out new bitmaps that the caller owns, apart from the icon itself.
    DeleteObject(back.hbmMask);
    DeleteObject(back.hbmColor);
    DestroyIcon(icon);

    HCURSOR cursor = LoadCursor(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCE(8011));
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->IsIcon);
    EXPECT_EQ(cursor->HotSpotX, 13);
    EXPECT_EQ(cursor->HotSpotY, 26);
    DestroyCursor(cursor);
    EXPECT_EQ(LoadCursor(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCE(9999)), nullptr);
}

TEST(Metafile, RecordedDrawingPlaysBackAsDrawnDirectly) {
    const std::vector<TPoint> polygon{{30, 5}, {55, 40}, {8, 35}};
    // One routine draws both the recording and the reference, so any difference in pixels comes
    // from recording, saving or playing back.
    auto drawDirectly = [&](TCanvas* c) {
        c->Pen()->SetColor(clNavy);
        c->Pen()->SetWidth(2);
        c->MoveTo(2, 2);
        c->LineTo(60, 10);
        c->Brush()->SetColor(clYellow);
        c->Polygon(polygon);
        c->Pen()->SetWidth(1);
        c->Rectangle(40, 45, 58, 58);
        c->Font()->SetName("Arial");
        c->Font()->SetHeight(-14);
        c->Font()->SetColor(clGreen);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(4, 42, "Ab");
    };

    TMetafile metafile;
    {
        // The inner scope destroys the recording canvas before the metafile is examined or saved.
        TMetafileCanvas mc(&metafile, nullptr);
        drawDirectly(&mc);   // through a plain canvas pointer: recorded all the same
    }
    ASSERT_FALSE(metafile.Empty());

    // Through a file and back.
    TMemoryStream file;
    metafile.SaveToStream(&file);
    file.SetPosition(0);
    TPicture loaded;
    loaded.LoadFromStream(&file);
    auto* back = dynamic_cast<TMetafile*>(loaded.Graphic());
    ASSERT_NE(back, nullptr);

    TBitmap played, direct;
    // Both start white at the same size, so pixels that no drawing touches compare equal too.
    for (TBitmap* b : {&played, &direct}) {
        b->SetSize(64, 64);
        b->Canvas()->Brush()->SetColor(clWhite);
        b->Canvas()->FillRect(Rect(0, 0, 64, 64));
    }
    const TRect bounds = back->Document().Header.Bounds;
    // Playing into the recorded bounds keeps the drawing at its own place and scale; another
    // rectangle would stretch it and the exact comparison below would fail.
    played.Canvas()->StretchDraw(bounds, back);
    drawDirectly(direct.Canvas());

    SaveSnapshot(played.Surface(), "metafile-played");
    EXPECT_EQ(played.Surface().Pixels, direct.Surface().Pixels);
    EXPECT_LT(Ink(played.Surface(), Rect(4, 42, 30, 60)), Ink(played.Surface(), Rect(0, 0, 64, 64)));
}
