#include "controls/ZEVAboutDlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/ZEVButton.h"
#include "controls/ZEVLabel.h"
#include "controls/base/ZEVClass.h"
#include "controls/base/ZEVFormFill.h"
#include "controls/base/ZEVFormStyler.h"
#include "controls/base/Zevutils.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Icon.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Images.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controls/Panels.h"
#include "platform/win/ShellAbout.h"

namespace {

// The texts of the about box's resources.
constexpr const char* SAboutInfo = "Info ";
constexpr const char* SAboutMemory = "Available Memory:";
constexpr const char* SAboutPlatform = "Platform, CPU:";
constexpr const char* SAboutResources = "System Resources:";
constexpr const char* SAboutCompatible = "or compatible";
constexpr const char* SAboutFree = "free";
constexpr const char* SAboutVersion = "Version ";

// The form owns the label and frees it. Multi-line is needed because several texts hold "\r"
// breaks, and accelerators are off so that an "&" in a name prints as itself.
TZEVSimpleLabel* AboutLabel(TForm* Form, const char* Name) {
    auto* label = new TZEVSimpleLabel(Form);
    label->SetName(Name);
    label->SetParent(Form);
    label->SetMultiLine(true);
    label->SetShowAccelChar(false);
    return label;
}

// The icon drawn with a drop shadow into a square of twice its size and 8 pixels more.
void DrawShadowedIcon(TBitmap* Square, TIcon* Icon) {
    const int size = Icon->Empty() ? 32 : std::max(Icon->Width(), Icon->Height());
    // A 32-pixel icon, also the size assumed when there is none, gives a side of 72: the picture
    // fills 1 to 66 and the shadow strips take the last 6 pixels at the right and bottom.
    const int side = 2 * size + 8;
    Square->SetSize(side, side);
    TCanvas* c = Square->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect({0, 0, side, side});
    c->Brush()->SetColor(static_cast<TColor>(0x808080));
    c->FillRect({6, side - 6, side, side});
    c->FillRect({side - 6, 6, side, side});
    if (!Icon->Empty()) {
        TBitmap picture;
        ZEVIcon2Bitmap(&picture, Icon, clBtnFace);
        c->StretchDraw({1, 1, side - 6, side - 6}, &picture);
    }
    c->Brush()->SetColor(clBlack);
    // Drawn last, because the frame's right and bottom edges lie on the first pixel row and column
    // of the shadow.
    c->FrameRect({0, 0, side - 5, side - 5});
}

// Copies Text into a zero-terminated buffer of 256 bytes, cut to what fits.
void CopyToShellBuffer(char (&Buffer)[256], const String& Text) {
    // Taking the array by reference keeps sizeof at 256; with a pointer parameter it would be the
    // pointer's size. At most 255 bytes are copied, leaving room for the terminator.
    const size_t n = std::min<size_t>(Text.size(), sizeof(Buffer) - 1);
    std::memcpy(Buffer, Text.data(), n);
    Buffer[n] = '\0';
}

}  // namespace

// The icon object exists from the start, so SetIcon and both display routes use it without a null
// test.
TZEVAboutDlg::TZEVAboutDlg(TComponent* AOwner) : TZEVBaseDialog(AOwner), FIcon(std::make_unique<TIcon>()) {}

TZEVAboutDlg::~TZEVAboutDlg() = default;

// Goes through Assign and does not store the pointer; the caller keeps ownership of Value.
void TZEVAboutDlg::SetIcon(TIcon* Value) { FIcon->Assign(Value); }

// A name of blanks counts as unset, but a set name is returned untrimmed.
String TZEVAboutDlg::ApplicationName() const {
    if (!Trim(FAppname).empty()) return FAppname;
    if (FUseResInfo) return ZEVSIVersionInfo(viName);
    return Application->Title();
}

// Unlike the name, FCopyright is tested without trimming, so blanks count as a text. The generated
// texts begin with "\r" and so sit one line lower than a set one.
String TZEVAboutDlg::CopyrightText() const {
    String text = FCopyright;
    if (text.empty() && FUseResInfo) text = "\r" + ZEVSIVersionInfo(viCopyright);
    if (text.empty() && FUseDefault) text = "\r" + String("Copyright © by ") + ZEVApplication->Company();
    return text;
}

// A set version is returned as it stands; the "Version " prefix is added only to the resource and
// default values.
String TZEVAboutDlg::VersionText() const {
    if (!FVersion.empty()) return FVersion;
    if (FUseResInfo) {
        // Indexed directly by FVersionStyle, so the entries must keep the order of that
        // enumeration, and a new style needs an entry here.
        static constexpr TZEVVersionInfoType Kinds[] = {viVersion, viFileVersion, viFileVersionFull,
                                                        viFileVersionBuild};
        return SAboutVersion + ZEVSIVersionInfo(Kinds[FVersionStyle]);
    }
    if (FUseDefault) return SAboutVersion + ZEVApplication->Version();
    return String();
}

