#pragma once
// A library's long work of its own (packing a file, writing out a page) run on a thread
// beside the calling one, which tells meanwhile how far it has come: a window kept
// painted shows it.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "platform/rtl/Types.h"

// Starts Run on a thread of its own, to be joined; raises std::system_error when the
// system cannot start one.
std::thread StartBeside(std::function<void()> Run);
// For tests: while Refuse holds, StartBeside starts no thread, as when the system has none
// to give.
void RefuseThreadsBeside(bool Refuse);

// Runs Work on a thread of its own and calls Tell on this one at once and then every
// Interval until Work has ended; answers what Work answered. Work touches nothing that
// Tell or this thread use meanwhile. However Tell ends (by an exception too), Work is
// waited for. Where no thread can be started, Work runs on this one, untold.
template <class T>
T RunBeside(std::function<T()> Work, const std::function<void()>& Tell,
            std::chrono::milliseconds Interval = std::chrono::milliseconds(100)) {
    const auto task = std::make_shared<std::packaged_task<T()>>(std::move(Work));
    std::future<T> done = task->get_future();
    std::thread thread;
    try {
        thread = StartBeside([task] { (*task)(); });
    } catch (const std::system_error&) {
        (*task)();
        return done.get();
    }
    struct TJoin {
        std::thread& Thread;
        ~TJoin() { Thread.join(); }
    } join{thread};
    do Tell();
    while (done.wait_for(Interval) != std::future_status::ready);
    return done.get();
}

// What a library's long work tells the long job that runs it of how far it has come.
enum class TLongWork {
    Waiting,         // nothing counted (a wait for the system): the job keeps its windows painted
    SheetRows,       // a workbook's rows handed to its file: Done of Total
    WorkbookPacked,  // the bytes of the workbook's rows packed into its file: Done of Total
    WorkbookGrown,   // the workbook file's bytes so far, where what is packed is not told
    PageDrawn,       // a printed page's drawing commands drawn into its document so far
    PageWritten,     // the print file's bytes so far, as a page is written out into it
    DocumentWritten, // the print file's bytes so far, as the document is completed
    FileWritten,     // the bytes of a saved file written into it so far: Done of Total
    FileFlushed,     // the bytes of a saved file that have reached the disk: Done of Total
};
using TLongJobTell = std::function<void(TLongWork Work, Int64 Done, Int64 Total)>;

// The long job of the calling thread, for as long as the scope lives: what the libraries
// tell of their long work on this thread (TellLongJob) goes to Tell, on this thread.
// Scopes nest: once the inner one ends, the enclosing one is told again.
class TLongJobScope {
public:
    explicit TLongJobScope(TLongJobTell Tell);
    ~TLongJobScope();
    TLongJobScope(const TLongJobScope&) = delete;
    TLongJobScope& operator=(const TLongJobScope&) = delete;

private:
    friend void TellLongJob(TLongWork, Int64, Int64);
    TLongJobTell FTell;
    TLongJobScope* FOuter;
};
// Tells the calling thread's long job, if it has one, that Work has come to Done of Total
// (Total 0: not known).
void TellLongJob(TLongWork Work, Int64 Done = 0, Int64 Total = 0);
// Whether the calling thread runs a long job: a library then runs its long work beside
// the thread (RunBeside) and tells the job meanwhile.
bool LongJobListens();

// A wait for the system (a file flushed to the disk), which answers the system's error
// number or 0: on a long job's thread, beside it, the job told every tenth of a second
// meanwhile (TLongWork::Waiting); elsewhere on the calling thread.
int WaitForSystem(std::function<int()> Wait);
// Flushes the file behind Handle to the disk, answering the system's error number or 0:
// on a long job's thread, beside it, the job told meanwhile how many of the file's bytes
// have reached the disk (TLongWork::FileFlushed), which goes a few megabytes at a time.
// The first error of any of its calls is the answer: the kernel tells a write-back error
// only once.
int FlushToDisk(int Handle);

// The bytes a file (a native path) holds now; 0 when there is no such file.
Int64 FileBytesNow(const std::string& NativePath);

// The system's number of the calling thread.
int ThisThreadNumber();
// The bytes the thread Number of this process has read through the system so far (from
// files, pipes and sockets): how far a library's work that reads its own data has come.
// -1 when the system does not tell.
Int64 ThreadBytesRead(int Number);
