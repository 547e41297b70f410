#pragma once
// The configurator's windows, made in the order the program makes them at start-up.
class TApplication;

void CreateConfiguratorWindows(TApplication& App);
// The windows after the main window, which must exist already.
void CreateWindowsAfterMain(TApplication& App);