// The result differs by route: the shell route reports whether ShellAbout succeeded, while the
// form route returns true whichever button closed it.
bool TZEVAboutDlg::ExecuteEnh(TCustomForm* Form) {
    return FStyle == bsStandard ? ExecuteShell(Form) : ExecuteForm(Form);
}

bool TZEVAboutDlg::ExecuteShell(TCustomForm* Form) {
    String name = ApplicationName();
    if (!CaptionTitle().empty()) name = CaptionTitle() + "#" + name;  // the shell's title before "#"
    char nameBuffer[256], otherBuffer[256];
    // The limit applies to title, "#" and name together, so a long title shortens the name.
    CopyToShellBuffer(nameBuffer, name);
    CopyToShellBuffer(otherBuffer, CopyrightText());
    HWND owner = Form != nullptr ? Form->Handle() : nullptr;
    return ShellAbout(owner, nameBuffer, otherBuffer, FIcon->Handle()) != 0;
}

bool TZEVAboutDlg::ExecuteForm(TCustomForm* Relative) {
    const int ppi = Screen->PixelsPerInch();
    // The form is freed when this function ends, and the controls created below go with it, which
    // is why they are held as plain pointers.
    std::unique_ptr<TForm> form(new TForm(Application));
    form->SetBorderStyle(bsDialog);
    form->Font()->SetName("MS Sans Serif");
    form->Font()->SetHeight(-11);
    form->Font()->SetColor(clWindowText);
    form->SetPosition(poDefault);
    form->SetPixelsPerInch(96);
    // Scales the width with the screen: 440 at 96 pixels per inch, 550 at 120.
    form->SetWidth(static_cast<int>(Trunc(ppi / 96.0 * 440)));
    form->BeginLoading();

    auto* image = new TImage(form.get());
    image->SetName("Image");
    image->SetParent(form.get());
    image->SetBounds(15, 7, 32, 32);
    image->SetStretch(true);
    auto* ok = new TZEVButton(form.get());
    ok->SetName("OKButton");
    ok->SetParent(form.get());
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    // Default and Cancel together let both Enter and Escape press this button.
    ok->SetDefault(true);
    ok->SetCancel(true);
    ok->SetTabOrder(0);
    form->SetActiveControl(ok);
    auto* extra = new TZEVButton(form.get());
    extra->SetName("CustomButton");
    extra->SetParent(form.get());
    extra->SetTabOrder(1);
    // Stays hidden here but still gets a place beside OK; BaseExecute receives it as an argument.
    extra->SetVisible(false);
    auto* separator = new TBevel(form.get());
    separator->SetName("Separator");
    separator->SetParent(form.get());
    separator->SetShape(bsTopLine);
    separator->SetBounds(96, 181, 153, 3);
    TZEVSimpleLabel* name = AboutLabel(form.get(), "lblAppName");
    name->SetBounds(93, 18, name->Width(), name->Height());
    name->Font()->SetName("Arial");
    name->Font()->SetStyle({fsBold});
    name->Font()->SetSize(FAppNameSize);
    name->Font3D()->SetStyle(tdSunken);
    TZEVSimpleLabel* version = AboutLabel(form.get(), "lblVersion");
    version->Font()->SetStyle({fsBold});
    TZEVSimpleLabel* description = AboutLabel(form.get(), "lblDescription");
    TZEVSimpleLabel* copyright = AboutLabel(form.get(), "lblCopyright");
    TZEVSimpleLabel* info1 = AboutLabel(form.get(), "lblinfo1");
    TZEVSimpleLabel* info2 = AboutLabel(form.get(), "lblinfo2");
    TZEVSimpleLabel* web = AboutLabel(form.get(), "lblJump");
    TZEVSimpleLabel* mail = AboutLabel(form.get(), "lblEMail");
    for (TZEVSimpleLabel* link : {web, mail}) {
        link->Font()->SetColor(static_cast<TColor>(0xFF0000));
        link->Font()->SetStyle({fsUnderline});
        link->SetJumpMode(jmInternet);
    }
    auto* styler = new TZEVFormStyler(form.get());
    styler->SetName("FormStyler");
    styler->SetEnabled(false);
    styler->SetOptions({fsAdjustRect, fsUseDefaultFont, fsUseFormCaption});
    auto* back = new TZEVBack(form.get());
    back->SetName("Back");
    back->SetEnabled(false);
    form->EndLoading();

    // Lines run down from y, at x, w wide.
    int x = 0, y = 0, w = 0, least = 0;
    // Held at function level so that the bitmap lives past the switch, until the dialog is done.
    std::unique_ptr<TBitmap> square;
    TIcon* icon = FIcon.get();
    // Each style sets the text column and least, the smallest y for the lines below the name. For
    // the extended style a 32-pixel icon makes a 72-pixel image, so x is 15 + 72 + 8 = 95 and
    // least is 7 + 72 = 79.
    switch (FIconStyle) {
    case isNone:
        form->SetWidth(340);
        x = 10;
        y = 12;
        image->SetVisible(false);
        w = form->ClientWidth() - 20;
        least = 60;
        break;
    case isStandard:
        image->SetLeft(13);
        image->Picture()->Assign(icon);
        form->SetWidth(form->Width() - 30);
        y = 12;
        x = 60;
        w = form->ClientWidth() - 70;
        least = 66;
        break;
    case isExtended:
        square = std::make_unique<TBitmap>();
        DrawShadowedIcon(square.get(), icon);
        image->SetStretch(false);
        image->SetBounds(15, 7, square->Width(), square->Height());
        image->SetTransparent(true);
        image->Picture()->Assign(square.get());
        x = image->Left() + image->Width() + 8;
        y = 24;
        w = form->ClientWidth() - x - 6;
        least = image->Top() + image->Height();
        break;
    }
    // Read only now, because two of the styles change the form's width.
    const int clientWidth = form->ClientWidth();
    // A line of text: nothing for an empty one; a line too wide for the form ends 6
    // pixels from its right edge. A gap moves y past the line.
    auto place = [&](TZEVSimpleLabel* Label, const String& Text, int Gap, int Width) {
        if (Text.empty()) return;
        // Placed first, so that the multi-line label sizes its height to this width.
        const int width = x + Width > clientWidth ? clientWidth - x - 6 : Width;
        Label->SetBounds(x, y, width, Label->Height());
        Label->SetCaption(Text);
        // The height is read after the caption is set, when it covers all lines of the text. A gap
        // of 0 keeps y, so another label can go beside this one.
        if (Gap != 0) y += Gap + Label->Height();
    };
    place(name, ApplicationName(), 10, w);
    // Keeps the lines after the name clear of the icon: a short name ending at y 42 in the
    // standard style is followed at 66.
    y = std::max(y, least);
    place(version, VersionText(), 4, w);
    if (!Trim(FDescription).empty())
        place(description, FDescription, 24, w);
    else if (FUseResInfo && !ZEVSIVersionInfo(viDescription).empty())
        place(description, ZEVSIVersionInfo(viDescription), 24, w);
    else
        y += 24;
    place(copyright, CopyrightText(), 1, w);
    // The web line sits closer to a mail line below it than to the separator.
    const int webGap = Trim(FEMail).empty() ? 6 : 3;
    if (Trim(FJump).empty()) {
        web->SetVisible(false);
        y += webGap;
    } else {
        place(web, FJump, webGap, w);
    }
    if (Trim(FEMail).empty()) {
        mail->SetVisible(false);
        y += 6;
    } else {
        place(mail, FEMail, 6, w);
    }
    separator->SetBounds(x, y, w, 2);
    y += 9;

    // Truncated to whole pixels: 150 at 96 pixels per inch, 187 at 120.
    const int infoWidth = static_cast<int>(Trunc(ppi / 96.0 * 150));
    const bool nt = ZEVSIWindowsNT;
    // Captions and values are two labels side by side, each with two lines split by "\r", so the
    // rows must stay in the same order in both.
    place(info1, String(SAboutMemory) + "\r" + (nt ? SAboutPlatform : SAboutResources), 0, infoWidth);
    x += infoWidth;
    const String memory = std::to_string(ZEVSIMemTotal() / 1024) + " KB\r";
    const String cpu = nt ? std::to_string(ZEVSIProcessorCount()) + "x " + ZEVSIProcessorTypeStr() + " " +
                                SAboutCompatible
                          : std::to_string(ZEVSIFreeSysRes()) + "% " + SAboutFree;
    place(info2, memory + cpu, 0, infoWidth);
    // Both labels left y at their top edge, so the taller one decides where the buttons go.
    y += std::max(info1->Height(), info2->Height()) + 24;

    ok->SetBounds(clientWidth - ok->Width() - 6, y, ok->Width(), ok->Height());
    extra->SetBounds(ok->Left() - 6 - extra->Width(), y, extra->Width(), extra->Height());
    // Hints go by position: first OK, then the custom button, then the image. The count is checked
    // before each index, so a shorter list is fine.
    if (ShowHints() && Hints()->Count() > 0) {
        form->SetShowHint(true);
        ok->SetHint(Hints()->Strings(0));
        if (Hints()->Count() > 1) extra->SetHint(Hints()->Strings(1));
        if (Hints()->Count() > 2) image->SetHint(Hints()->Strings(2));
    }
    // Set last, since the height depends on how many lines were placed above the buttons.
    form->SetClientHeight(ok->Top() + ok->Height() + 6);

    BaseExecute(form.get(), Relative, SAboutInfo + Application->Title() + "...", back, styler, extra);
    return true;
}
