#pragma once
// The control library's application object, made once as the library starts and freed
// last: the visual-style switch, the edit mode every library edit shares, previous-
// instance detection, pattern bitmaps, the library's settings storage and registry path,
// the timer registry on one pool, a text log with exception logging, a stopwatch and the
// request to shut the machine down.
#include <functional>
#include <memory>

#include "controls/base/ZEVProcs.h"
#include "controls/base/ZEVWndProcComponent.h"
#include "controls/base/Zevbase.h"
#include "platform/gfx/Colors.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/TextFiles.h"

class TBitmap;
class TZEVIniCtrl;
class TZEVTimerItem;
class TZEVTimerPool;

enum TZEVApplicationOption : int {
    aoAutoRealizePalette, aoMouseCtrlActive, aoLogAlwaysClear, aoLogException, aoLogHeader, aoLogNr, aoLogTime,
    aoLogDate
};
using TZEVApplicationOptions = TSet<TZEVApplicationOption>;
// The keyboard state all library edits share: insert (rather than overwrite) and the
// modifiers held.
enum TZEVEditMode : int { emInsert, emShift, emCtrl, emAlt };
using TZEVEditModes = TSet<TZEVEditMode>;
// What happens when the log outgrows LogMaxSize.
enum TZEVLogAction : int { laNone, laClearLog, laBackupLog };
// What QuitWindows asks for: shut down, restart, or end the user's session.
enum TZEVExitCode : int { ecQuit, ecReboot, ecRestart };

using TZEVExceptionEvent = std::function<void(TObject* Sender, Exception* E, bool& Cancel)>;
using TZEVMaxLogSizeEvent = std::function<void(TObject* Sender, const String& LogName, bool& Cancel)>;
using TZEVOnHeaderWrite = std::function<void(TObject* Sender, TextFile& Target)>;

// The pool identifiers of the application's timers: 0xFD01 to 0xFDFA.
inline constexpr Word ZEVTimerIdentBase = 0xFD00;
inline constexpr int ZEVTimerIdentCount = 250;

class TZEVApplication : public TComponent {
public:
    explicit TZEVApplication(TComponent* AOwner);
    ~TZEVApplication() override;

    // ---- options, switches, texts ----
    TZEVApplicationOptions Options() const { return FOptions; }
    void SetOptions(TZEVApplicationOptions Value) { FOptions = Value; }
    bool UseXPThemes() const { return FUseXPThemes; }
    bool XPZEVOnly() const { return FXPZEVOnly; }
    void SetXPZEVOnly(bool Value);
    const String& Version() const { return FVersion; }
    void SetVersion(const String& Value) { FVersion = Value; }
    const String& Company() const { return FCompany; }
    void SetCompany(const String& Value) { FCompany = Value; }
    TZEVEditModes EditMode() const { return FEditMode; }
    void SetEditMode(TZEVEditModes Modes);
    Integer EffectDelay() const { return FEffectDelay; }
    void SetEffectDelay(Integer Value) { FEffectDelay = Value; }
    bool IsPrevRunning() const { return FIsPrevRunning; }
    // One cell of the system's check-box bitmap.
    Integer CheckWidth() const { return FCheckWidth; }
    Integer CheckHeight() const { return FCheckHeight; }
    TZEVIniCtrl* IniCtrl() const { return FIniCtrl; }

    // ---- visual styles ----
    // The visual-style library is there and a theme is active.
    bool GetXPThemesSupported() const;
    bool GetUseXPThemes() const;
    void SetXPThemeSupport(bool Value);
    void DoThemeChange();
    void InitXPSupport();

    // ---- pattern bitmaps, registry path ----
    // An 8 x 8 checkerboard of Color and white; the last one asked for is kept.
    TBitmap* GetBrushBitmap(TColor Color);
    // The black checkerboard, made once.
    TBitmap* GetBitmap();
    void SetCheckBitmap(TBitmap* Bitmap);
    Integer GetCheckCustomWidth() const;
    Integer GetCheckCustomHeight() const;
    // "Software\<company>\<title>\<version>\", the empty parts left out.
    String GetDefaultRegPath() const;

    // ---- timers ----
    TZEVTimerPool* TimerPool() const { return FTimerPool; }
    // The new timer's identifier (0xFD01..0xFDFA), or 0 when none is free or the pool
    // refused the interval.
    Word AddTimer(Word Interval, const TNotifyEvent& Event);
    Word AddTimerExt(Word Interval, Integer CallCount, bool Enabled, const TNotifyEvent& Event);
    void RemoveTimer(Word Ident);
    TZEVTimerItem* GetTimer(Word Ident) const;
    // The first free slot (1..250); 0 when all are taken.
    Integer GetTimerIdent() const;

