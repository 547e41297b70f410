// Start-up: the windows in their order, the connection window first, the main window's
// layout, menus, decimal separator and session id; what a start that fails says.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/IpInput.h"
#include "app/NumInput.h"
#include "app/SharedTexts.h"
#include "app/MainCatalogueRows.h"
#include "app/WaitMsg.h"
#include "app/client/ArcDownload.h"
#include "app/client/ZUVClient.h"
#include "app/client/ZUVClientPollSettings.h"
#include "app/program/ConfiguratorRun.h"
#include "controls/ZEVAboutDlg.h"
#include "controls/ZEVLabel.h"
#include "grid/VerAvur.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MainThread.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TimerComponent.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemInfo.h"
#include "tests/app/ConfiguratorFixture.h"
#include "tests/platform/comm/PtyPort.h"
#include "tests/support/FlockFailing.h"
#include "tests/support/Snapshots.h"

// These tests build the program's windows in a headless application and check what a start leaves
// behind. Most take a StartedConfigurator; those that depend on the moment of creation set up the
// port, clock or format settings first and create the windows themselves, because the main form
// takes such values as it is created. The forms are reached through global pointers such as
// Main_Form, so each test works with the windows it has just created. The last two tests cover a
// start that fails: one runs it whole with thread creation refused, the other passes exceptions
// straight to the function that words the message.
TEST(ConfiguratorStartUp, TheConnectionWindowComesFirstAndTheMainWindowWaits) {
    SettingsFile ini(SettingsText());
    PtyPort port;
    HeadlessApp app;
    CreateConfiguratorWindows(app.App());
    app.RunUntilIdle();
    // The pseudo-terminal gives the program a serial port to list, which spares the note that
    // there is none; any box here would therefore be unexpected.
    EXPECT_TRUE(app.Boxes().empty());

    TApplication& a = app.App();
    // The application lists its components in the order they were created, so comparing pointers
    // by index checks both which windows exist and their sequence.
    const TComponent* order[] = {Main_Form,       PortSettings_Form, WaitMsg_Form,   ZUVClient_PollSettings_Form,
                                 ZUVClient_Form,  Adjustment_Form,   ModeSelect_Form, NumInput_Form,
                                 IpInput_Form,    ArcDownload_Form};
    // Stops the test on a different count, because the loop below uses the same index for this
    // array.
    ASSERT_EQ(a.ComponentCount(), static_cast<int>(std::size(order)));
    for (int i = 0; i < a.ComponentCount(); ++i) EXPECT_EQ(a.Components(i), order[i]) << i;

    EXPECT_TRUE(PortSettings_Form->Visible());
    for (int i = 0; i < a.ComponentCount(); ++i) {
        auto* form = dynamic_cast<TCustomForm*>(a.Components(i));
        if (form != PortSettings_Form) {
            EXPECT_FALSE(form->Visible()) << i;
        }
    }
    EXPECT_EQ(Main_Form->Caption(), "Конфигуратор - КВР-01.RS");
    // The application's title follows the main window's caption, model name included.
    EXPECT_EQ(a.Title(), "Конфигуратор - КВР-01.RS");
    EXPECT_EQ(ModeSelect_Form->ConfMode_RadioGroup->ItemIndex(), 0);
    EXPECT_EQ(ModeSelect_Form->ConfMode_RadioGroup->Items()->Count(), 8);
    EXPECT_TRUE(Main_Form->Sender_Timer->Enabled());
    // The list holds the test's own port and nothing else, whatever ports the machine has.
    EXPECT_EQ(Main_Form->CommPortList->Count(), 1);
    EXPECT_EQ(Main_Form->CommPortList->Strings(0), "COM5");
}

