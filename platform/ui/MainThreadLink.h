#pragma once
// Connects the run-time library's main-thread queue (work handed over by worker threads,
// waits that keep the user interface alive) to the message loop. Called once by the
// application object on the main thread; calling it again does nothing.
void LinkMainThreadToMessageLoop();
