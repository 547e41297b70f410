// The chart procedures unit's start-up, hooks, controls, resources, antialiasing,
// addresses, editor options and the form-text converter.
#include <gtest/gtest.h>

#include <memory>

#include "charts/canvas/DiaEditorOptions.h"
#include "charts/canvas/DiaPalette.h"
#include "charts/canvas/DiaProcsUnit.h"
#include "charts/canvas/DiaTextProcs.h"
#include "charts/canvas/DiaTextToXML.h"
#include "platform/gfx/Drawing.h"
#include "platform/rtl/Streams.h"
#include "platform/sys/Shell.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Buttons.h"
#include "tests/charts/canvas/DiaPanelFixtures.h"
#include "tests/support/HeadlessApp.h"

namespace {

// The length comes from the stream's size, because the bytes carry no closing zero.
String StreamText(TMemoryStream& Stream) {
    return String(static_cast<const char*>(Stream.Memory()), std::size_t(Stream.Size()));
}

// Emptying the stream first keeps the tail of a longer old text from staying behind. The position
// ends up after the text, so the converter cannot count on finding it at the start.
void SetStreamText(TMemoryStream& Stream, const String& Text) {
    Stream.SetSize(0);
    Stream.WriteBuffer(Text.data(), Int64(Text.size()));
}

String XMLOf(const String& FormText, bool Header = false) {
    TMemoryStream stream;
    SetStreamText(stream, FormText);
    ConvertTextToXML(&stream, Header);
    return StreamText(stream);
}

} // namespace

// Start followed by finish gives a known state whichever tests ran earlier. Constructing a panel
// is then enough to start the unit again, which the refilled palette of 20 colours and the hand
// cursor show.
TEST(DiaProcsUnit, PanelStartsTheUnitWithPaletteAndHandCursor) {
    HeadlessApp app;
    // Whatever ran before in this process, the unit starts from its finished state.
    StartDiaProcsUnit();
    FinishDiaProcsUnit();
    EXPECT_TRUE(ColorPalette.empty());
    EXPECT_EQ(GetDefaultColor(3), 0xFF0000) << "an emptied palette still answers the default colours";
    {
        TTestPanel panel(nullptr);
        EXPECT_EQ(ColorPalette.size(), 20u);
        HCURSOR hand = Screen->Cursors(crDiaHand);
        ASSERT_NE(hand, nullptr);
        EXPECT_NE(hand, Screen->Cursors(crDefault)) << "the program's own hand, not the default arrow";
    }
    DiaFieldsSeparator = ";";
}

