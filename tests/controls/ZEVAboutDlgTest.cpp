// The about box as the main window shows it, its variants, the shell's about box, and
// the dialog base.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/ZEVAboutDlg.h"
#include "controls/ZEVButton.h"
#include "controls/ZEVLabel.h"
#include "controls/base/ZEVSysIn.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Images.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/ShellAbout.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Snapshots.h"

namespace {

// Shared by the box set-up and the shell test, so both compare against the very same text.
constexpr const char* AboutAppName = "Конфигуратор КВР - ЗУВ - Ярен-М";

// A 32 x 32 icon: a green disc with a navy ring, transparent around it.
std::unique_ptr<TIcon> AboutDiscIcon() {
    TBitmap colour, mask;
    // An icon is drawn from two bitmaps: Windows ANDs the screen with the mask, then XORs the
    // colour on top. White in the mask with black in the colour leaves the background as it was,
    // hence the two full fills; black in the mask lets the disc's own colours through.
    colour.SetSize(32, 32);
    mask.SetSize(32, 32);
    colour.Canvas()->Brush()->SetColor(clBlack);
    colour.Canvas()->FillRect({0, 0, 32, 32});
    colour.Canvas()->Brush()->SetColor(clGreen);
    colour.Canvas()->Pen()->SetColor(clNavy);
    colour.Canvas()->Pen()->SetWidth(3);
    colour.Canvas()->Ellipse(2, 2, 30, 30);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect({0, 0, 32, 32});
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->Pen()->SetColor(clBlack);
    mask.Canvas()->Ellipse(2, 2, 30, 30);
    ICONINFO info;
    info.hbmColor = colour.Handle();
    info.hbmMask = mask.Handle();
    auto icon = std::make_unique<TIcon>();
    // CreateIconIndirect makes its own copies of both bitmaps, so colour and mask may go away when
    // this function returns.
    icon->SetHandle(CreateIconIndirect(&info));
    return icon;
}

class AboutBox : public ControlsTest {
protected:
    // Shows the box; Look runs on its form once it is up, then OK is clicked (unless
    // Look closed it). Answers what Execute answered.
    bool Show(TZEVAboutDlg* Box, std::function<void(TCustomForm*)> Look) {
        // Set by OnCustomize, which hands over the form as its Sender. It stays null if the event
        // never comes or the sender is no form, and the timer handler checks for that.
        TCustomForm* shown = nullptr;
        Box->OnCustomize = [&](TObject* Sender) { shown = dynamic_cast<TCustomForm*>(Sender); };
        // Execute comes back only once the box is closed, so the checks have to run from inside
        // it. A timer does that: it fires while Execute is waiting.
        auto* timer = new TTimer(&app.App());
        timer->SetInterval(10);
        timer->OnTimer = [&, timer](TObject*) {
            // Switched off first, because Look and the click may handle messages and a second tick
            // would run Look again.
            timer->SetEnabled(false);
            ASSERT_NE(shown, nullptr);
            Look(shown);
            if (shown->Visible()) app.Click(shown->FindComponent("OKButton"));
        };
        const bool result = Box->Execute();
        // The application owns the timer, so without this each call would leave one behind for the
        // rest of the run.
        delete timer;
        return result;
    }
    template <class T>
    static T* Part(TCustomForm* Form, const char* Name) {
        // A missing component and one of another type both end as null here. EXPECT is used
        // because ASSERT needs a function returning void; the failure names the component and the
        // caller still gets the null.
        auto* part = dynamic_cast<T*>(Form->FindComponent(Name));
        EXPECT_NE(part, nullptr) << Name;
        return part;
    }
    // The box as the main window sets it up.
    TZEVAboutDlg* MainWindowBox() {
        // The shown form owns the box, so the tests do not delete it.
        auto* box = new TZEVAboutDlg(ShownForm());
        box->SetIconStyle(isStandard);
        // The icon is destroyed at the end of this statement, so the set-up relies on the box not
        // holding on to the pointer.
        box->SetIcon(AboutDiscIcon().get());
        box->SetVersion("Версия 1.9.1.1");
        box->SetCopyright("© Изготовитель приборов");
        // Only the web link is set, no mail address, so one test sees both a shown and a hidden
        // link label.
        box->SetJump("http://127.0.0.1/");
        box->SetAppname(AboutAppName);
        box->SetDescription(
            "Программа-конфигуратор предназначена для настройки параметров приборов КВР-01.RS, КВР-01.E, "
            "ЗУВ-03.RS, ЗУВ-03.RS.Р, ЗУВ-03.E, Ярен-М.RS, Ярен-М.RS.Р, Ярен-М.E. Имеет удобный графический "
            "интерфейс, позволяющий легко работать с программой.");
        return box;
    }
};

TEST_F(AboutBox, TheMainWindowsBoxShowsItsTextsAndClosesWithOK) {
    app.App().SetTitle("Конфигуратор");
    TZEVAboutDlg* box = MainWindowBox();
    // Shows that the lambda really ran; otherwise its expectations would be skipped without a
    // failure.
    bool looked = false;
    const bool result = Show(box, [&](TCustomForm* form) {
        looked = true;
        // With no caption title set, the caption is built from the application's title, not from
        // the name given by SetAppname.
        EXPECT_EQ(form->Caption(), "Info Конфигуратор...");
        auto* image = Part<TImage>(form, "Image");
        EXPECT_EQ(image->Left(), 13);
        EXPECT_TRUE(image->Visible());
        auto* name = Part<TZEVSimpleLabel>(form, "lblAppName");
        EXPECT_EQ(name->Caption(), AboutAppName);
        EXPECT_EQ(name->Left(), 60);
        EXPECT_EQ(name->Top(), 12);
        EXPECT_EQ(name->Font()->Name(), "Arial");
        EXPECT_TRUE(name->Font()->Style().contains(fsBold));
        EXPECT_EQ(name->Font()->Size(), 22);
        EXPECT_EQ(Part<TZEVSimpleLabel>(form, "lblVersion")->Caption(), "Версия 1.9.1.1");
        EXPECT_EQ(Part<TZEVSimpleLabel>(form, "lblCopyright")->Caption(), "© Изготовитель приборов");
        EXPECT_TRUE(Part<TZEVSimpleLabel>(form, "lblJump")->Visible());
        EXPECT_FALSE(Part<TZEVSimpleLabel>(form, "lblEMail")->Visible());
        EXPECT_EQ(Part<TZEVSimpleLabel>(form, "lblinfo1")->Caption(), "Available Memory:\rPlatform, CPU:");
        // The expected text is built from the running machine's own values, so it holds anywhere.
        // Each \r starts a new line, which keeps the values level with the two headings in
        // lblinfo1.
        EXPECT_EQ(Part<TZEVSimpleLabel>(form, "lblinfo2")->Caption(),
                  std::to_string(ZEVSIMemTotal() / 1024) + " KB\r" + std::to_string(ZEVSIProcessorCount()) + "x " +
                      ZEVSIProcessorTypeStr() + " or compatible");
        auto* ok = Part<TZEVButton>(form, "OKButton");
        EXPECT_EQ(ok->Caption(), "OK");
        // The margins of 6 are measured in the client area, so the window's border does not count.
        EXPECT_EQ(ok->Left() + ok->Width(), form->ClientWidth() - 6);
        EXPECT_EQ(form->ClientHeight(), ok->Top() + ok->Height() + 6);
        EXPECT_FALSE(Part<TZEVButton>(form, "CustomButton")->Visible());
        EXPECT_EQ(form->Width(), 410);  // 440 less 30 for the standard icon
        EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("about_box.png")));
    });
    EXPECT_TRUE(looked);
    EXPECT_TRUE(result);
    // The box has no form left after Execute, so pointers got from Part are for use inside Look
    // only.
    EXPECT_EQ(box->DialogForm(), nullptr);
}

