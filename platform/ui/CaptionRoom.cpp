#include "platform/ui/CaptionRoom.h"

#include <utility>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/win/SystemInfo.h"

namespace {

constexpr int CaptionMargin = 11;  // beside the caption's text, as around a box's contents

}  // namespace

int CaptionRoom(const String& Caption) {
    if (Caption.empty()) return 0;
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    font.SetStyle(TFontStyles{fsBold});
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font.Handle());
    TSize size{0, 0};
    GetTextExtentPoint32(dc, Caption.c_str(), static_cast<int>(Caption.size()), &size);
    DeleteDC(dc);
    return size.cx + size.cx / 2 + GetSystemMetrics(SM_CXSMICON) + 3 * GetSystemMetrics(SM_CXSIZE) +
           2 * CaptionMargin;
}

void WidenForCaption(TForm& Form) {
    const int growth = CaptionRoom(Form.Caption()) - Form.ClientWidth();
    if (growth <= 0) return;
    // Where each control goes is taken first: a control that follows another (a button
    // docked beside its edit) must not move twice.
    std::vector<std::pair<TControl*, int>> moves;
    for (int i = 0; i < Form.ControlCount(); ++i)
        if (TControl* child = Form.Controls(i); child->Align() == alNone) moves.emplace_back(child, child->Left() + growth / 2);
    Form.SetClientWidth(Form.ClientWidth() + growth);
    for (const auto& [child, left] : moves) child->SetLeft(left);
}