    // ---- stopwatch ----
    void STWStart();
    // Seconds since STWStart; 0 when it was never started.
    Extended STWStopExt() const;
    Integer STWStop() const;
    Extended GetTimerFrequency() const { return static_cast<Extended>(FFrequency); }

    // ---- log ----
    const String& LogName() const { return FLogName; }
    void SetLogName(const String& Name);
    TZEVPathPrefix LogPrefix() const { return FLogPrefix; }
    void SetLogPrefix(TZEVPathPrefix Value);
    Integer LogMaxSize() const { return FLogMaxSize; }
    void SetLogMaxSize(Integer Value) { FLogMaxSize = Value; }
    TZEVLogAction LogAction() const { return FLogAction; }
    void SetLogAction(TZEVLogAction Value) { FLogAction = Value; }
    const String& LogMask() const { return FLogMask; }
    void SetLogMask(const String& Value) { FLogMask = Value; }
    // Appends a line ("#CR", "#Header" and "#Line" write an empty line, the header and a
    // rule); a log that cannot be opened drops it.
    void LogWrite(const String& Line);
    // Logs the exception being handled, naming Sender.
    void LogException(TObject* Sender);
    // An application exception handler: OnException, the log, then the error box.
    void HandleException(TObject* Sender, Exception* E);

    // ---- the machine ----
    // Asks the system to shut down, restart or log off; false when it refuses.
    bool QuitWindows(TZEVExitCode Code);

    TNotifyEvent OnEditModeChange;
    TZEVExceptionEvent OnException;
    TZEVMaxLogSizeEvent OnMaxLogSize;
    TZEVOnHeaderWrite OnHeaderWrite;

private:
    void WriteHeader(TextFile& Log);
    bool EnableShutdownPrivilege();

    TZEVApplicationOptions FOptions{aoMouseCtrlActive, aoLogAlwaysClear, aoLogHeader, aoLogNr};
    bool FUseXPThemes = true;
    bool FXPZEVOnly = false;
    String FVersion, FCompany;
    TZEVEditModes FEditMode{emInsert};
    Integer FEffectDelay = 3;
    bool FIsPrevRunning = false;
    Integer FCheckWidth = 0, FCheckHeight = 0;
    TZEVIniCtrl* FIniCtrl = nullptr;
    HANDLE FMutex = 0;
    std::unique_ptr<TBitmap> FPattern, FMonoPattern, FCheckBitmap;
    TColor FPatternColor = 0x1FFFFFFF;  // no colour yet

    TZEVTimerPool* FTimerPool = nullptr;
    bool FTimerSlots[ZEVTimerIdentCount] = {};
    Int64 FFrequency = 0;
    Int64 FStopwatchStart = 0;
    bool FStopwatchStarted = false;

    String FLogName;
    TZEVPathPrefix FLogPrefix = ppProgram;
    Integer FLogMaxSize = -1;
    TZEVLogAction FLogAction = laNone;
    String FLogMask = "#tdl";
    Integer FLogCounter = 0;
    bool FLogWritten = false;
};

// The visual-style watcher made as the library starts; it has no owner and so hooks no
// window, but handles the theme messages of a window it is hooked to.
class TZEVXPThemeManager : public TZEVWndProcComponent {
public:
    using TZEVWndProcComponent::TZEVWndProcComponent;
    void WndProc(TMessage& Message) override;
};

// The library's one application object: ZEVApplication->EditMode() reads as the library
// expects. Using it starts the library: the visual-style library is looked up, then the
// application object and the theme manager are made.
struct TZEVApplicationAccess {
    TZEVApplication* operator->() const;
    TZEVApplication& operator*() const;
    operator TZEVApplication*() const;  // NOLINT: used where a pointer is wanted
};
inline constexpr TZEVApplicationAccess ZEVApplication{};

// Starts the library when it has not started; frees what the start made, in the reverse
// order (the program calls it as it ends; a later use starts the library again).
void ZEVStartLibrary();
void ZEVFinishLibrary();
// The theme manager of the running library.
TZEVXPThemeManager* ZEVThemeManager();

// Brings the window of the program's earlier instance forward.
void ZEVActivatePrevInstance();
