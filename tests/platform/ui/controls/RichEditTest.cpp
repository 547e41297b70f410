// The rich edit: rich text through its lines' streams, the selection's format, typing
// in the format before the caret, rendering a range and the size its content asks for.
#include <gtest/gtest.h>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextMeasure.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/controls/RichEdit.h"
#include "tests/support/HeadlessApp.h"

namespace {

// The string is built from the stream's size and not from a terminator, so the saved bytes can be
// compared whole.
String SaveLines(TRichEdit* edit) {
    TMemoryStream out;
    edit->Lines()->SaveToStream(&out);
    return String(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
}

void LoadLines(TRichEdit* edit, const String& data) {
    TMemoryStream in;
    in.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
    // Writing leaves the position at the end; without the rewind the load would find nothing to
    // read.
    in.SetPosition(0);
    edit->Lines()->LoadFromStream(&in);
}

// The edit is on a shown form and the message queue has run dry before a test body starts. The
// form owns the edit and the further ones that tests create.
struct RichFixture : ::testing::Test {
    HeadlessApp app;
    TForm* form = nullptr;
    TRichEdit* edit = nullptr;
    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 240);
        edit = new TRichEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 200, 100);
        form->Show();
        app.RunUntilIdle();
    }
};

TEST_F(RichFixture, RichTextRoundTripsThroughTheLines) {
    edit->SetText("Обычный жирный\r\nвторая");
    // Positions count from zero: the first word and its space take 0 to 7, the six letters to be
    // made bold and red 8 to 13.
    edit->SetSelStart(8);
    edit->SetSelLength(6);
    edit->SelAttributes()->SetStyle({fsBold});
    edit->SelAttributes()->SetColor(clRed);
    EXPECT_TRUE(edit->SelAttributes()->Style().contains(fsBold));
    String rtf = SaveLines(edit);
    ASSERT_EQ(rtf.compare(0, 6, "{\\rtf1"), 0);

    auto* other = new TRichEdit(form);
    other->SetParent(form);
    LoadLines(other, rtf);
    EXPECT_EQ(other->Text(), "Обычный жирный\r\nвторая");
    EXPECT_EQ(other->Lines()->Count(), 2);
    // Equal streams say more than equal text: the formats came through as well.
    EXPECT_EQ(SaveLines(other), rtf);
    // Position 9 is inside the bold red word, position 2 below inside the plain one before it.
    other->SetSelStart(9);
    other->SetSelLength(1);
    EXPECT_EQ(other->SelAttributes()->Color(), clRed);
    other->SetSelStart(2);
    EXPECT_FALSE(other->SelAttributes()->Style().contains(fsBold));

    other->SetPlainText(true);  // plain streams carry the text as it stands
    LoadLines(other, "{\\rtf1 not parsed}");
    EXPECT_EQ(other->Text(), "{\\rtf1 not parsed}");
}

TEST_F(RichFixture, TypedTextTakesTheFormatBeforeTheCaret) {
    // The space after a control word ends it and is not text, so this reads as a plain "a" and a
    // bold "b". The closing \par adds no line break to the text.
    LoadLines(edit, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a\\b b\\par}");
    EXPECT_EQ(edit->Text(), "ab");
    app.Focus(edit);
    // The caret stands after the bold "b". The typed "c" takes that format and joins its run,
    // which is why two runs are expected and not three.
    edit->SetSelStart(2);
    app.TypeText("c");
    TRichText t = edit->RichText();
    ASSERT_EQ(t.Runs.size(), 2u);
    EXPECT_EQ(t.Runs[1].Text, "bc");
    EXPECT_TRUE(t.Runs[1].Format.Style.contains(fsBold));
    EXPECT_EQ(t.Runs[0].Format.FontName, "Arial");
}