TEST(DiaProcsUnit, TranslationHooksAndEnablingControls) {
    EXPECT_EQ(DiaTranslateString("Series"), "Series");
    // The hooks are global and outlive the test, so each is set back to null after use. For the
    // control hook this matters most: it captures local variables by reference, which would dangle
    // once the test returns.
    DiaTranslateStringHook = [](const String& S) { return "[" + S + "]"; };
    EXPECT_EQ(DiaTranslateString("Series"), "[Series]");
    DiaTranslateStringHook = nullptr;

    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    auto* a = new TButton(form);
    auto* b = new TButton(form);
    TControl* skipped = nullptr;
    int calls = 0;
    // High is the last index of the skip list, not its length. A call without a list arrives with
    // a negative one, so Skip may be read only after that check.
    DiaTranslateHook = [&](TControl*, TControl* const* Skip, Integer High) {
        ++calls;
        skipped = High >= 0 ? Skip[0] : nullptr;
    };
    DiaTranslateControl(form);
    TControl* skip[] = {b};
    DiaTranslateControl(form, skip, 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(skipped, b);
    DiaTranslateHook = nullptr;
    DiaTranslateControl(form);   // no hook, nothing happens

    TControl* controls[] = {a, nullptr, b};
    // The last argument is again the highest index: 2 covers all three entries, and the null one
    // is passed over. The later call with 0 reaches only the first button, so the second stays
    // disabled.
    EnableControls(false, controls, 2);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    EnableControls(true, controls, 0);
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
}

TEST(DiaProcsUnit, BitmapsFromResourcesAndCheckBoxes) {
    TBitmap bitmap;
    DiaLoadBitmap(&bitmap, "NoSuchBitmap", "RUZFILT");
    EXPECT_GT(bitmap.Width(), 0) << "the second name when the first is missing";
    TBitmap none;
    // With both names missing the bitmap stays empty, and no exception is raised.
    DiaLoadBitmap(&none, "NoSuchBitmap", "NorThis");
    EXPECT_EQ(none.Width(), 0);

    TBitmap boxes;
    boxes.SetSize(60, 20);
    boxes.Canvas()->Brush()->SetColor(clWhite);
    boxes.Canvas()->FillRect(TRect{0, 0, 60, 20});
    // The boxes stand 20 pixels apart, so a pixel of the unchecked box is compared with the one 20
    // columns to its right in the checked box. Pixel (13, 13) is the first one diagonally outside
    // a 13 x 13 box and must keep the white background.
    DiaDrawCheckBox(0, 0, boxes.Canvas(), false, clWhite, true);
    DiaDrawCheckBox(20, 0, boxes.Canvas(), true, clWhite, true);
    DiaDrawCheckBox(40, 0, boxes.Canvas(), true, clWhite, false);
    int differ = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) differ += boxes.Surface().At(x, y) != boxes.Surface().At(x + 20, y);
    EXPECT_GT(differ, 0) << "the checked box shows its mark";
    EXPECT_EQ(boxes.Surface().At(13, 13) & 0xFFFFFF, 0xFFFFFFu) << "13 x 13 only";
}

// The picture is black up to column 19 and white from column 20, with bevel and 3D view off so
// that nothing else is drawn. The returned bitmap belongs to the caller, hence the unique_ptr.
TEST(DiaProcsUnit, AntiAliasSoftensThePanelPicture) {
    TTestPanel panel(nullptr);
    panel.SetBounds(0, 0, 40, 30);
    panel.SetView3D(false);
    panel.SetColor(clWhite);
    panel.SetBevelOuter(bvNone);
    panel.Content = [](TTestPanel* p, const TRect&) {
        p->Canvas()->Brush()->SetColor(clBlack);
        p->Canvas()->FillRect(TRect{0, 0, 20, 30});
    };
    std::unique_ptr<TBitmap> soft(DiaAntiAlias(&panel));
    ASSERT_EQ(soft->Width(), 40);
    EXPECT_EQ(soft->Height(), 30);
    EXPECT_EQ(soft->PixelFormat(), pf24bit);
    // Each pixel is the mean of itself and its right and lower neighbours.
    const COLORREF edge = PixelToColorRef(soft->Surface().At(19, 15));
    // Column 19 is black itself but has a white neighbour on its right, so its mean must lie
    // strictly between 0 and 255.
    EXPECT_GT(GetRValue(edge), 0) << "the hard edge is blurred";
    EXPECT_LT(GetRValue(edge), 255);
}

// The recorded requests are shared by the whole process. They are cleared before the call, so that
// exactly one is counted, and again afterwards for the tests that follow.
TEST(DiaProcsUnit, GotoURLAsksTheShell) {
    ClearShellRequests();
    DiaGotoURL(nullptr, "https://example.com/");
    const auto requests = ShellRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].File, "https://example.com/");
    EXPECT_EQ(requests[0].Operation, "open");
    ClearShellRequests();
}

TEST(DiaEditorOptions, ReadBackWhatWasSavedElseTheDefault) {
    EXPECT_TRUE(DiaReadBoolOption("NoSuchOption", true));
    EXPECT_EQ(DiaReadIntegerOption("NoSuchOption", 7), 7);
    EXPECT_EQ(DiaReadStringOption("NoSuchOption", "x"), "x");
    DiaSaveBoolOption("Bool", false);
    DiaSaveIntegerOption("Int", 42);
    DiaSaveStringOption("Text", "abc");
    // The defaults passed here differ from the saved values, so a read that fell back to its
    // default would be noticed.
    EXPECT_FALSE(DiaReadBoolOption("Bool", true));
    EXPECT_EQ(DiaReadIntegerOption("Int", 0), 42);
    EXPECT_EQ(DiaReadStringOption("Text", ""), "abc");
    EXPECT_EQ(DiaReadIntegerOption("Text", 5), 5) << "a value of another type reads as the default";
}

