#pragma once
// The configurator's windows, made in the order the program makes them at start-up.
class TApplication;

void CreateConfiguratorWindows(TApplication& App);
