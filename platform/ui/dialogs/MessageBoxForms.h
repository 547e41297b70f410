#pragma once
// Message boxes as forms: the icon, the text (line breaks from "\r\n", "\n\r", "\n"
// or "\r"), and the row of buttons with the default one; the answer is the button
// pressed. MessageDlg asks the same way with the class library's types and button
// sets; InputQuery and InputBox ask for a line of text.
#include "platform/ui/Forms.h"
#include "platform/win/MessageBoxes.h"

enum TMsgDlgType : int { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : int { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The box's form, made but not shown (for showing modally, or for a look at it).
TForm* CreateMessageBoxForm(const TMessageBoxRequest& Request);
// Shows the box's form modally; the answer of the button pressed.
int ShowMessageBoxForm(const TMessageBoxRequest& Request);

// The request MessageDlg makes: the type's caption and icon, the buttons in the
// class library's order, OK (else Yes) as the default.
TMessageBoxRequest MessageDlgRequest(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
TForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The text in a box with OK, captioned with the application's title.
void ShowMessage(const String& Msg);

// Asks for a line of text: true with Value changed when the user pressed OK. Under test
// the dialog responder answers it as an "input" dialog titled with Caption.
bool InputQuery(const String& Caption, const String& Prompt, String& Value);
String InputBox(const String& Caption, const String& Prompt, const String& Default);

// The caption of a box's button by its answer ("ОК", "Отмена", "&Да" ...).
String MessageButtonCaption(int Answer);
