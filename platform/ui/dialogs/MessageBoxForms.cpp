/*
 * Builds message boxes as forms and turns the way one was closed into an answer code. MessageDlg
 * and ShowMessage describe the box in a TMessageBoxRequest and hand it to PresentMessageBox;
 * ShowMessageBoxForm builds a TMessageForm from such a request, runs it modally and maps the
 * result to one of the request's answers. The form is laid out entirely in its constructor, which
 * measures the text first because the window size and button positions follow from it. InputQuery
 * and InputBox take a separate path, through the dialog responder or else the input form.
 */
#include "platform/ui/dialogs/MessageBoxForms.h"

#include <algorithm>
#include <memory>

#include "platform/gfx/Font.h"
#include "platform/gfx/Gdi.h"
#include "platform/gfx/TextOut.h"
#include "platform/ui/Application.h"
#include "platform/ui/CaptionRoom.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/dialogs/CommonDialogForms.h"
#include "platform/ui/controls/Labels.h"
#include "platform/ui/dialogs/MessageIcons.h"
#include "platform/win/SystemInfo.h"

namespace {

constexpr int Margin = 11;       // around the contents
constexpr int IconGap = 12;      // between the icon and the text
constexpr int ButtonWidth = 75, ButtonHeight = 23, ButtonGap = 6;
// The width at which text wraps; shorter text gives a narrower box.
constexpr int MaxTextWidth = 420;

// One line break for each of the ways the program writes one.
String NormaliseBreaks(const String& Text) {
    String out;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            // Two different break characters in a row count as one break, two equal ones as two:
            // "\r\n" gives one line break, "\n\n" keeps its blank line, and "\r\n\r\n" gives two.
            if (i + 1 < Text.size() && (Text[i + 1] == '\r' || Text[i + 1] == '\n') && Text[i + 1] != c) ++i;
            out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

// The icon of a box, drawn by us.
class TMessageIconControl : public TGraphicControl {
public:
    TMessageIconControl(TComponent* AOwner, UINT Icon) : TGraphicControl(AOwner), FIcon(Icon) {
        SetBounds(Left(), Top(), MessageIconSize, MessageIconSize);
    }

protected:
    void Paint() override { DrawMessageIcon(Canvas()->Handle(), 0, 0, FIcon); }

private:
    UINT FIcon;
};

// Reads the request only while being constructed and keeps no reference to it, so the request need
// not outlive the constructor.
class TMessageForm : public TForm {
public:
    TMessageForm(TComponent* AOwner, const TMessageBoxRequest& Request) : TForm(AOwner) {
        SetBorderStyle(bsDialog);
        SetCaption(Request.Caption);
        SetPosition(poScreenCenter);
        // The font must be set before the text is measured, since the measuring DC below selects
        // this form's font.
        Font()->SetName("MS Sans Serif");
        Font()->SetHeight(-11);
        BeginLoading();

        const UINT icon = Request.Icon();
        // Without an icon the text starts at the margin; with one it moves right by the icon's
        // size and the gap.
        int textLeft = Margin;
        if (icon != 0) {
            auto* picture = new TMessageIconControl(this, icon);
            picture->SetName("Image");
            picture->SetParent(this);
            picture->SetBounds(Margin, Margin, MessageIconSize, MessageIconSize);
            textLeft = Margin + MessageIconSize + IconGap;
        }

        // The text's size decides the form's.
        const String text = NormaliseBreaks(Request.Text);
        // A memory DC is enough, because DT_CALCRECT only computes the rectangle and draws
        // nothing.
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, Font()->Handle());
        // Only the width matters on the way in; DrawText replaces it with the width used and sets
        // the height.
        TRect measured(0, 0, MaxTextWidth, 0);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                 DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        DeleteDC(dc);
        auto* message = new TLabel(this);
        message->SetName("Message");
        message->SetParent(this);
        // Matches DT_NOPREFIX in the measuring: an ampersand in the message is shown as itself and
        // takes up width.
        message->SetShowAccelChar(false);
        message->SetWordWrap(true);
        message->SetAutoSize(false);
        message->SetCaption(text);
        // Text lower than the icon is centred against it: for an icon 32 high and text 13 high,
        // the top is 11 + 19 / 2 = 20. Taller text starts level with the icon.
        const int textTop = icon != 0 && measured.Height() < MessageIconSize
                                ? Margin + (MessageIconSize - measured.Height()) / 2
                                : Margin;
        message->SetBounds(textLeft, textTop, measured.Width() + 1, measured.Height());

        const std::vector<int> answers = Request.Answers();
        const int defaultAnswer = Request.DefaultAnswer();
        const int count = static_cast<int>(answers.size());
        // Three buttons take 3 * 75 + 2 * 6 = 237 pixels.
        const int rowWidth = count * ButtonWidth + (count - 1) * ButtonGap;
        // The lower edge of text or icon, whichever reaches further down, so the buttons clear
        // both.
        const int contentBottom = std::max(textTop + measured.Height(), icon != 0 ? Margin + MessageIconSize : 0);
        // As wide as the text, the buttons and the caption need.
        const int clientWidth = std::max({textLeft + measured.Width() + Margin, rowWidth + 2 * Margin,
                                          CaptionRoom(Request.Caption)});
        const int buttonsTop = contentBottom + 2 * Margin;
        // The client width includes the row and two margins, so x is at least Margin. With a width
        // of 300 and three buttons it is (300 - 237) / 2 = 31.
        int x = (clientWidth - rowWidth) / 2;
        const bool hasCancel = std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end();
        for (int answer : answers) {
            auto* b = new TButton(this);
            b->SetName("Button" + std::to_string(answer));
            b->SetParent(this);
            b->SetCaption(MessageButtonCaption(answer));
            // Pressing the button ends ShowModal with this value, which ShowMessageBoxForm then
            // looks up among the answers.
            b->SetModalResult(answer);
            b->SetBounds(x, buttonsTop, ButtonWidth, ButtonHeight);
            b->SetDefault(answer == defaultAnswer);
            // Escape presses the Cancel button, or the only button when there is no Cancel. A
            // Yes/No box gives Escape no button.
            b->SetCancel(answer == IDCANCEL || (!hasCancel && count == 1));
            if (answer == defaultAnswer) SetActiveControl(b);
            x += ButtonWidth + ButtonGap;
        }
        // The client area is sized, not the window, so the frame and caption come on top of the
        // measured contents.
        SetClientWidth(clientWidth);
        SetClientHeight(buttonsTop + ButtonHeight + Margin);
        EndLoading();
    }
};

}  // namespace

