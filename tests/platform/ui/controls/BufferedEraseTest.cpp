// A window painted through its back buffer erases its background only once something
// draws (a paint that fills all of its window first needs no erase under it). The form
// must show the very pixels it shows when every window erases at once on the screen.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/CheckBoxes.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/Panels.h"
#include "platform/ui/controls/StdEdit.h"
#include "platform/win/Painting.h"
#include "tests/platform/ui/controls/PutControl.h"
#include "tests/support/HeadlessApp.h"

namespace {

// A control that draws a caption before anything else and fills nothing: its erase is
// made by the text drawn, the rest of it only when the paint ends.
class TCaptionOnly : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override {
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->TextOut(2, 2, "Ток");
    }
};

// A control that draws nothing: all of it shows its erase, made when the paint ends.
class TBlank : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override {}
};

// The client area of the form, as its surface holds it.
std::vector<std::uint32_t> FormPixels(TForm* Form) {
    const TPixelSurface* s = WindowSurface(Form->Handle());
    TPaintTarget t;
    if (s == nullptr || !GetPaintTarget(Form->Handle(), &t)) return {};
    std::vector<std::uint32_t> out;
    for (int y = 0; y < Form->ClientHeight(); ++y)
        for (int x = 0; x < Form->ClientWidth(); ++x) out.push_back(s->At(t.Origin.X + x, t.Origin.Y + y));
    return out;
}

void SetBuffered(TWinControl* Control, bool Buffered) {
    Control->SetDoubleBuffered(Buffered);
    for (int i = 0; i < Control->ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(Control->Controls(i))) SetBuffered(w, Buffered);
}

// What a repaint of Part (client coordinates) leaves unpainted keeps a colour no
// control paints.
void Scribble(TForm* Form, const TRect& Part) {
    TPixelSurface* s = WindowSurface(Form->Handle());
    TPaintTarget t;
    if (s == nullptr || !GetPaintTarget(Form->Handle(), &t)) return;
    for (int y = Part.Top; y < Part.Bottom; ++y)
        for (int x = Part.Left; x < Part.Right; ++x) s->At(t.Origin.X + x, t.Origin.Y + y) = 0xFF123456u;
}

void RepaintWhole(TForm* Form) {
    Scribble(Form, Form->ClientRect());
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace

TEST(BufferedErase, FormShowsThePixelsOfAnEraseMadeAtOnce) {
    HeadlessApp app;
    auto* form = app.CreateForm<TForm>();
    form->SetBounds(100, 100, 400, 300);
    form->SetClientWidth(360);
    form->SetClientHeight(240);
    Put<TEdit>(form, Bounds(10, 10, 120, 21))->SetText("Значение");
    Put<TMemo>(form, Bounds(10, 40, 120, 60))->Lines()->Add("Опрос прибора");
    Put<TCheckBox>(form, Bounds(140, 10, 100, 17), "Запись")->SetChecked(true);
    Put<TRadioButton>(form, Bounds(140, 30, 100, 17), "Modbus RTU");
    Put<TButton>(form, Bounds(140, 52, 90, 25), "Применить");
    auto* box = Put<TGroupBox>(form, Bounds(10, 110, 160, 60), "Сеть");
    Put<TLabel>(box, Bounds(8, 20, 60, 13), "Таймаут:");
    Put<TEdit>(box, Bounds(70, 18, 80, 21))->SetText("1000");
    auto* mode = Put<TRadioGroup>(form, Bounds(180, 90, 170, 80), "Режим");
    for (const char* s : {"КВР-01", "ЗУВ-03"}) mode->Items()->Add(s);
    mode->SetItemIndex(1);
    auto* caption = Put<TCaptionOnly>(form, Bounds(250, 10, 100, 30));
    caption->SetColor(clYellow);
    Put<TPanel>(form, Bounds(10, 180, 100, 50))->SetColor(clTeal);
    auto* blank = Put<TBlank>(form, Bounds(120, 180, 60, 50));
    blank->SetColor(clAqua);
    form->Show();
    app.RunUntilIdle();

    SetBuffered(form, false);
    RepaintWhole(form);
    const std::vector<std::uint32_t> atOnce = FormPixels(form);
    ASSERT_FALSE(atOnce.empty());
    // The erases show where the paints draw nothing.
    auto shown = [&](TControl* c, int x, int y) {
        TPaintTarget t;
        const TPixelSurface* s = WindowSurface(form->Handle());
        return GetPaintTarget(static_cast<TWinControl*>(c)->Handle(), &t) ? s->At(t.Origin.X + x, t.Origin.Y + y) & 0xFFFFFF : 0u;
    };
    EXPECT_EQ(shown(caption, 90, 25), ColorRefToPixel(ColorToRGB(clYellow)) & 0xFFFFFF);
    EXPECT_EQ(shown(blank, 30, 25), ColorRefToPixel(ColorToRGB(clAqua)) & 0xFFFFFF);

    SetBuffered(form, true);
    RepaintWhole(form);
    EXPECT_TRUE(FormPixels(form) == atOnce) << "painted whole";

    // A part of each window, through the buffers kept from the last paint.
    TRect part = Bounds(0, 0, 360, 120);
    Scribble(form, part);
    RedrawWindow(form->Handle(), &part, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(FormPixels(form) == atOnce) << "painted in part";

    // Two parts apart, painted together: each shows what it shows painted whole, and
    // what lies between them is not drawn.
    const TRect first = Bounds(5, 5, 70, 30), second = Bounds(230, 170, 100, 50), between = Bounds(100, 60, 60, 30);
    for (const TRect& r : {first, second, between}) Scribble(form, r);
    for (const TRect& r : {first, second})
        RedrawWindow(form->Handle(), &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW);
    std::vector<std::uint32_t> expected = atOnce;
    for (int y = between.Top; y < between.Bottom; ++y)
        for (int x = between.Left; x < between.Right; ++x)
            expected[static_cast<size_t>(y * form->ClientWidth() + x)] = 0xFF123456u;
    EXPECT_TRUE(FormPixels(form) == expected) << "painted in two parts";
}
