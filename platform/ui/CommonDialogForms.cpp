#include "platform/ui/CommonDialogForms.h"

// Placeholder until the dialog forms are built on the control framework.
bool ShowFileDialogForm(TOpenDialog&) { return false; }
bool ShowFolderDialogForm(const String&, const String&, String&) { return false; }
bool ShowPrintDialogForm(TCommonDialog&, int&, String&, bool) { return false; }
bool ShowColorDialogForm(TColorDialog&) { return false; }
bool ShowInputQueryForm(const String&, const String&, String&) { return false; }
