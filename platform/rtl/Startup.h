#pragma once
// The run-time library's one start-up call, made by the program's main and by the
// test main before anything else: it reads the process locale into the format settings.
void StartRuntime();
