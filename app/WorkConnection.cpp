// The connection window's busy and idle states as the engine switches them.
#include "app/Work.h"

bool ConnectionSettingsEnabled = true;

// The controls these switch belong to the connection window; the engine calls them
// around every transaction, whether or not that window has been built.
void EnableConnectionSettings(bool On) { ConnectionSettingsEnabled = On; }

void EnableScanControls(bool) {}