TEST_F(RichFixture, RendersARangeAndReportsTheSizeItNeeds) {
    TRect asked;
    int requests = 0;
    edit->OnResizeRequest = [&](TObject*, const TRect& r) {
        asked = r;
        ++requests;
    };
    // The mask has to ask for the resize event before the text is set, so that the first SetText
    // is already reported.
    edit->Perform(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    edit->SetText("one\r\ntwo\r\nthree");
    EXPECT_GE(requests, 1);
    EXPECT_GT(asked.Height(), 0);
    // The height asked for with three lines of text. The handler overwrites the rectangle at each
    // request, so the check after the next SetText also needs a new request to have come.
    int twoLines = asked.Height();
    edit->SetText("one");
    EXPECT_LT(asked.Height(), twoLines);

    TPixelSurface surface(120, 40);
    HDC dc = CreateSurfaceDC(&surface);
    FORMATRANGE fr;
    fr.hdc = fr.hdcTarget = dc;
    // At 96 pixels per inch a pixel is 1440 / 96 = 15 twips, so the 120 x 40 surface is 1800 x 600
    // twips.
    fr.rc = Rect(0, 0, 120 * 15, 40 * 15);  // twips
    fr.rcPage = fr.rc;
    // From the first character to the end of the text.
    fr.chrg = {0, -1};
    // With 1 as the first argument the range is drawn. The result is the position after the last
    // character that fitted: 3 for "one".
    EXPECT_EQ(edit->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&fr)), 3);
    // A null range lets go of what the control cached for formatting; it is sent while the device
    // context still exists.
    edit->Perform(EM_FORMATRANGE, 0, 0);
    DeleteDC(dc);
    int dark = 0;
    // The mask drops the top byte, so a pixel counts when its colour is anything but white.
    for (std::uint32_t px : surface.Pixels) dark += (px & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(dark, 10);  // the text was drawn
}

// The topmost row with ink between two columns of a surface; -1 when there is none.
int TopInk(const TPixelSurface& s, int fromX, int toX) {
    // Rows are the outer loop and go downwards, so the first pixel found is in the topmost inked
    // row. Column toX itself is not looked at.
    for (int y = 0; y < s.Height; ++y)
        for (int x = fromX; x < toX; ++x)
            if ((s.Pixels[static_cast<size_t>(y) * s.Width + x] & 0xFFFFFF) != 0xFFFFFF) return y;
    return -1;
}

TEST_F(RichFixture, AVerticalOffsetReadsBackSurvivesRichTextAndRaisesTheText) {
    edit->SetText("HH");
    edit->SetSelStart(1);
    edit->SetSelLength(1);
    CHARFORMAT raise;
    raise.dwMask = CFM_OFFSET;
    raise.yOffset = 40;  // twips
    raise.dwEffects = CFE_BOLD;  // not in the mask: left as it is
    EXPECT_EQ(edit->Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&raise)), 1);

    CHARFORMAT read;
    edit->Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(read.yOffset, 40);
    EXPECT_TRUE(read.dwMask & CFM_OFFSET);
    EXPECT_FALSE(read.dwEffects & CFE_BOLD);
    edit->SetSelStart(0);
    edit->SetSelLength(2);  // two offsets: the field is not the same over the selection
    // The same structure is filled again: the offset bit that was set for one letter is now
    // cleared, while the face, common to both letters, keeps its bit.
    edit->Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&read));
    EXPECT_FALSE(read.dwMask & CFM_OFFSET);
    EXPECT_TRUE(read.dwMask & CFM_FACE);

    auto* other = new TRichEdit(form);
    other->SetParent(form);
    LoadLines(other, SaveLines(edit));
    ASSERT_EQ(other->RichText().Runs.size(), 2u);
    EXPECT_EQ(other->RichText().Runs[1].Format.Offset, 40);
    // \dn counts half points downwards: 4 of them are 2 points or 40 twips, hence -40. The closing
    // brace ends the offset, so "c" is back at 0.
    LoadLines(other, "{\\rtf1 a{\\dn4 b}c\\par}");
    ASSERT_EQ(other->RichText().Runs.size(), 3u);
    EXPECT_EQ(other->RichText().Runs[1].Format.Offset, -40);
    EXPECT_EQ(other->RichText().Runs[2].Format.Offset, 0);

    // The raised "H" starts higher than the one on the baseline beside it.
    TPixelSurface surface(60, 40);
    HDC dc = CreateSurfaceDC(&surface);
    FORMATRANGE fr;
    fr.hdc = fr.hdcTarget = dc;
    fr.rc = Rect(0, 0, 60 * 15, 40 * 15);
    fr.rcPage = fr.rc;
    fr.chrg = {0, -1};
    edit->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&fr));
    DeleteDC(dc);
    // The width of one "H" divides the drawing: columns below it hold the plain letter, the next
    // equal stretch the raised one.
    TSize first = TextExtent(edit->Font()->Handle(), "H");
    int plain = TopInk(surface, 0, first.cx), raised = TopInk(surface, first.cx, 2 * first.cx);
    ASSERT_GE(plain, 0);
    // 40 / 15 is 2.67, rounded to 3 pixels.
    EXPECT_EQ(plain - raised, 3);  // 40 twips at 96 pixels per inch
}

}  // namespace
