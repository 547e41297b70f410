#pragma once
// The visible forms of the common dialogs, for when no responder answers in the
// user's place. Each returns true when the user pressed OK.
#include "platform/ui/dialogs/CommonDialogs.h"

// Folder and file lists of the real file system, a name box and a filter box; OK runs
// the dialog's Accept on the name typed.
bool ShowFileDialogForm(TOpenDialog& Dialog);
// A tree-less folder list that walks the file system from Root (or the whole tree).
bool ShowFolderDialogForm(const String& Caption, const String& Root, String& Directory);
// The printer list, and (unless SetupOnly) the number of copies.
bool ShowPrintDialogForm(TCommonDialog& Dialog, int& Copies, String& PrinterName, bool SetupOnly);
// The basic colours and the custom colours as swatches.
bool ShowColorDialogForm(TColorDialog& Dialog);
// A prompt over a line of text with OK and Cancel.
bool ShowInputQueryForm(const String& Caption, const String& Prompt, String& Value);
