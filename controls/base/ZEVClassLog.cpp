// The application object's text log: its name, the lines and the header, the size limit,
// and the logging of exceptions.
#include <cerrno>
#include <exception>

#include "controls/base/ZEVClass.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Application.h"

namespace {

const String Rule(80, '*');

// Moves the log to the first backup name not yet taken: ".l0", ".l1"... Each name is
// taken by the rename itself, which refuses one that is there. False when the log could
// not be moved: it then stays as it is.
bool BackUp(const String& LogName) {
    for (Int64 i = 0;; ++i) {
        if (RenameFile(LogName, ChangeFileExt(LogName, ".l" + IntToStr(i)))) return true;
        if (errno != EEXIST) return false;
    }
}

} // namespace

void TZEVApplication::SetLogName(const String& Name) {
    String name = Name.empty() ? ChangeFileExt(ProgramFileName(), ".LOG") : Name;
    if (ExtractFileExt(name).empty()) name += ".LOG";
    FLogName = FLogPrefix == ppFixed ? name : ZEVCreatePathPrefix(FLogPrefix, true) + ExtractFileName(name);
}

void TZEVApplication::SetLogPrefix(TZEVPathPrefix Value) {
    if (Value == FLogPrefix) return;
    FLogPrefix = Value;
    SetLogName(FLogName);
}

void TZEVApplication::WriteHeader(TextFile& Log) {
    const TDateTime now = Now();
    WriteLn(Log);
    WriteLn(Log, "LogFile started: " + DateToStr(now) + " " + TimeToStr(now));
    WriteLn(Log, "Application    : " + Application->Title());
    WriteLn(Log, "Path/ExeName   : " + ProgramFileName());
    if (!FVersion.empty()) WriteLn(Log, "Version        : " + FVersion);
    if (OnHeaderWrite) OnHeaderWrite(this, Log);
    WriteLn(Log, Rule);
    WriteLn(Log);
    WriteLn(Log, "Entries:");
}

void TZEVApplication::LogWrite(const String& Line) {
    bool fresh = false;
    if (FLogMaxSize > 100 && FileSizeOf(FLogName) > FLogMaxSize) {
        bool cancel = false;
        if (OnMaxLogSize) OnMaxLogSize(this, FLogName, cancel);
        if (cancel) return;
        if (FLogAction == laClearLog) fresh = true;
        // A log that could not be moved aside is written on rather than lost.
        if (FLogAction == laBackupLog && BackUp(FLogName)) {
            Application->ProcessMessages();
            fresh = true;
        }
    }
    const bool create = fresh || !FileExists(FLogName) || (FOptions.contains(aoLogAlwaysClear) && !FLogWritten);
    TextFile log;
    try {
        AssignFile(log, FLogName);
        if (create)
            Rewrite(log);
        else
            Append(log);
        if (fresh || (!FLogWritten && FOptions.contains(aoLogHeader))) WriteHeader(log);
        if (Line == "#CR") {
            WriteLn(log);
        } else if (Line == "#Header") {
            WriteHeader(log);
        } else if (Line == "#Line") {
            WriteLn(log, Rule);
        } else {
            ++FLogCounter;
            String text;
            for (char field : FLogMask) {
                if (field == '#' && FOptions.contains(aoLogNr)) text += Format("%.5d", FLogCounter) + ": ";
                if (field == 't' && FOptions.contains(aoLogTime)) text += " [" + TimeToStr(Now()) + "]";
                if (field == 'd' && FOptions.contains(aoLogDate)) text += " [" + DateToStr(Now()) + "]";
                if (field == 'l') text += Line;
            }
            WriteLn(log, text);
        }
        CloseFile(log);
    } catch (const EInOutError&) {
        return;  // a log that cannot be written loses the line, without a message
    }
    FLogWritten = true;
}

void TZEVApplication::LogException(TObject* Sender) {
    const std::exception_ptr current = std::current_exception();
    if (!current) return;
    String message;
    const void* address = nullptr;  // the exception object stands for where it was raised
    try {
        std::rethrow_exception(current);
    } catch (const Exception& E) {
        message = E.Message();
        address = &E;
    } catch (const std::exception& E) {
        message = E.what();
        address = &E;
    } catch (...) {
    }
    String text = Format("%s, Address: %p", message, address);
    auto* component = dynamic_cast<TComponent*>(Sender);
    if (component != nullptr && !component->Name().empty())
        text = component->ClassName() + " (Name: " + component->Name() + "): " + text;
    else if (Sender != nullptr)
        text = Sender->ClassName() + ": " + text;
    LogWrite(text);
}

void TZEVApplication::HandleException(TObject* Sender, Exception* E) {
    bool cancel = false;
    if (OnException) OnException(Sender, E, cancel);
    if (cancel) return;
    if (FOptions.contains(aoLogException)) LogException(Sender);
    Application->ShowException(E);
}