TEST(DiaTextToXML, ObjectsPropertiesAndHeader) {
    EXPECT_EQ(DiaDefaultXMLEncoding(), "ISO-8859-1");
    EXPECT_EQ(XMLOf("object Chart1: TChart\r\n  Left = 8\r\nend\r\n", true),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              "<TChart Name=\"Chart1\">\r\n"
              "  <Left value=\"8\"/>\r\n"
              "</TChart>\r\n");
    // An object with nothing inside becomes one self-closing tag, and without the header flag no
    // XML declaration is written.
    EXPECT_EQ(XMLOf("object Series1: TLineSeries\r\nend\r\n"), "<TLineSeries Name=\"Series1\"/>\r\n");
}

// Each part of a dotted name becomes an element, and neighbouring lines share the parts they have
// in common: Title stays open from Font to Text and closes when Legend begins. Quotes of the form
// text are kept in the value, with inner double quotes escaped. The closing bracket of a list and
// the end of a collection sit on the last entry's line and must not end up in the output.
TEST(DiaTextToXML, DottedNamesListsAndCollections) {
    const String form = "object Chart1: TChart\r\n"
                        "  Title.Font.Color = clRed\r\n"
                        "  Title.Font.Name = 'Arial'\r\n"
                        "  Title.Text.Strings = (\r\n"
                        "    'first'\r\n"
                        "    'second')\r\n"
                        "  Legend.Visible = False\r\n"
                        "  Tag = <>\r\n"
                        "  Bands = <\r\n"
                        "    item\r\n"
                        "      Width = 2\r\n"
                        "    end>\r\n"
                        "  object Axis: TAxis\r\n"
                        "    Hint = 'a \"b\"'\r\n"
                        "  end\r\n"
                        "end\r\n";
    EXPECT_EQ(XMLOf(form), "<TChart Name=\"Chart1\">\r\n"
                           "  <Title>\r\n"
                           "    <Font>\r\n"
                           "      <Color value=\"clRed\"/>\r\n"
                           "      <Name value=\"'Arial'\"/>\r\n"
                           "    </Font>\r\n"
                           "    <Text>\r\n"
                           "      <Strings>\r\n"
                           "        <String value=\"'first'\"/>\r\n"
                           "        <String value=\"'second'\"/>\r\n"
                           "      </Strings>\r\n"
                           "    </Text>\r\n"
                           "  </Title>\r\n"
                           "  <Legend>\r\n"
                           "    <Visible value=\"False\"/>\r\n"
                           "  </Legend>\r\n"
                           "  <Tag value=\"\"/>\r\n"
                           "  <Bands>\r\n"
                           "    <item>\r\n"
                           "      <Width value=\"2\"/>\r\n"
                           "    </item>\r\n"
                           "  </Bands>\r\n"
                           "  <TAxis Name=\"Axis\">\r\n"
                           "    <Hint value=\"'a &quot;b&quot;'\"/>\r\n"
                           "  </TAxis>\r\n"
                           "</TChart>\r\n");
}

// The first line converts well and the second does not, so output written to the stream as it is
// made would already show. The text must come back unchanged, without even the header asked for.
TEST(DiaTextToXML, UnknownLineLeavesTheStreamAlone) {
    const String form = "object Chart1: TChart\r\n  what is this\r\nend\r\n";
    TMemoryStream stream;
    SetStreamText(stream, form);
    try {
        ConvertTextToXML(&stream, true);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Wrong DFM format: what is this");
    }
    EXPECT_EQ(StreamText(stream), form);
}
