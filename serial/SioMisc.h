#pragma once
// What every unit of the serial library shares: the millisecond clock and the 55 ms tick
// timers used for trigger and time-out arithmetic, small flag routines, the path and
// number routines on zero-terminated texts, and the component base that publishes the
// library's version. The growable text and the line reader have headers of their own
// (SioStr.h, SioLineReader.h).
#include "platform/rtl/Component.h"
#include "platform/rtl/Types.h"

class TextFile;

// ---- Clock and event timers ----------------------------------------------------------

// One tick of the event timers, in milliseconds.
constexpr LongInt kSioMsPerTick = 55;
// The largest span of a timer in ticks (2^31 ms / 55); longer requests are cut to it, and
// the tick count wraps at this span.
constexpr LongInt kSioMaxTicks = 39045157;

// A timer counted in ticks of the millisecond clock: when it started and when it expires.
struct EventTimer {
    LongInt StartTicks = 0;
    LongInt ExpireTicks = 0;
};

// Milliseconds of the high-resolution counter, cut to 32 bits.
DWORD SioTimeGetTime();
// The divisor that turns the high-resolution counter into milliseconds (0: none).
DWORD QPFreq();
// The current tick count, wrapping at the timers' span.
LongInt SioCurrentTicks();

// Conversions compute in 64 bits and never give more than the timers' span in ticks.
LongInt Ticks2Secs(LongInt Ticks);
LongInt Secs2Ticks(LongInt Secs);
LongInt MSecs2Ticks(LongInt MSecs);

void NewTimer(EventTimer& ET, LongInt Ticks);
void NewTimerSecs(EventTimer& ET, LongInt Secs);
bool TimerExpired(const EventTimer& ET);
LongInt ElapsedTime(const EventTimer& ET);
LongInt ElapsedTimeInSecs(const EventTimer& ET);
LongInt RemainingTime(const EventTimer& ET);
LongInt RemainingTimeInSecs(const EventTimer& ET);

// Waits until the clock has moved on by MSecs, pumping no messages; returns MSecs.
LongInt DelayMS(LongInt MSecs);
// Takes one pending message of the calling thread and dispatches it; a quit message is
// put back so that the loop that owns it still sees it. Returns the message number in
// the low word and the low word of its window in the high word (18 for the quit
// message); 0 when nothing was pending.
LongInt SafeYield();
// Waits Ticks ticks, pumping one message per pass when Yield is set, and stops early
// when a quit message turns up; returns the last SafeYield result (0 without Yield).
LongInt DelayTicks(LongInt Ticks, bool Yield);

// ---- Flags and pointers --------------------------------------------------------------

inline bool FlagIsSet(Word Flags, Word FlagMask) { return (Flags & FlagMask) != 0; }
inline bool ByteFlagIsSet(Byte Flags, Byte FlagMask) { return (Flags & FlagMask) != 0; }
inline void SetFlag(Word& Flags, Word FlagMask) { Flags = static_cast<Word>(Flags | FlagMask); }
inline void ClearFlag(Word& Flags, Word FlagMask) { Flags = static_cast<Word>(Flags & ~FlagMask); }
inline void SetByteFlag(Byte& Flags, Byte FlagMask) { Flags = static_cast<Byte>(Flags | FlagMask); }
inline void ClearByteFlag(Byte& Flags, Byte FlagMask) { Flags = static_cast<Byte>(Flags & ~FlagMask); }
inline Word MinWord(Word A, Word B) { return A < B ? A : B; }
inline void* AddWordToPtr(void* P, Word W) { return static_cast<Byte*>(P) + W; }
inline void* GetPtr(void* P, LongInt O) { return static_cast<Byte*>(P) + O; }
// Inverts every one of the Size bytes of Buffer.
void NotBuffer(void* Buffer, Word Size);

// ---- Numbers and paths on zero-terminated texts -----------------------------------------
// Each routine returns its result as a new text rather than filling a caller's buffer, so
// no result can run past the space the caller had. The path delimiters are ":" and "\".

String Long2StrZ(LongInt L);
// True when the whole text is a number; L gets the value.
bool Str2LongZ(const char* S, LongInt& L);
// At most Count characters from the 0-based Pos; empty when Pos is not below the length.
String StrStCopy(const char* S, Cardinal Pos, Cardinal Count);
// The folder part of a path: "D:\DIR\FILE.TXT" gives "D:\DIR", "D:\FILE.TXT" gives "D:\".
String JustPathnameZ(const char* PathName);
// The part after the last delimiter, at most 255 characters.
String JustFilenameZ(const char* PathName);
// The extension without its dot, at most 3 characters; empty when there is none.
String JustExtensionZ(const char* Name);
String AddBackSlashZ(const char* DirName);
// As AddBackSlashZ; a quoted path gets its backslash inside the closing quote.
String AddBackSlash(const String& DirName);
bool ExistFileZ(const char* FName);
// Associate a text file with a name (the platform's AssignFile takes a String).
void AssignFile(TextFile& F, const char* FileName);
void Assign(TextFile& F, const char* FileName);
void Assign(TextFile& F, const String& FileName);
String ForceExtensionZ(const char* Name, const char* Ext);
String DefaultExtensionZ(const char* Name, const char* Ext);
// The file name without its folder and without everything from its first "." on.
String JustName(const String& PathName);

bool IsWinNT();
bool IsWin2000();

// Runs Path followed by Params (when given) as a new process with the window state Show,
// waits for it to end without a time limit and returns its exit code; -1 when it cannot
// be started.
LongInt SioWinExecAndWait32(const char* Path, const char* Params, Word Show);

// ---- Component bases ------------------------------------------------------------------

// The library version every component of the serial library publishes.
extern const char* const SioVersion;

// A non-visual component of the library; Version reads the library's version and
// ignores writes.
class TSioBaseComponent : public TComponent {
public:
    using TComponent::TComponent;
    String Version() const { return SioVersion; }
    void SetVersion(const String&) {}
};
