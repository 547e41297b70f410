// The test driver: boxes answered from a queue, input routed as the window system
// routes it, names, clock, and snapshots.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/win/Input.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemInfo.h"
#include "tests/platform/win/TestWindows.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Snapshots.h"

using testwin::Make;

namespace {
// Tests HeadlessApp from the outside: each test creates an app, then its windows or forms, drives
// them through the app and checks what arrived. Windows under test get a handler that appends the
// messages of a chosen range to a vector owned by the test, and that vector is compared with the
// expected order of messages. Time moves by explicit calls on the app, so the double-click case
// needs no real waiting. The last test reads a saved picture back with libpng instead of relying
// on the driver's own view of it.
struct Seen {
    UINT Msg;
    WPARAM WParam;
    TPoint At;
};
// The range includes both ends: WM_MOUSEMOVE to WM_MBUTTONDBLCLK takes in the buttons but not the
// wheel, whose number is one higher. The handler keeps a reference to the log, so the vector must
// exist whenever a message in the range can arrive. It returns false for recorded messages too, so
// recording does not change the result.
testwin::THandler Recorder(std::vector<Seen>& log, UINT first, UINT last) {
    return [&log, first, last](HWND, TMessage& m) {
        if (m.Msg >= first && m.Msg <= last) log.push_back({m.Msg, m.WParam, LParamToPoint(m.LParam)});
        return false;
    };
}
std::vector<UINT> Messages(const std::vector<Seen>& log) {
    std::vector<UINT> out;
    for (auto& s : log) out.push_back(s.Msg);
    return out;
}
}  // namespace

TEST(HeadlessDriver, BoxesAreRecordedAndAnsweredFromTheQueue) {
    HeadlessApp app;
    // Answers are used in the order they are queued. The optional second argument is text the box
    // has to contain, here part of the question asked below.
    app.AnswerNextBox(IDNO, "Перейти в режим");
    app.AnswerNextBox(IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Нет связи.\n\rПерейти в режим конфигурации?", "Конфигуратор",
                         MB_YESNO | MB_ICONEXCLAMATION),
              IDNO);
    EXPECT_EQ(Application->MessageBox("Устройство не опознано!", "Конфигуратор", MB_OK), IDOK);
    ASSERT_EQ(app.Boxes().size(), 2u);
    EXPECT_EQ(app.Boxes()[0].Caption, "Конфигуратор");
    // The box was shown with both values in one flags word, 0x04 | 0x30 = 0x34; Icon and Buttons
    // each return their own part of it.
    EXPECT_EQ(app.Boxes()[0].Icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(app.Boxes()[0].Buttons(), static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(app.Boxes()[1].Answer, IDOK);
}

TEST(HeadlessDriver, UnexpectedOrMismatchedBoxesAreProblems) {
    HeadlessApp app;
    std::vector<String> problems;
    app.OnProblem = [&](const String& p) { problems.push_back(p); };

    // No answer queued: reported with the box's text, answered with its default button.
    EXPECT_EQ(MessageBox(nullptr, "Выйти из программы?", "", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // An answer the box has no button for, and a box with other words than expected.
    app.AnswerNextBox(IDYES);
    // The unusable IDYES is spent on this box. If it stayed queued, the next box would take it and
    // the third problem would not mention the expected words.
    EXPECT_EQ(MessageBox(nullptr, "Готово", "", MB_OK), IDOK);
    app.AnswerNextBox(IDOK, "Ошибка");
    MessageBox(nullptr, "Готово", "", MB_OK);

    // This must stop the test on failure, because the lines below index the vector.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("Выйти из программы?"), String::npos);
    EXPECT_NE(problems[1].find("no button"), String::npos);
    EXPECT_NE(problems[2].find("Ошибка"), String::npos);
}

TEST(HeadlessDriver, AClickGoesToTheChildUnderThePointerInItsCoordinates) {
    HeadlessApp app;
    std::vector<Seen> log;
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 300, 200));
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(50, 40, 100, 50), top, Recorder(log, WM_MOUSEMOVE, WM_MBUTTONDBLCLK));
    // The point is in top's coordinates. The child starts at (50, 40), so (60, 45) becomes (10, 5)
    // in the child.
    app.Click(top, {60, 45});
    EXPECT_EQ(Messages(log), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(log[1].At, Point(10, 5));
    // The button's flag is set in the press and already cleared in the release, as the state after
    // the event.
    EXPECT_EQ(log[1].WParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_EQ(log[2].WParam & MK_LBUTTON, 0u);
    EXPECT_EQ(GetActiveWindow(), top);

    log.clear();
    // Only the child has a recorder, so the empty log tells nothing about what top receives
    // instead.
    EnableWindow(child, FALSE);
    app.Click(top, {60, 45});
    EXPECT_TRUE(log.empty());  // a disabled window gets nothing
}

struct DoubleClickCase {
    bool classWantsThem;
    std::vector<UINT> expected;
    // GoogleTest prints the parameter with this operator, so a failing case is named in words.
    friend std::ostream& operator<<(std::ostream& os, const DoubleClickCase& c) {
        return os << (c.classWantsThem ? "class with double clicks" : "class without double clicks");
    }
};
class DriverDoubleClick : public ::testing::TestWithParam<DoubleClickCase> {};
TEST_P(DriverDoubleClick, BecomesADoubleClickMessageOnlyForClassesThatAskForIt) {
    HeadlessApp app;
    std::vector<Seen> log;
    // The range starts at WM_LBUTTONDOWN, which leaves out the mouse moves that a click also
    // sends.
    HWND w = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr,
                  Recorder(log, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK), 0, GetParam().classWantsThem);
    app.DoubleClick(w, {10, 10});
    EXPECT_EQ(Messages(log), GetParam().expected);

    // Two clicks further apart in time than the double-click time stay two clicks.
    log.clear();
    // No time has passed since the double click, yet a plain press is expected: a finished double
    // click must not pair with the click after it.
    app.Click(w, {10, 10});
    app.Advance(GetDoubleClickTime() + 1);
    app.Click(w, {10, 10});
    EXPECT_EQ(Messages(log), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}
// Only the second press differs between the classes; its release arrives as WM_LBUTTONUP either
// way.
INSTANTIATE_TEST_SUITE_P(
    Classes, DriverDoubleClick,
    ::testing::Values(
        DoubleClickCase{true, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        DoubleClickCase{false, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}}));

TEST(HeadlessDriver, CaptureTakesTheMouseAndTheWheelGoesToTheFocus) {
    HeadlessApp app;
    std::vector<Seen> log, other;
    HWND top = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 300, 300));
    HWND a = Make(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 100, 100), top, Recorder(log, WM_MOUSEMOVE, WM_MOUSEWHEEL));
    HWND b = Make(WS_CHILD | WS_VISIBLE, Bounds(150, 150, 100, 100), top, Recorder(other, WM_MOUSEMOVE, WM_MOUSEWHEEL));
    app.MouseDown(a, {10, 10});
    SetCapture(a);
    // Window a lies at top's origin, so (200, 200) is the same point in both, and b covers 150 to
    // 250 on each axis. Without the capture, b would log messages here.
    app.Drag(a, {10, 10}, {200, 200}, 2);  // ends over b
    ReleaseCapture();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(log.back().Msg, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(log.back().At, Point(200, 200));  // outside a, in a's coordinates

    log.clear();
    app.Focus(a);
    // The pointer is over b while a has the focus, so an entry in a's log shows that the focus
    // decides.
    app.Wheel(b, {5, 5}, -WHEEL_DELTA);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().Msg, static_cast<UINT>(WM_MOUSEWHEEL));
    // The wheel's movement is a signed number in the high word: -120 is stored as 0xFF88, and the
    // cast to SHORT restores the sign.
    EXPECT_EQ(static_cast<SHORT>(HIWORD(log.back().WParam)), -WHEEL_DELTA);
}

