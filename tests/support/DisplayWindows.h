#pragma once
// The windows of the programs a test starts, as a user meets them: a test that starts
// the whole program finds its windows by their names and types into them. They are on
// the test program's private X server (tests/support/PrivateServer.h), which the test
// gives the program as its DISPLAY: the display every test of a run shares, however busy
// other programs keep it with windows made and destroyed without pause, never reaches
// what is looked at, watched or typed here. Windows still come and go while the tree is
// looked at (a box closing as the next one opens): a window that vanishes under a look
// is passed over, never taken for the end of the look, and a wait looks again until its
// bound, whatever one look found.
//
//   TDisplayWindows screen;
//   REQUIRE_PRESENT(screen.Why());
//   ... start the program with DISPLAY=screen.DisplayName() ...
//   const unsigned long box = screen.Await("^Question$");
//   ASSERT_NE(box, 0u);
//   EXPECT_TRUE(screen.PressKeys(box, "Return"));
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;

class TDisplayWindows {
public:
    TDisplayWindows();  // connects to the private server, started on first use
    // Connects to another server the test started itself (a TOwnServer).
    explicit TDisplayWindows(const std::string& DisplayName);
    ~TDisplayWindows();
    TDisplayWindows(const TDisplayWindows&) = delete;
    TDisplayWindows& operator=(const TDisplayWindows&) = delete;

    // Empty once connected, else why there is no display (Xvfb missing or not starting).
    const std::string& Why() const { return FWhy; }
    // The private server's display (":N"), for the programs the test starts.
    const std::string& DisplayName() const { return FName; }
    // The shown windows whose names (UTF-8) match Pattern, an ECMAScript regular
    // expression, in the server's stacking order, the lowest first.
    std::vector<unsigned long> Shown(const std::string& Pattern);
    // The first shown window whose name matches Pattern, waited for until Bound has
    // passed (generous, for a loaded machine); 0 when none came.
    unsigned long Await(const std::string& Pattern, std::chrono::seconds Bound = std::chrono::seconds(60));
    // From Watch on, every window made and shown is heard of as the server tells of it,
    // the waits here (Await, PressKeys, AwaitIdle) waking at once to take its name:
    // ShownSinceWatch answers the names (UTF-8) matching Pattern of all the windows shown
    // since, also of those gone since. Call Watch before the program starts. Only the
    // programs the test starts make windows on the private server: the watch hears
    // theirs, and what it holds and asks of the server grows with their windows only.
    void Watch();
    std::vector<std::string> ShownSinceWatch(const std::string& Pattern);
    // Waits until Window, made since Watch, has been drawn, then asks its program to draw
    // a pixel of it again (an expose event) and waits until it has, all within Bound: the
    // program has then read the events before it, and every window it showed before it
    // turned to them is heard of. False when it did not, or the server does not report
    // drawing (no damage extension).
    bool AwaitIdle(unsigned long Window, std::chrono::seconds Bound = std::chrono::seconds(60));
    // Gives Window the keyboard focus, waited for as for a window, then presses Keys there
    // with xdotool ("alt+F4", "Return") on the private server: false when the window went
    // or never took the focus, or the tool failed.
    bool PressKeys(unsigned long Window, const std::string& Keys,
                   std::chrono::seconds Bound = std::chrono::seconds(60));

private:
    void Connect(const std::string& DisplayName);
    void AwaitServer();
    void TakeEvents();
    void Heard(unsigned long Window);

    _XDisplay* D = nullptr;
    std::string FName, FWhy;
    bool FWatching = false;
    int FDamageEvent = -1;  // the first event number of the damage extension
    // The windows shown since Watch, each with the last name it was seen to have, and the
    // windows drawn since, and those that drew again as AwaitIdle asked (while they are
    // there: the server frees a window's damage object with the window).
    std::map<unsigned long, std::string> FShown;
    std::set<unsigned long> FDrawn, FRedrawn;
};

// Another program's windows on a display (the one every test of a run shares, or the
// private server, where a watch hears them), all named Name (UTF-8): one shown until this
// ends, then Count more, each shown and destroyed at once as a busy program's are. They
// are out of sight, past the screen's corner, and no window manager takes them. Why is
// empty once all were shown, else says why not.
class TWindowFlood {
public:
    TWindowFlood(const std::string& DisplayName, const std::string& Name, int Count);
    ~TWindowFlood();
    TWindowFlood(const TWindowFlood&) = delete;
    TWindowFlood& operator=(const TWindowFlood&) = delete;
    const std::string& Why() const { return FWhy; }
    // Makes Count windows more and shows them, with every other window of the screen (on
    // the private server, the flood's own and those of the program under test), all in one
    // request: a watch of the display (TDisplayWindows) hears of them shown, to take one
    // by one. Back once the server has shown them.
    void ShowAhead(int Count);
    // Until Enough, hides and shows them all again, a request each, ahead of the watch: a
    // window made after each showing tells when the watch has taken it (asked for the
    // window's events). A few showings ahead at first, as many as a look that begins now
    // finds queued; from the last of those on, each showing the watch takes lets the flood
    // twice as far ahead, up to many showings. A look that takes what it began with is
    // back after the first few; one taking every event that comes soon has more to take
    // than the machine keeps this program from the server for, however loaded it is.
    void KeepShowingAhead(const std::function<bool()>& Enough);

private:
    static constexpr std::size_t FewShowingsAhead = 4, MostShowingsAhead = 64;
    unsigned long Make();
    unsigned long Show();
    void ShowAllAgain();

    _XDisplay* D = nullptr;
    std::string FName, FWhy;
    unsigned long FNameProperty = 0, FUtf8 = 0;  // the atoms of an EWMH name
    std::deque<unsigned long> FMarks;            // made after the showings the watch has not taken
};