TEST_F(AboutBox, TheExtendedIconGetsADropShadow) {
    auto* box = new TZEVAboutDlg(ShownForm());
    // No icon style is set: the extended one is what a new box starts with.
    box->SetIcon(AboutDiscIcon().get());
    box->SetVersion("Version 2.0");
    box->SetEMail("service@127.0.0.1");
    Show(box, [&](TCustomForm* form) {
        auto* image = Part<TImage>(form, "Image");
        EXPECT_EQ(image->Width(), 72);  // twice the icon and 8
        // The name starts 8 pixels right of the image, whose width is 2 x 32 + 8 = 72, so 80
        // pixels from the image's left edge.
        EXPECT_EQ(Part<TZEVSimpleLabel>(form, "lblAppName")->Left(), image->Left() + 72 + 8);
        EXPECT_EQ(Part<TZEVSimpleLabel>(form, "lblAppName")->Top(), 24);
        EXPECT_TRUE(Part<TZEVSimpleLabel>(form, "lblEMail")->Visible());
        // The shadow: grey along the bottom and the right, the face colour in the corner.
        const auto at = [&](int X, int Y) { return app.Pixel(form->Handle(), image->Left() + X, image->Top() + Y) & 0xFFFFFF; };
        // Points count from the image's corner. It covers 0 to 71 each way, so row 70 and column
        // 70 lie just inside the bottom and right edges, where the shadow falls.
        EXPECT_EQ(at(40, 70), 0x808080u);
        EXPECT_EQ(at(70, 40), 0x808080u);
        EXPECT_EQ(at(2, 70), 0xD4D0C8u);
        EXPECT_EQ(at(0, 30), 0x000000u);  // the black frame
        EXPECT_TRUE(app.SaveToPNG(form, SnapshotPath("about_box_extended.png")));
    });
}

