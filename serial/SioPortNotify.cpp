// How a port component hears from its dispatcher and tells its users: the hidden
// notification window, the trigger events, and the users told of opening and closing.
#include <algorithm>

#include "platform/rtl/MainThread.h"
#include "platform/sys/Modules.h"
#include "platform/ui/Application.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"
#include "serial/SioPort.h"

namespace {
// Trigger notifications reach the component as messages to a hidden window, one per open port, and
// leave it as calls to its assigned events. The window procedure finds the component through the
// shared port list, under its lock, and HandleNotification then raises the general event first and
// the specific ones after it. The same window finishes a close that the dispatcher's thread still
// holds up, and reopens the port if that was asked for. Apart from this path, FUsers lists the
// windows and callbacks told of opening, closing and closed; each round of telling works on a copy
// of that list.
const char* const kWindowClass = "sioComWindow";

Word LowWord(std::uintptr_t V) { return static_cast<Word>(V & 0xFFFF); }
// With 0x0003000A this gives 3, the dispatcher's index in the port list, while LowWord gives 10,
// the data of the trigger.
Word HighWord(std::uintptr_t V) { return static_cast<Word>((V >> 16) & 0xFFFF); }

// The notification window's procedure: the high word of the second value names the
// dispatcher in the port list, whose owner is the component to tell.
LRESULT SioComWindowNotification(HWND Window, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // The first test relies on the trigger messages being numbered in one run from SioTriggerAvail
    // to SioTriggerStatus. Everything else, such as the messages of the window's own creation and
    // destruction, gets default handling.
    const bool handled = (Msg >= SioTriggerAvail && Msg <= SioTriggerStatus) || Msg == SioPortClosing;
    if (!handled) return DefWindowProc(Window, Msg, wParam, lParam);
    TSioCustomComPort* port = nullptr;
    LockPortList();
    const int index = HighWord(static_cast<std::uintptr_t>(lParam));
    // A notification can outlast its port, so an index past the end, an empty entry or an owner of
    // another type leaves port null and the message is dropped with 0.
    if (index < PortListCount()) {
        if (TSioBaseDispatcher* d = PortListEntry(index)) port = dynamic_cast<TSioCustomComPort*>(d->Owner());
    }
    // The lock covers the lookup only; event handlers run after it is released, so they don't hold
    // up other users of the list.
    UnlockPortList();
    return port != nullptr ? port->HandleNotification(Msg, wParam, lParam) : 0;
}
}  // namespace