// The instruments' error texts are not cut in the status column, down to the window's
// smallest width: the grid's own fit of the column to them keeps the width it has.
TEST(ConfiguratorStartUp, TheStatusColumnShowsTheModbusErrorTextsWhole) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    const Integer row = *c.main->ParameterSlots[c.main->CatalogueRows.ModelName.Slot].RowField();
    for (const int width : {1200, 0}) {
        SCOPED_TRACE(width);
        c.main->SetWidth(width);  // 0: held at the smallest width
        // Measured again for each window width, before any error text is written. At 1200 the
        // column gets 1200 - 970 = 230, unless its minimum is larger; at the smallest width it
        // gets just that minimum.
        const int shown = c.grid->ColWidths(6);
        for (const char* text : {"Ошибка Modbus: Неверный адрес данных", "Ошибка Modbus: Неверное значение данных",
                                 "Ошибка Modbus: Неверное содержимое ответа", "Ошибка доступа, неверный пароль"}) {
            c.grid->SetCells(6, row, text);
            c.grid->SizeToWidth(6, true);
            EXPECT_EQ(c.grid->ColWidths(6), shown) << text;
        }
    }
}

// The mode dialog and the archive download dialog are wide enough for the window
// manager to show their captions whole: the text in the classic caption font, half as
// wide again for a frame's own font, and the frame's icon and buttons; their controls
// stay together in the middle.
TEST(ConfiguratorStartUp, TheDialogsAreWiderThanTheirCaptions) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    TFont captionFont;
    captionFont.SetName("Tahoma");
    // By the GDI convention a negative height is the height of the characters themselves, without
    // the internal leading.
    captionFont.SetHeight(-11);
    captionFont.SetStyle(TFontStyles{fsBold});
    // A bitmap's canvas is enough to measure text with, so no window has to be shown or painted.
    TBitmap surface;
    surface.Canvas()->Font()->Assign(&captionFont);
    for (TForm* form : {static_cast<TForm*>(ModeSelect_Form), static_cast<TForm*>(ArcDownload_Form)}) {
        SCOPED_TRACE(form->Caption());
        const int text = surface.Canvas()->TextWidth(form->Caption());
        // Multiplying before dividing keeps the half in integer arithmetic. For a caption 200 wide
        // and a caption button of 18, the client area must be at least 300 + 72 = 372.
        EXPECT_GE(form->ClientWidth(), text * 3 / 2 + 4 * GetSystemMetrics(SM_CXSIZE));
        // The extremes start reversed, left at the far edge and right at 0, so the first control
        // replaces both and the loop ends with the box around all controls.
        int left = form->ClientWidth(), right = 0;
        for (int i = 0; i < form->ControlCount(); ++i) {
            const TRect r = form->Controls(i)->BoundsRect();
            left = std::min(left, r.Left);
            right = std::max(right, r.Right);
        }
        EXPECT_GE(left, 8);
        // Compares the left margin with the right one: with 40 on the left, anything from 30 to 50
        // on the right passes.
        EXPECT_NEAR(left, form->ClientWidth() - right, 10) << "the controls stay in the middle";
    }
}

