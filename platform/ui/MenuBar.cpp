#include "platform/ui/Menus.h"

// Placeholder display until the control framework is in.
TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
TMainMenu::~TMainMenu() = default;
void TMainMenu::AttachTo(TCustomForm*) {}
void TMainMenu::MenuChanged(TMenuItem*) {}
void TMainMenu::Loaded() { TMenu::Loaded(); }
void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) { TMenu::Notification(AComponent, Operation); }