// Enabling needs FDispatcher to be set already, as the new window is handed to it at once.
// Disabling works without a dispatcher and does nothing when no window exists, so it can be
// repeated.
void TSioCustomComPort::RegisterComPort(bool Enabling) {
    if (Enabling) {
        WNDCLASS existing;
        // The window class is shared by the ports of this module, so only the first one to open
        // registers it.
        if (!GetClassInfo(GetModuleHandle(nullptr), kWindowClass, &existing)) {
            WNDCLASS wc;
            wc.lpfnWndProc = MakeWndProc(&SioComWindowNotification);
            wc.cbWndExtra = 4;
            wc.hInstance = GetModuleHandle(nullptr);
            wc.lpszClassName = kWindowClass;
            RegisterClass(&wc);
        }
        FNotifyWindow = CreateWindow(kWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
        FDispatcher->RegisterWndTriggerHandler(FNotifyWindow);
    } else if (FNotifyWindow != nullptr) {
        // The dispatcher lets go of the window before it is destroyed, so that it is not left with
        // a dead handle to notify.
        if (FDispatcher != nullptr) FDispatcher->DeregisterWndTriggerHandler(FNotifyWindow);
        DestroyWindow(FNotifyWindow);
        FNotifyWindow = nullptr;
    }
}

LRESULT TSioCustomComPort::HandleNotification(UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (Msg == SioPortClosing) {
        // A close that the dispatch thread finishes: the dispatcher goes once it has.
        if (FDispatcher != nullptr && FDispatcher->DispActive()) {
            // Posting the message again, with the same lParam so the lookup still works, returns
            // to the message loop instead of blocking this thread until the dispatcher is done.
            PostMessage(FNotifyWindow, Msg, wParam, lParam);
            return 0;
        }
        ReleasePort();
        if (FReopenRequested) {
            // Cleared before InitPort, so one request reopens the port once. ReleasePort has
            // already removed the old dispatcher and window, and InitPort starts from a closed
            // port.
            FReopenRequested = false;
            InitPort();
        }
        return 0;
    }
    try {
        const Word handle = static_cast<Word>(wParam);
        // For SioTriggerAvail wParam carries a byte count, not a handle: with 12 bytes waiting,
        // Trigger gets 12 as both handle and data, and TriggerAvail gets 12. The other messages
        // take their data from the low word of lParam.
        Trigger(static_cast<Word>(Msg), handle, Msg == SioTriggerAvail ? handle : LowWord(static_cast<std::uintptr_t>(lParam)));
        switch (Msg) {
        case SioTriggerAvail: TriggerAvail(handle); break;
        case SioTriggerData: TriggerData(handle); break;
        case SioTriggerTimer: TriggerTimer(handle); break;
        case SioTriggerStatus:
            TriggerStatus(handle);
            // A status trigger can raise three events in turn: OnTrigger, OnTriggerStatus and the
            // one for its kind. An exception from an earlier one skips the rest.
            switch (TSioBaseDispatcher::ClassifyStatusTrigger(handle)) {
            case stModem: TriggerModemStatus(); break;
            case stLine: {
                // Read into a local first, because C++ leaves the evaluation order of call
                // arguments open.
                const bool lineBreak = LineBreak();
                TriggerLineError(LineError(), lineBreak);
                break;
            }
            case stOutBuffFree: TriggerOutbuffFree(); break;
            case stOutBuffUsed: TriggerOutbuffUsed(); break;
            case stOutSent: TriggerOutSent(); break;
            default: break;
            }
            break;
        default: break;
        }
    } catch (...) {
        // Exceptions from handlers stop here rather than unwind through the window procedure; off
        // the main thread they are dropped without a report.
        if (IsMainThread()) Application->HandleException(this);
    }
    return 0;
}

void TSioCustomComPort::UpdateHandlerFlag() {
    // Past this check FDispatcher is used without a null test, so psOpen must imply a dispatcher.
    if (FPortState != psOpen) return;
    const bool any = OnTrigger || OnTriggerAvail || OnTriggerData || OnTriggerStatus || OnTriggerTimer ||
                     OnTriggerLineError || OnTriggerModemStatus || OnTriggerOutbuffFree || OnTriggerOutbuffUsed ||
                     OnTriggerOutSent;
    // 1 tells the dispatcher that at least one trigger event is assigned, 2 that none is. A new
    // trigger event must join the list above, or a port with only that one assigned would report
    // 2.
    FDispatcher->UpdateHandlerFlags(any ? 1 : 2);
}

void TSioCustomComPort::Trigger(Word Msg, Word TriggerHandle, Word Data) {
    // Calling an empty std::function throws, so this and the methods below test their event first.
    if (OnTrigger) OnTrigger(this, Msg, TriggerHandle, Data);
}

void TSioCustomComPort::TriggerAvail(Word Count) {
    if (OnTriggerAvail) OnTriggerAvail(this, Count);
}

void TSioCustomComPort::TriggerData(Word TriggerHandle) {
    if (OnTriggerData) OnTriggerData(this, TriggerHandle);
}

void TSioCustomComPort::TriggerStatus(Word TriggerHandle) {
    if (OnTriggerStatus) OnTriggerStatus(this, TriggerHandle);
}

void TSioCustomComPort::TriggerTimer(Word TriggerHandle) {
    if (OnTriggerTimer) OnTriggerTimer(this, TriggerHandle);
}

void TSioCustomComPort::TriggerLineError(Word Error, bool LineBreak) {
    if (OnTriggerLineError) OnTriggerLineError(this, Error, LineBreak);
}

void TSioCustomComPort::TriggerModemStatus() {
    if (OnTriggerModemStatus) OnTriggerModemStatus(this);
}

void TSioCustomComPort::TriggerOutbuffFree() {
    if (OnTriggerOutbuffFree) OnTriggerOutbuffFree(this);
}

void TSioCustomComPort::TriggerOutbuffUsed() {
    if (OnTriggerOutbuffUsed) OnTriggerOutbuffUsed(this);
}

void TSioCustomComPort::TriggerOutSent() {
    if (OnTriggerOutSent) OnTriggerOutSent(this);
}

// ---- Users --------------------------------------------------------------------------------

Integer TSioCustomComPort::RegisterUser(HWND Window) {
    FUsers.push_back({Window, {}, {}, false});
    // The result is the entry's position at this moment, not a lasting handle: once entry 0 of
    // three is removed, entry 2 becomes 1. Deregistering therefore goes by window or callback.
    return static_cast<Integer>(FUsers.size()) - 1;
}

Integer TSioCustomComPort::RegisterUserEx(HWND Window) {
    FUsers.push_back({Window, {}, {}, true});
    return static_cast<Integer>(FUsers.size()) - 1;
}

Integer TSioCustomComPort::RegisterUserCallback(const TPortCallback& Callback) {
    FUsers.push_back({nullptr, Callback, {}, false});
    return static_cast<Integer>(FUsers.size()) - 1;
}

Integer TSioCustomComPort::RegisterUserCallbackEx(const TPortCallbackEx& Callback) {
    FUsers.push_back({nullptr, {}, Callback, true});
    return static_cast<Integer>(FUsers.size()) - 1;
}

void TSioCustomComPort::DeregisterUser(HWND Window) {
    if (ComponentState().contains(csDestroying)) return;
    // Removes every entry for the window, plain or extended, including duplicates. The null test
    // keeps callback entries, whose Window is null, from matching a null argument.
    std::erase_if(FUsers, [Window](const TUser& U) { return U.Window != nullptr && U.Window == Window; });
}

void TSioCustomComPort::DeregisterUserCallback(const TPortCallback& Callback) {
    if (ComponentState().contains(csDestroying)) return;
    std::erase_if(FUsers, [&Callback](const TUser& U) { return U.Callback && U.Callback.SameCode(Callback); });
}

void TSioCustomComPort::DeregisterUserCallbackEx(const TPortCallbackEx& Callback) {
    if (ComponentState().contains(csDestroying)) return;
    std::erase_if(FUsers, [&Callback](const TUser& U) { return U.CallbackEx && U.CallbackEx.SameCode(Callback); });
}

void TSioCustomComPort::PortOpen() {
    const std::vector<TUser> users = FUsers;  // a user may leave while it is told
    // Users are told in reverse order of registration, before OnPortOpen. Since the list is a
    // copy, one removed during the round is still told, and one added is not.
    for (auto it = users.rbegin(); it != users.rend(); ++it) {
        // SendMessage returns only when the window has handled the message, so a slow user delays
        // the rest.
        if (it->Window != nullptr) SendMessage(it->Window, SioPortOpen, 0, 0);
        else if (it->Extended && it->CallbackEx) it->CallbackEx(this, 0);
        else if (it->Callback) it->Callback(this, true);
    }
    if (OnPortOpen) OnPortOpen(this);
}

void TSioCustomComPort::PortClose() {
    const std::vector<TUser> users = FUsers;
    for (auto it = users.rbegin(); it != users.rend(); ++it) {
        if (it->Window != nullptr) SendMessage(it->Window, SioPortClose, 0, 0);
        else if (it->Extended && it->CallbackEx) it->CallbackEx(this, 2);
        else if (it->Callback) it->Callback(this, false);
    }
    if (OnPortClose) OnPortClose(this);
}

void TSioCustomComPort::PortClosing() {
    const std::vector<TUser> users = FUsers;
    for (auto it = users.rbegin(); it != users.rend(); ++it) {
        // Plain users have no value for closing, as their callback knows only true and false, so
        // only extended ones are told here.
        if (!it->Extended) continue;
        if (it->Window != nullptr) SendMessage(it->Window, SioPortClosing, 0, 0);
        else if (it->CallbackEx) it->CallbackEx(this, 1);
    }
}
