#pragma once
// The wait box over a long job (an archive read and shown, a table exported, the charts
// redrawn in 3-D): "Пожалуйста ждите..." with how far the job is, and the windows kept
// painted while it runs. Input waits until the job is over.
//
// A long job steps the box often, with a count that moves at least every 2 s (its rows,
// its elements, the kilobytes of a file growing, or a new stage's name): each step paints
// the box and every window that waits for it at least every half second, whether the count
// moved or not, so that nothing another window uncovered stays unpainted for longer.
// The box is the long job of its thread (TLongJobScope, WorkBeside.h) for as long as it is
// up: what the libraries tell of their long work comes to it. A file written, and then
// flushed to the disk, shows as a stage of its own each: its bytes written, then those that
// reached the disk (in kilobytes under 10 MB, else in megabytes); the job's owner shows the
// rest as it chooses, and what it does not show is a step with the count unchanged (the box
// and the windows painted as by any step).
#include <functional>
#include <optional>

#include "platform/rtl/Types.h"
#include "platform/rtl/WorkBeside.h"

// What a job's owner makes of a library's long work; false when it leaves it to the box.
using TLongWorkShown = std::function<bool(TLongWork Work, Int64 Done, Int64 Total)>;

class TWaitProgress {
public:
    // Shows the wait box and paints the windows at once, so that a dialog closed just
    // before leaves no trace. A job with a count names what it counts (What) and how
    // many there are (Total); a box already shown by an enclosing job is taken over.
    // The libraries' long work goes to Shown first.
    explicit TWaitProgress(const String& What = String(), Int64 Total = 0, TLongWorkShown Shown = {});
    // Hides the box, unless an enclosing job showed it.
    ~TWaitProgress();
    TWaitProgress(const TWaitProgress&) = delete;
    TWaitProgress& operator=(const TWaitProgress&) = delete;

    // Done of the total are through: the box shows it each time the count has gone on by
    // a hundredth of the total or the windows are due to be painted; they are, the box's
    // included, from a fifth to half a second after their last painting began (nine times
    // as long as that painting took, so that painting slows the job a tenth at most, but
    // never more than half a second). A step with the count unchanged paints them too.
    void Step(Int64 Done);
    // The job goes on with another count.
    void Restart(const String& What, Int64 Total);
    Int64 Total() const { return FTotal; }

private:
    void ShowCount(Int64 Done);
    void PaintWindows();
    void LongWork(TLongWork Work, Int64 Done, Int64 Total);

    String FWhat;
    Int64 FTotal = 0, FShown = -1, FNextCount = 0;
    DWORD FNextPaint = 0;
    bool FShowedBox = false;
    TLongWorkShown FOwnerShows;  // what the owner makes of the libraries' long work
    std::optional<TLongJobScope> FJob;
};

// The text the box shows for Done of Total of What: the count once the job is under way;
// for a job whose end is not known before it comes (Total 0), the count so far.
String WaitProgressText(const String& What, Int64 Done, Int64 Total);

// How the box counts bytes: in kilobytes while the whole of them (or where that is not
// known, what there is so far) is under ten megabytes, so that the count moves, and in
// megabytes above; Name is the unit's, for the stage's text.
struct TByteUnit {
    Int64 Bytes;
    const char* Name;
};
TByteUnit ByteCountUnit(Int64 Whole);

// Called each time the wait box shows a new count, with that count (for tests).
using TWaitProgressHook = std::function<void(Int64 Done, Int64 Total)>;
// Sets the hook, answering the one it replaces.
TWaitProgressHook SetWaitProgressHook(TWaitProgressHook Hook);