// An ampersand marks the access key. The default case gives the Help caption, which is how the 0
// that MessageDlgRequest stores for mbHelp gets its text.
String MessageButtonCaption(int Answer) {
    switch (Answer) {
    case IDOK: return "ОК";
    case IDCANCEL: return "Отмена";
    case IDABORT: return "&Прервать";
    case IDRETRY: return "П&овтор";
    case IDIGNORE: return "Про&пустить";
    case IDYES: return "&Да";
    case IDNO: return "&Нет";
    case mrAll: return "&Все";
    case mrNoToAll: return "Н&ет для всех";
    case mrYesToAll: return "Д&а для всех";
    default: return "&Справка";
    }
}

// Owned by Application, though a caller may delete the form sooner, as ShowMessageBoxForm does.
TForm* CreateMessageBoxForm(const TMessageBoxRequest& Request) { return new TMessageForm(Application, Request); }

int ShowMessageBoxForm(const TMessageBoxRequest& Request) {
    std::unique_ptr<TForm> form(CreateMessageBoxForm(Request));
    const int result = form->ShowModal();
    const std::vector<int> answers = Request.Answers();
    // Closing the window by its frame can give a result that no button carries, so only listed
    // answers are passed on.
    if (std::find(answers.begin(), answers.end(), result) != answers.end()) return result;
    // Closed without a button: Cancel where there is one, else the default.
    if (std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end()) return IDCANCEL;
    // A Yes/No box closed without a button therefore returns its default answer.
    return Request.DefaultAnswer();
}

TMessageBoxRequest MessageDlgRequest(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
    TMessageBoxRequest r;
    r.Owner = GetActiveWindow();
    r.Text = Msg;
    switch (DlgType) {
    case mtWarning: r.Caption = "Предупреждение"; r.Flags = MB_ICONWARNING; break;
    case mtError: r.Caption = "Ошибка"; r.Flags = MB_ICONERROR; break;
    case mtInformation: r.Caption = "Информация"; r.Flags = MB_ICONINFORMATION; break;
    case mtConfirmation: r.Caption = "Подтверждение"; r.Flags = MB_ICONQUESTION; break;
    // Sets no icon flag, leaving Flags as the request initialises it.
    case mtCustom: r.Caption = Application->Title(); break;
    }
    // The table fixes the order of the buttons, since a set has none: mbYesNoCancel always gives
    // Yes, No, Cancel from left to right.
    static const std::pair<TMsgDlgBtn, int> order[] = {
        {mbYes, mrYes},     {mbNo, mrNo},       {mbOK, mrOk},         {mbCancel, mrCancel},
        {mbAbort, mrAbort}, {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll},
        {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}, {mbHelp, mrNone}};
    for (const auto& [button, result] : order)
        if (Buttons.contains(button)) r.ButtonAnswers.push_back(button == mbHelp ? 0 : result);
    // An empty set becomes a lone OK, which also keeps front() below valid; that branch then makes
    // OK the default.
    if (r.ButtonAnswers.empty()) r.ButtonAnswers.push_back(mrOk);
    if (Buttons.contains(mbOK)) r.DefaultButtonAnswer = mrOk;
    else if (Buttons.contains(mbYes)) r.DefaultButtonAnswer = mrYes;
    else r.DefaultButtonAnswer = r.ButtonAnswers.front();
    return r;
}

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    return PresentMessageBox(MessageDlgRequest(Msg, DlgType, Buttons));
}

// Only builds the form; showing it is left to the caller, and PresentMessageBox is not involved.
TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
    return CreateMessageBoxForm(MessageDlgRequest(Msg, DlgType, Buttons));
}

void ShowMessage(const String& Msg) {
    // Flags and buttons keep the request's initial values, and the answer is dropped.
    TMessageBoxRequest r;
    r.Owner = GetActiveWindow();
    r.Text = Msg;
    r.Caption = Application->Title();
    PresentMessageBox(r);
}

bool InputQuery(const String& Caption, const String& Prompt, String& Value) {
    // Value is written only on acceptance, and an accepted empty text does replace it.
    if (auto answer = AskDialogResponder({"input", Caption})) {
        if (!answer->Accept) return false;
        Value = answer->Value;
        return true;
    }
    return ShowInputQueryForm(Caption, Prompt, Value);
}

String InputBox(const String& Caption, const String& Prompt, const String& Default) {
    String value = Default;
    // The result is ignored, so when a responder declines, Default comes back and the caller
    // cannot tell that from an accepted, unchanged text.
    InputQuery(Caption, Prompt, value);
    return value;
}