TEST(ConfiguratorStartUp, TheMainWindowLaysOutItsGridAndMenus) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    // These six columns add up to 920. The 970 used below is that sum plus 50 of the window's
    // width that belongs to no column; the status column takes the rest.
    const int widths[] = {20, 380, 180, 180, 80, 80};
    for (int col = 0; col < 6; ++col) EXPECT_EQ(c.grid->ColWidths(col), widths[col]) << col;
    EXPECT_EQ(c.grid->Cells(1, 0), "Наименование параметра");
    EXPECT_EQ(c.grid->Cells(2, 0), "Адрес Modbus, Тип регистра");
    EXPECT_EQ(c.grid->Cells(3, 0), "Значение");
    EXPECT_EQ(c.grid->Cells(6, 0), "Состояние");
    // The status column is at least 200 wide, and as wide as its error texts need.
    const int status = c.main->Constraints()->MinWidth() - 970;
    EXPECT_GE(status, 200);

    // 1400 - 970 = 430: extra width goes to the status column alone.
    c.main->SetWidth(1400);
    EXPECT_EQ(c.grid->ColWidths(6), 430);
    // At 1000 the status column would be left with 30, under its minimum of 200, so the window
    // refuses the width and stays at 970 plus that minimum.
    c.main->SetWidth(1000);  // held at the minimum width
    EXPECT_EQ(c.main->Width(), 970 + status);
    EXPECT_EQ(c.grid->ColWidths(6), status);

    EXPECT_FALSE(c.main->AnalogsPollStart_MenuItem->Enabled());
    EXPECT_FALSE(c.main->AnalogsPollStop_MenuItem->Enabled());
    EXPECT_FALSE(c.main->N1->Visible());
    EXPECT_FALSE(c.main->N4->Visible());
    EXPECT_FALSE(c.main->N5->Visible());
    EXPECT_EQ(c.main->ZUVClient_MenuItem->Caption(), "Клиент");
    EXPECT_EQ(c.main->Adj_MenuItem->Caption(), "Изменение поправочных коэффициентов");
    // In a VCL hint the part before the bar is the short hint and the part after it the long one;
    // here both are the same word.
    EXPECT_EQ(c.main->Adj_MenuItem->Hint(), "Юстировака | Юстировака");
    EXPECT_EQ(c.main->ZUVAdj_MenuItem->Caption(), "ЗУВ-03/Ярен-М");
    const char* const models[] = {"КВР-01.RS", "ЗУВ-03.RS", "ЗУВ-03.RS.Р", "КВР-01.E",
                                  "ЗУВ-03.E",  "Ярен-М.RS", "Ярен-М.RS.Р", "Ярен-М.E"};
    ASSERT_EQ(c.main->ModeSelect_MenuItem->Count(), 8);
    // The index here is also the entry of the mode dialog, so the order of the names matters:
    // moving one would make a click select another model.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.main->ModeSelect_MenuItem->Items(i)->Caption(), models[i]);
    EXPECT_TRUE(c.main->ModeSelect_MenuItem->Items(0)->Checked());

    c.main->SetConfiguratorMode(4);
    // The main window stays hidden after a start, so it is shown and its pending messages are run
    // before the picture is taken.
    c.main->Show();
    c.app.RunUntilIdle();
    EXPECT_TRUE(c.app.SaveToPNG(c.main, SnapshotPath("main-window-model-4.png")));
}

TEST(ConfiguratorStartUp, TheFloatHintNamesTheDecimalSeparatorOfTheFormat) {
    struct Case {
        char separator;
        const char* hint;
    };
    // The line break inside the hints is a line feed followed by a carriage return, in that order,
    // and the comparison is exact.
    const Case cases[] = {
        {',', "Используйте символ \",\" в качестве разделяющего знака\n\rдробной части при вводе чисел с плавающей запятой"},
        {'.', "Используйте символ \".\" в качестве разделяющего знака\n\rдробной части при вводе чисел с плавающей запятой"},
    };
    // Declared outside the loop so that its lifetime spans every change the loop makes to the
    // process-wide format settings.
    TSavedFormatSettings saved;
    for (const Case& c : cases) {
        TFormatSettings profile = RussianFormatSettings();
        profile.DecimalSeparator = c.separator;
        // A space can clash with neither of the two decimal separators tried, so both profiles
        // stay unambiguous.
        profile.ThousandSeparator = ' ';
        // Must come before the window is created: the form picks up its separator and builds its
        // hint from the settings in force at that moment.
        SetFormatSettings(profile);
        MainWindow w;
        EXPECT_EQ(w.form->DecimalSeparatorChar, c.separator);
        EXPECT_EQ(w.form->FloatHint, c.hint);
        // The cell is written with the separator under test, so reading back 1.5 shows that the
        // grid parses by the same setting as the hint names.
        w.grid->SetCells(3, 1, c.separator == ',' ? "1,5" : "1.5");
        EXPECT_DOUBLE_EQ(w.grid->Floats(3, 1), 1.5);
    }
}

TEST(ConfiguratorStartUp, TheSessionIdIsTheLowHalfOfTheUnixSeconds) {
    HeadlessApp app;
    // A date-time counts days, so 0.5 / 86400 is half a second. It keeps rounding in the
    // floating-point value from slipping into the second before. The low 16 bits of 0x12345678 are
    // 0x5678.
    app.TestClock().SetNow(UnixSecondsToDateTime(0x12345678) + 0.5 / 86400);  // half a second in
    // This test opens no pseudo-terminal, so the note about missing ports is expected, and that
    // has to be arranged before the form is created.
    ExpectNoPortNote(app);
    auto* form = app.CreateForm<TMain_Form>();
    EXPECT_EQ(form->SessionId, 0x5678);
}

