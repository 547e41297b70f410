/*
 * Windows are made and the message loop run inside one try block, so exceptions leaving either
 * share one handler.
 */
#include "app/program/ConfiguratorRun.h"

#include "app/SharedTexts.h"
#include "app/program/ConfiguratorWindows.h"
#include "platform/rtl/ErrorReason.h"
#include "platform/ui/Application.h"
#include "platform/win/MessageBoxes.h"

String StartFailureText(const std::exception_ptr& Error) {
    String text = "Не удалось запустить программу: " + ErrorReason(Error);
    // The prefix keeps text non-empty, so back() is valid even when the reason is empty.
    if (text.back() != '.') text += '.';
    return text;
}

int RunConfigurator(TApplication& App) {
    try {
        App.Initialize();
        App.SetTitle("");
        CreateConfiguratorWindows(App);
        App.SetShowMainForm(false);
        App.Run();
        return 0;
    } catch (...) {
        // A named String keeps c_str() valid while the box is open.
        const String text = StartFailureText(std::current_exception());
        MessageBox(nullptr, text.c_str(), ApplicationCaption, MB_OK | MB_ICONSTOP);
        return 1;
    }
}
