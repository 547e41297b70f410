#pragma once
// Connects the run-time library's main-thread queue (work handed over by worker threads,
// waits that keep the user interface alive) to the message loop. Called once on the main
// thread with the call that runs one pass of the loop (the application object's);
// calling it again does nothing.
void LinkMainThreadToMessageLoop(void (*PumpOnce)());
