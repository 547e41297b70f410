#pragma once
// The configurator's small dialogs over a shown caller window, under the Russian number
// and date formats, driven as a user drives them while they are up.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Forms.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Later.h"
#include "tests/support/Snapshots.h"

struct DialogFixture : ::testing::Test {
    TSavedFormatSettings saved;
    HeadlessApp app;
    TForm* caller = nullptr;

    DialogFixture() {
        TFormatSettings fs = RussianFormatSettings();
        fs.ShortDateFormat = "dd.mm.yyyy";
        SetFormatSettings(fs);
        app.App().SetTitle("Конфигуратор КВР - ЗУВ - Ярен-М");
        caller = app.CreateForm<TForm>();
        caller->SetName("Caller");
        caller->SetBounds(40, 40, 500, 400);
        caller->Show();
        app.RunUntilIdle();
    }

    // Shows Dialog modally; User runs once it is up, as the user, and ends it.
    int RunModal(TCustomForm* Dialog, std::function<void()> User) {
        Later(Dialog, 20, std::move(User));
        return Dialog->ShowModal();
    }

    void Chord(Word Modifier, Word Key) {
        app.KeyDown(Modifier);
        app.KeyPress(Key);
        app.KeyUp(Modifier);
    }

    // Replaces the whole text of the focused edit with what the user types.
    void Retype(TComponent* Edit, const String& Text) {
        app.Focus(Edit);
        Chord(VK_CONTROL, 'A');
        app.KeyPress(VK_DELETE);
        app.TypeText(Text);
    }
};
