#pragma once
// Tests of the library's controls: the library started afresh on the headless display
// (a manual clock), a shown form to put controls on, and the painted pixels of a window.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "tests/controls/base/LibraryFixture.h"

class ControlsTest : public ControlLibraryTest {
public:
    TForm* ShownForm(int Width = 420, int Height = 300) {
        auto* form = app.CreateForm<TForm>();
        form->SetBounds(50, 50, Width, Height);
        form->Show();
        app.RunUntilIdle();
        return form;
    }
    template <class T>
    T* Place(TWinControl* Parent, int Left, int Top, int Width, int Height) {
        auto* c = new T(Parent);
        c->SetParent(Parent);
        c->SetBounds(Left, Top, Width, Height);
        return c;
    }
    // The painted pixel as 0xRRGGBB.
    std::uint32_t Rgb(TWinControl* Control, int X, int Y) {
        app.RunUntilIdle();
        return app.Pixel(Control->Handle(), X, Y) & 0xFFFFFF;
    }
};
