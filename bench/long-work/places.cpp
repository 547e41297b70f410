// Where bench/long-work.sh clicks, taken from the program's own forms: the program is
// started headless as the client's benchmarks start it, and each control the script
// needs is found by its parent's name and its caption as the user reads it (line breaks
// read as spaces). Prints one line for each:
//   KEY X Y      the middle of the control in its top-level window's X window (the
//                part of the window the program draws: menu bar, edges, client area)
// and, for each form it names, the size of that part, which the real window must have
// for the places to hold:
//   FORM.size W H
// Ends with 1 and says so on stderr when a control is missing.
#include <cstdio>
#include <cstdlib>

#include "app/Main.h"
#include "bench/ClientBench.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Menus.h"
#include "platform/win/WindowTable.h"

namespace {

struct TPlace {
    const char* Key;
    const char* Parent;   // the component name of the control's parent, or of the main menu
    const char* Caption;
};

constexpr TPlace Places[] = {
    {"client-menu", "MainMenu", "Клиент"},
    {"open", "ZUVClient_ZEVButtonPanel", "Открыть файл архива"},
    {"print", "ZUVClient_ZEVButtonPanel", "Печать графиков"},
    {"clear", "ZUVClient_ZEVButtonPanel", "Очистить массив"},
    {"text", "ZUVClient_ZEVButtonPanel", "Сохранить в текстовый файл"},
    {"workbook", "ZUVClient_ZEVButtonPanel", "Экспорт в Excel"},
    {"marks-value", "Marks_ZEVRadioGroup", "Значение"},
};

// A caption as one line: its line breaks read as spaces.
String OneLine(String Caption) {
    for (std::size_t at = Caption.find("\r\n"); at != String::npos; at = Caption.find("\r\n", at))
        Caption.replace(at, 2, " ");
    return Caption;
}

// The part of a form's window that its X window shows, on the screen; empty while the
// form has no window.
TRect SurfaceOnScreen(TCustomForm& Form) {
    const wintable::TWindow* w = wintable::Find(Form.Handle());
    return w != nullptr ? wintable::SurfaceRectOnScreen(*w) : TRect();
}

// The middle of the main menu's top item with Caption, on the screen.
bool MenuItemMiddle(TMainMenu& Menu, const String& Caption, TPoint* At) {
    TMenuBar* bar = Menu.Bar();
    if (bar == nullptr || bar->Form() == nullptr) return false;
    for (int i = 0; i < Menu.Items()->Count(); ++i) {
        if (OneLine(Menu.Items()->Items(i)->Caption()) != Caption) continue;
        const wintable::TWindow* w = wintable::Find(bar->Form()->Handle());
        const TRect item = bar->ItemRect(i);
        if (w == nullptr || IsRectEmpty(item)) return false;
        // The bar is placed in the window's own coordinates, from its top-left corner.
        const TRect box = wintable::SurfaceBox(*w), onScreen = wintable::SurfaceRectOnScreen(*w), place = bar->BarRect();
        *At = {onScreen.Left - box.Left + place.Left + (item.Left + item.Right) / 2,
               onScreen.Top - box.Top + place.Top + (item.Top + item.Bottom) / 2};
        return true;
    }
    return false;
}

// The middle of Parent's visible child control with Caption, on the screen.
bool ControlMiddle(TWinControl& Parent, const String& Caption, TPoint* At) {
    for (int i = 0; i < Parent.ControlCount(); ++i) {
        TControl* c = Parent.Controls(i);
        if (!c->Visible() || OneLine(c->Caption()) != Caption) continue;
        *At = c->ClientToScreen({c->Width() / 2, c->Height() / 2});
        return true;
    }
    return false;
}

}  // namespace

int main() {
    TZUVClient_Form& client = StartedBenchClient();
    Main_Form->Show();
    const struct {
        const char* Name;
        TCustomForm* Form;
    } forms[] = {{"main", Main_Form}, {"client", &client}};
    for (const auto& f : forms) {
        const TRect surface = SurfaceOnScreen(*f.Form);
        std::printf("%s.size %d %d\n", f.Name, surface.Width(), surface.Height());
    }
    int missing = 0;
    for (const TPlace& place : Places) {
        bool found = false;
        for (const auto& f : forms) {
            TComponent* parent = f.Form->FindComponent(place.Parent);
            TPoint at;
            if (auto* menu = dynamic_cast<TMainMenu*>(parent))
                found = MenuItemMiddle(*menu, place.Caption, &at);
            else if (auto* control = dynamic_cast<TWinControl*>(parent))
                found = ControlMiddle(*control, place.Caption, &at);
            if (!found) continue;
            const TRect surface = SurfaceOnScreen(*f.Form);
            std::printf("%s %d %d\n", place.Key, at.X - surface.Left, at.Y - surface.Top);
            break;
        }
        if (!found) {
            std::fprintf(stderr, "long_work_places: no '%s' under %s\n", place.Key, place.Parent);
            ++missing;
        }
    }
    std::fflush(stdout);
    // The windows are left as they are: the process ends here.
    std::_Exit(missing == 0 ? 0 : 1);
}