TEST(HeadlessDriver, KeysFollowTheShiftStateAndTextArrivesAsCharacters) {
    HeadlessApp app;
    std::vector<unsigned> chars;
    bool shiftSeenInKeyDown = false;
    HWND w = Make(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, [&](HWND, TMessage& m) {
        if (m.Msg == WM_CHAR) chars.push_back(static_cast<unsigned>(m.WParam));
        // Each press of A overwrites the flag, so the final value comes from the second press,
        // made with Shift held. GetKeyState returns a negative number while a key is down.
        if (m.Msg == WM_KEYDOWN && m.WParam == 'A') shiftSeenInKeyDown = GetKeyState(VK_SHIFT) < 0;
        return false;
    });
    app.Focus(w);
    app.KeyPress('A');
    app.KeyDown(VK_SHIFT);
    app.KeyPress('A');
    app.KeyPress('1');
    app.KeyUp(VK_SHIFT);
    app.KeyPress(VK_RETURN);
    app.KeyPress(VK_LEFT);  // types nothing
    app.TypeText("Яр");
    EXPECT_TRUE(shiftSeenInKeyDown);
    EXPECT_EQ(chars, (std::vector<unsigned>{'a', 'A', '!', '\r', 0xDF, 0xF0}));  // Windows-1251 bytes
}

TEST(HeadlessDriver, FindsFormsAndTheirComponentsByName) {
    HeadlessApp app;
    auto* form = app.CreateForm<testwin::TTestForm>();
    form->SetName("PortSettings_Form");
    auto* button = new TComponent(form);
    button->SetName("Ok_Button");
    EXPECT_EQ(app.Find("PortSettings_Form"), form);
    EXPECT_EQ(app.Find("PortSettings_Form.Ok_Button"), button);
    // A component is also found without its form's name, and letter case does not matter.
    EXPECT_EQ(app.Find("ok_button"), button);
    EXPECT_EQ(app.Find("Missing"), nullptr);
    EXPECT_EQ(app.Find<testwin::TTestForm>("PortSettings_Form"), form);
}

TEST(HeadlessDriver, SavesAWindowsClientAreaAsPng) {
    HeadlessApp app;
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 200, 150));
    HWND child = Make(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 40, 30), top);
    // Finishes pending work first, so that a late paint does not cover the pixel marked below.
    app.RunUntilIdle();
    // Stand in for painting: mark the child's first pixel on the shared surface.
    TPaintTarget t;
    ASSERT_TRUE(GetPaintTarget(child, &t));
    // Origin is where the child's client area begins on the shared surface, so no offset is added
    // for pixel (0, 0). The value is alpha, red, green, blue from the high byte down.
    t.Surface->At(t.Origin.X, t.Origin.Y) = 0xFF102030u;
    EXPECT_EQ(app.Pixel(child, 0, 0), 0xFF102030u);

    auto file = SnapshotPath("headless-driver-snapshot.png");
    ASSERT_TRUE(app.SaveToPNG(child, file));
    png_image image{};
    // libpng's simplified reader rejects a structure whose version is not set.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    // The format has to be chosen before the buffer is sized: three bytes a pixel give 40 * 30 * 3
    // = 3600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 40u);
    EXPECT_EQ(image.height, 30u);
    EXPECT_EQ(pixels[0], 0x10);
    EXPECT_EQ(pixels[1], 0x20);
    EXPECT_EQ(pixels[2], 0x30);
    std::remove(file.c_str());
    // A file that cannot be created is reported through the result.
    EXPECT_FALSE(app.SaveToPNG(top, "/nonexistent-folder/x.png"));
}