TEST(ConfiguratorStartUp, TheAboutBoxNamesTheProgramAndItsVersion) {
    SettingsFile ini(SettingsText());
    StartedConfigurator c;
    TCustomForm* shown = nullptr;
    String name, version;
    c.main->ZEVAboutDlg1->OnCustomize = [&](TObject* Sender) { shown = dynamic_cast<TCustomForm*>(Sender); };
    // The click on the menu item below returns only when the box is closed, so a timer running
    // inside the box's loop has to read the labels and press OK.
    TTimer look(&c.app.App());
    look.SetInterval(10);
    look.OnTimer = [&](TObject*) {
        // Switched off first so that it does its work only once.
        look.SetEnabled(false);
        ASSERT_NE(shown, nullptr);
        // The captions are copied out before OK is clicked, so the checks after the box has closed
        // do not touch its labels.
        name = dynamic_cast<TZEVSimpleLabel*>(shown->FindComponent("lblAppName"))->Caption();
        version = dynamic_cast<TZEVSimpleLabel*>(shown->FindComponent("lblVersion"))->Caption();
        c.app.Click(shown->FindComponent("OKButton"));
    };
    c.main->N3->Click();
    EXPECT_EQ(name, "Конфигуратор КВР - ЗУВ - Ярен-М");
    EXPECT_EQ(version, "Версия 1.9.1.1");
}

TEST(ConfiguratorStartUp, AStartThatNoThreadCanBeHadForSaysWhyItEnds) {
    // The system gives this process no thread (a process limit reached): the start ends
    // with a box that says so, under the program's caption.
    SettingsFile ini(SettingsText());
    PtyPort port;
    // glibc creates threads through clone3, and EAGAIN is the error Linux gives when a thread
    // limit is reached. The helper returns a reason when it could not arrange the failure, and an
    // empty string when the body ran.
    const std::string why = WithSystemCallFailing(SYS_clone3, EAGAIN, [&] {
        MakeCurrentThreadMain();
        HeadlessApp app;
        // The answer is queued before the start, since the box would otherwise wait for a user who
        // is not there.
        app.AnswerNextBox(IDOK);
        PostQuitMessage(0);  // a start that went on would end here rather than run on
        RunConfigurator(app.App());
        ASSERT_EQ(app.Boxes().size(), 1u);
        EXPECT_EQ(app.Boxes()[0].Caption, ApplicationCaption);
        EXPECT_EQ(app.Boxes()[0].Text, "Не удалось запустить программу: Системе не хватает ресурсов (достигнут "
                                       "предел числа процессов или потоков).");
    });
    // The body declared the thread it ran on to be the main one; this gives the role back to the
    // test's own thread before other tests run.
    MakeCurrentThreadMain();
    if (!why.empty()) GTEST_SKIP() << why;
}

TEST(ConfiguratorStartUp, EveryErrorThatEndsTheStartSaysWhatFailedAndWhy) {
    // One case for each way of wording. The program's own exception keeps its message and gains a
    // full stop; a system error is worded from its code; bad_alloc reads like ENOMEM; another
    // standard exception is called internal, with its what() in brackets; and a thrown value that
    // is no exception class, such as 42, is an unknown error.
    const struct {
        std::exception_ptr error;
        const char* text;
    } cases[] = {
        {std::make_exception_ptr(EFOpenError("Cannot open file \"a.ini\". Файл занят")),
         "Не удалось запустить программу: Cannot open file \"a.ini\". Файл занят."},
        {std::make_exception_ptr(std::system_error(ENOMEM, std::generic_category())),
         "Не удалось запустить программу: Недостаточно памяти."},
        {std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category())),
         "Не удалось запустить программу: Нет места на диске."},
        {std::make_exception_ptr(std::bad_alloc()), "Не удалось запустить программу: Недостаточно памяти."},
        {std::make_exception_ptr(std::out_of_range("vector")),
         "Не удалось запустить программу: Внутренняя ошибка (vector)."},
        {std::make_exception_ptr(42), "Не удалось запустить программу: Неизвестная ошибка."},
    };
    for (const auto& c : cases) EXPECT_EQ(StartFailureText(c.error), c.text);
}
