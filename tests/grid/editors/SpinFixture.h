#pragma once
// A plain form with one spin edit of type T on it, shown and focused, under the
// Russian number and date formats with two-digit hours.
#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Forms.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/HeadlessApp.h"

template <class T>
struct SpinFixture : ::testing::Test {
    TSavedFormatSettings saved;
    HeadlessApp app;
    TForm* form = nullptr;
    T* spin = nullptr;

    SpinFixture() {
        TFormatSettings fs = RussianFormatSettings();
        fs.ShortDateFormat = "dd.mm.yyyy";
        fs.LongTimeFormat = "hh:nn:ss";
        SetFormatSettings(fs);
    }

    void SetUp() override {
        form = app.CreateForm<TForm>();
        form->SetBounds(0, 0, 320, 200);
        spin = new T(form);
        spin->SetParent(form);
        spin->SetBounds(20, 40, 120, 24);
        form->Show();
        app.RunUntilIdle();
        app.Focus(spin);
    }

    // The text with the caret placed at Caret (nothing selected).
    void Put(const String& Text, int Caret) {
        spin->SetText(Text);
        spin->SetSelStart(Caret);
        spin->SetSelLength(0);
    }

    void Chord(Word Modifier, Word Key) {
        app.KeyDown(Modifier);
        app.KeyPress(Key);
        app.KeyUp(Modifier);
    }

    // Presses (and later releases) an arrow button with the left mouse button.
    template <class B>
    void Press(B* Button) {
        app.MouseDown(Button->InputWindow(), Centre(Button->InputBounds()));
    }
    template <class B>
    void Release(B* Button) {
        app.MouseUp(Button->InputWindow(), Centre(Button->InputBounds()));
    }
};
