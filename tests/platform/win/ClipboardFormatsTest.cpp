// Clipboard formats: blocks in any format by number and registered name, the two text
// formats reading each other, and pictures through the clipboard object.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/Picture.h"
#include "platform/rtl/CodePages.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ClipboardText.h"
#include "platform/win/SystemInfo.h"

namespace {

// Copies Size bytes into a new movable block and returns it unlocked. A successful
// SetClipboardData hands the block to the clipboard, so the tests never free what they put.
HGLOBAL Block(const void* Data, size_t Size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Size);
    std::memcpy(GlobalLock(block), Data, Size);
    GlobalUnlock(block);
    return block;
}

// Copies the whole block, as long as GlobalSize reports, so zero bytes inside it don't cut the
// result short. A handle that can't be locked gives an empty vector, which makes a failed read
// show up as a mismatch.
std::vector<Byte> Bytes(HGLOBAL Block) {
    const auto* data = static_cast<const Byte*>(GlobalLock(Block));
    if (data == nullptr) return {};
    std::vector<Byte> out(data, data + GlobalSize(Block));
    GlobalUnlock(Block);
    return out;
}

// The clipboard outlives a single test, so it is emptied on both sides: no test sees formats left
// by another.
struct ClipboardFormats : ::testing::Test {
    void SetUp() override { Clipboard()->Clear(); }
    void TearDown() override { Clipboard()->Clear(); }
};

TEST_F(ClipboardFormats, TextAndAPrivateBlockSetTogetherReadBackByteForByte) {
    const UINT cells = RegisterClipboardFormat("TRedIzevozUvuv Cells");
    const UINT never = RegisterClipboardFormat("Grid Column");
    // Registered formats get numbers from 0xC000 up, clear of the predefined ones such as CF_TEXT.
    ASSERT_GE(cells, 0xC000u);
    const char text[] = "a\tb\r\nв\tг\r\n";
    // Zeros in the middle and at the end show that the length comes from the block's size, not
    // from a terminator.
    const std::vector<Byte> binary{0x54, 0x50, 0x46, 0x30, 0x00, 0xFF, 0x00, 0x0B, 0x80, 0x00};

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_NE(SetClipboardData(CF_TEXT, Block(text, sizeof text)), nullptr);
    // The handle is kept because the block must be looked at again once a second one takes its
    // place under the same format.
    HGLOBAL first = Block("old", 3);
    EXPECT_EQ(SetClipboardData(cells, first), first);
    EXPECT_NE(SetClipboardData(cells, Block(binary.data(), binary.size())), nullptr);
    EXPECT_EQ(GlobalFlags(first), GMEM_INVALID_HANDLE) << "the block it replaced is freed";
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(cells));
    EXPECT_FALSE(IsClipboardFormatAvailable(never));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(Bytes(GetClipboardData(cells)), binary);
    std::vector<Byte> gotText = Bytes(GetClipboardData(CF_TEXT));
    EXPECT_EQ(gotText, std::vector<Byte>(text, text + sizeof text));
    EXPECT_EQ(GetClipboardData(never), nullptr);
    // Emptying takes effect within the open session: the next read already fails before the
    // clipboard is closed.
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(cells), nullptr);
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(cells));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardFormats, EachTextFormatReadsWhatTheOtherPut) {
    struct TCase {
        bool PutWide;
        WideString Wide;
        String Narrow;
    };
    const TCase cases[] = {
        {true, u"Ωλ", "??"},               // Greek has no Windows-1251 bytes
        {true, u"Жж 1", "Жж 1"},
        {false, u"Прибор №5", "Прибор №5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.Wide));
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // One format is put per case, with its terminator: two wide letters take (2 + 1) * 2 = 6
        // bytes. Reading the other format therefore needs a conversion.
        if (c.PutWide)
            SetClipboardData(CF_UNICODETEXT, Block(c.Wide.c_str(), (c.Wide.size() + 1) * 2));
        else
            SetClipboardData(CF_TEXT, Block(c.Narrow.c_str(), c.Narrow.size() + 1));
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), c.Narrow.c_str());
        const auto* wide = static_cast<const char16_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
        // Building a WideString from a null pointer would be undefined, so the test stops here if
        // the conversion gave nothing.
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(WideString(wide), c.Wide);
        CloseClipboard();
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    }
}

TEST_F(ClipboardFormats, ABitmapAssignedToTheClipboardComesBackWithItsPixels) {
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    // Seven 24-bit pixels take 21 bytes, padded to 24 in a DIB row, so a wrong stride would shift
    // the rows below.
    source.SetSize(7, 5);
    // Each pixel gets its own colour, (6, 4) for one being 0xC00120 + 0x2444 = 0xC02564, so
    // flipped rows or swapped channels can't pass.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) source.Canvas()->SetPixels(x, y, static_cast<TColor>(x * 0x200030 + y * 0x000911));

    Clipboard()->Assign(&source);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT)) << "assigning empties the clipboard first";

    TBitmap back;
    back.Assign(Clipboard());
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(back.Canvas()->Pixels(x, y), source.Canvas()->Pixels(x, y)) << x << "," << y;

    TPicture picture;
    picture.Assign(Clipboard());
    // The picture starts out empty and has to choose its graphic's class from what the clipboard
    // offers.
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(6, 4), source.Canvas()->Pixels(6, 4));

    TMetafile none;
    EXPECT_THROW(none.Assign(Clipboard()), Exception) << "no metafile on the clipboard";
}

TEST_F(ClipboardFormats, AMetafileAssignedToTheClipboardPlaysBackTheSame) {
    TMetafile source;
    source.SetWidth(40);
    source.SetHeight(30);
    {
        // The drawing reaches the metafile when its canvas is destroyed, so the canvas must go out
        // of scope before the metafile is assigned.
        TMetafileCanvas canvas(&source, nullptr);
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(Rect(5, 5, 20, 15));
    }
    Clipboard()->Assign(&source);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));

    TMetafile back;
    back.Assign(Clipboard());
    EXPECT_EQ(back.Width(), source.Width());
    EXPECT_EQ(back.Height(), source.Height());
    // Only the number of records is compared here; playing them below checks what they draw.
    ASSERT_EQ(back.Document().Records.size(), source.Document().Records.size());

    TBitmap shown;
    shown.SetSize(40, 30);
    shown.Canvas()->Draw(0, 0, &back);
    // The rectangle leaves out its right and bottom edges, covering x 5 to 19 and y 5 to 14: (10,
    // 10) lies inside it and (30, 25) outside.
    EXPECT_EQ(shown.Canvas()->Pixels(10, 10), clRed);
    EXPECT_NE(shown.Canvas()->Pixels(30, 25), clRed);

    TBitmap bitmap;
    EXPECT_THROW(bitmap.Assign(Clipboard()), Exception) << "no bitmap on the clipboard";
}

}  // namespace