TEST_F(AboutBox, WithoutAnIconTheFormIs340WideAtAnyResolution) {
    for (int ppi : {96, 120, 144}) {
        SCOPED_TRACE(ppi);
        // Set before the box is made and shown, so its form is built at this resolution. If the
        // width were scaled, 144 would give 340 x 144 / 96 = 510.
        Screen->SetPixelsPerInch(ppi);
        auto* box = new TZEVAboutDlg(ShownForm());
        box->SetIconStyle(isNone);
        box->SetVersion("1.0");
        // The starting values all fail the checks after Show, so a Look that never ran cannot pass
        // unnoticed.
        int width = 0, infoWidth = 0;
        bool imageShown = true;
        Show(box, [&](TCustomForm* form) {
            width = form->Width();
            imageShown = Part<TImage>(form, "Image")->Visible();
            infoWidth = Part<TZEVSimpleLabel>(form, "lblinfo1")->Width();
            // A line too wide for the form ends 6 pixels from its right edge.
            auto* info2 = Part<TZEVSimpleLabel>(form, "lblinfo2");
            EXPECT_LE(info2->Left() + info2->Width(), form->ClientWidth() - 6);
        });
        EXPECT_EQ(width, 340);
        EXPECT_FALSE(imageShown);
        EXPECT_GT(infoWidth, 0);
    }
    // Screen is shared with the tests that follow, so the usual 96 is put back.
    Screen->SetPixelsPerInch(96);
}

TEST_F(AboutBox, BlankLinksAreHiddenAndLeaveTwelvePixelsAboveTheSeparator) {
    auto* box = new TZEVAboutDlg(ShownForm());
    box->SetCopyright("Copyright");
    Show(box, [&](TCustomForm* form) {
        EXPECT_FALSE(Part<TZEVSimpleLabel>(form, "lblJump")->Visible());
        EXPECT_FALSE(Part<TZEVSimpleLabel>(form, "lblEMail")->Visible());
        auto* copyright = Part<TZEVSimpleLabel>(form, "lblCopyright");
        const int copyrightEnd = copyright->Top() + copyright->Height() + 1;  // its own gap of 1
        EXPECT_EQ(Part<TBevel>(form, "Separator")->Top(), copyrightEnd + 12);
    });
}

