#pragma once
// A library's long work of its own (packing a file, writing out a page) run on a thread
// beside the calling one, which tells meanwhile how far it has come: a window kept
// painted shows it.
#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "platform/rtl/Types.h"

// Runs Work on a thread of its own and calls Tell on this one at once and then every
// Interval until Work has ended; answers what Work answered. Work touches nothing that
// Tell or this thread use meanwhile. However Tell ends (by an exception too), Work is
// waited for.
template <class T>
T RunBeside(std::function<T()> Work, const std::function<void()>& Tell,
            std::chrono::milliseconds Interval = std::chrono::milliseconds(100)) {
    std::future<T> done = std::async(std::launch::async, std::move(Work));
    do Tell();
    while (done.wait_for(Interval) != std::future_status::ready);
    return done.get();
}

// What the main thread's long job calls to keep its box and windows painted while the
// thread waits for the system, set by the job for as long as it runs (null: no such job);
// answers the one it replaces.
std::function<void()> SetLongJobTeller(std::function<void()> Tell);
// A wait for the system (a file flushed to the disk), which answers the system's error
// number or 0: on the main thread while a long job runs, beside it, the job told every
// tenth of a second meanwhile (RunBeside); elsewhere on the calling thread.
int WaitForSystem(std::function<int()> Wait);

// The bytes a file (a native path) holds now; 0 when there is no such file.
Int64 FileBytesNow(const std::string& NativePath);

// The bytes of the files this process holds open under a folder (a native path) that are
// no longer in it: the temporaries a library keeps there, removed as soon as made.
Int64 RemovedFileBytesUnder(const std::string& NativeFolder);

// The system's number of the calling thread.
int ThisThreadNumber();
// The bytes the thread Number of this process has read through the system so far (from
// files, pipes and sockets): how far a library's work that reads its own data has come.
// -1 when the system does not tell.
Int64 ThreadBytesRead(int Number);