TEST_F(AboutBox, AnExtraButtonStandsLeftOfOKAndRunsTheProgramsHandler) {
    auto* box = new TZEVAboutDlg(ShownForm());
    box->SetCustomButton("X");
    // Hints go by position: the first line belongs to OK, the second to the extra button.
    box->Hints()->Add("Closes the box");
    box->Hints()->Add("Does X");
    int clicks = 0;
    box->OnCustomClick = [&](TObject*) { ++clicks; };
    Show(box, [&](TCustomForm* form) {
        auto* extra = Part<TZEVButton>(form, "CustomButton");
        auto* ok = Part<TZEVButton>(form, "OKButton");
        EXPECT_TRUE(extra->Visible());
        EXPECT_EQ(extra->Caption(), "X");
        EXPECT_EQ(extra->Left() + extra->Width(), ok->Left() - 6);
        EXPECT_EQ(extra->Top(), ok->Top());
        app.Click(extra);
        EXPECT_TRUE(form->Visible());  // the extra button does not close the box
        EXPECT_EQ(ok->Hint(), "Closes the box");
        EXPECT_EQ(extra->Hint(), "Does X");
        box->SetCaptionTitle("Renamed");  // the shown form follows at once
        EXPECT_EQ(form->Caption(), "Renamed");
    });
    // Show clicks OK after the checks, so a count of 1 also tells that OK does not run the extra
    // button's handler.
    EXPECT_EQ(clicks, 1);
}

TEST_F(AboutBox, TheShellStyleHandsTitleNameAndCopyrightToTheShell) {
    // The records outlive a single test, so they are emptied before and after to keep the count of
    // 1 exact.
    ClearShellAboutRecords();
    auto* box = new TZEVAboutDlg(ShownForm());
    box->SetStyle(bsStandard);
    box->SetCaptionTitle("T");
    box->SetAppname(AboutAppName);
    box->SetCopyright("(c) maker");
    EXPECT_TRUE(box->Execute());
    ASSERT_EQ(ShellAboutRecords().size(), 1u);
    EXPECT_EQ(ShellAboutRecords()[0].Title, "T");
    EXPECT_EQ(ShellAboutRecords()[0].Name, AboutAppName);
    EXPECT_EQ(ShellAboutRecords()[0].OtherStuff, "(c) maker");

    // Texts longer than the shell's buffers are cut to 255 characters.
    box->SetAppname(String(300, 'n'));
    box->SetCopyright(String(300, 'c'));
    EXPECT_TRUE(box->Execute());
    EXPECT_EQ(ShellAboutRecords().back().Name, String(253, 'n'));
    EXPECT_EQ(ShellAboutRecords().back().OtherStuff, String(255, 'c'));
    ClearShellAboutRecords();
}

TEST_F(AboutBox, TextsFallBackOnTheTitleAndTheLibrarysDefaults) {
    app.App().SetTitle("Title");
    TZEVAboutDlg box(nullptr);
    EXPECT_EQ(box.ApplicationName(), "Title");
    // A name of blanks counts as no name, so the title still stands in.
    box.SetAppname("   ");
    EXPECT_EQ(box.ApplicationName(), "Title");
    EXPECT_EQ(box.CopyrightText(), "");
    box.SetUseDefault(true);
    // The company is set after SetUseDefault and still shows up, since the text is put together
    // when it is asked for.
    ZEVApplication->SetCompany("Maker");
    EXPECT_EQ(box.CopyrightText(), "\rCopyright © by Maker");
    box.SetUseResInfo(true);  // the program's version information comes first
    EXPECT_EQ(box.ApplicationName(), ZEVSIVersionInfo(viName));
    // The version information wins over the company's default, and the leading line break stays.
    EXPECT_EQ(box.CopyrightText(), "\r" + ZEVSIVersionInfo(viCopyright));
}

TEST_F(AboutBox, TheBaseDialogShowsNothing) {
    TZEVBaseDialog dialog(nullptr);
    // The base has nothing to show, so Execute answers false at once; the other checks fix the
    // settings a new dialog starts with.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(dialog.GetCtlXP());
    EXPECT_EQ(dialog.Position(), bpCenter);
    EXPECT_EQ(dialog.RelatePos(), brScreen);
}

}  // namespace
