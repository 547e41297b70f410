#pragma once
// The application object: the forms, the message loop with its one-pass pumping and
// nested modal loops, the handling of errors that escape a message, and the hidden
// application window ("TApplication") that hooks can watch.
#include <functional>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/FormInterface.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/Windows.h"

using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
// A hook on the application window; answering true means the message was handled.
using TWindowHook = std::function<bool(TMessage& Message)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner = nullptr);
    ~TApplication() override;

    void Initialize() {}

    // Makes a form owned by the application; the first form made is the main form.
    template <class T>
    T* CreateForm(T** Reference = nullptr) {
        T* form = new T(this);
        if (Reference != nullptr) *Reference = form;
        if (auto* f = dynamic_cast<IFormWindow*>(form)) {
            AdoptForm(f);
            f->AfterConstruction();
        }
        return form;
    }
    IFormWindow* MainForm() const { return FMainForm; }
    bool ShowMainForm() const { return FShowMainForm; }
    void SetShowMainForm(bool Value) { FShowMainForm = Value; }

    // Shows the main form (unless told not to) and runs the loop until the program is
    // terminated (closing the main form does that). Without a main form it returns.
    void Run();
    // One pass over what is waiting now; returns at once when nothing is.
    void ProcessMessages();
    // The same pass, answering how many messages it handled.
    int ProcessPass();
    // Paints the windows waiting to be painted (only Window, when one is given), each
    // once, and sends what was drawn to the display; input and every other message wait
    // for the loop. A long job calls it now and then, so that its windows stay painted
    // while it runs.
    void ProcessPaintMessages(HWND Window = nullptr);
    // Handles one message, or when there is none lets the program idle and waits.
    void HandleMessage();
    // Takes and handles one message; false when none was waiting.
    bool ProcessMessage(MSG& Msg);
    // The loop of a modal form or box: runs until Finished answers true or the program
    // is terminated. Loops nest; each returns only after the ones inside it.
    void ModalLoop(const std::function<bool()>& Finished);
    // Asks the loop to end (through WM_QUIT, so every nested loop ends too).
    void Terminate();
    bool Terminated() const { return FTerminate; }

    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value);
    // The full name of the program's file.
    String ExeName() const;
    HWND Handle() const { return FHandle; }
    bool Active() const;

    // Called inside a catch block: EAbort is silent; other errors go to OnException or
    // the default error box. An error that is no Exception counts as one with no text.
    void HandleException(TObject* Sender);
    // The default error box: the message (with a full stop added unless it ends in
    // punctuation), the application title as caption, a stop icon and OK.
    void ShowException(Exception* E);
    int MessageBox(const char* Text, const char* Caption, int Flags);

    // Hooks on the application window's messages, called newest first; the answer
    // identifies the hook for UnhookMainWindow.
    int HookMainWindow(TWindowHook Hook);
    void UnhookMainWindow(int HookId);

    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    void CancelHint();
    Integer HintColor() const { return FHintColor; }
    void SetHintColor(Integer Value) { FHintColor = Value; }

    TExceptionEvent OnException;
    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TNotifyEvent OnHint;
    // For the control framework: a look at each message before it is translated and
    // dispatched (keyboard routing to controls, dialog keys, hints), but the timers'
    // ticks and the paints the queue makes itself; true handles it.
    std::function<bool(MSG& Msg)> PreTranslateMessage;
    // For the hint machinery: what CancelHint does.
    std::function<void()> CancelHintHandler;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void AdoptForm(IFormWindow* Form);
    void Handle(MSG& Msg);
    void Idle();
    void WndProc(TMessage& Msg);

    HWND FHandle = nullptr;
    WNDPROC FInstance = nullptr;
    String FTitle;
    String FHint;
    Integer FHintColor = static_cast<Integer>(0x80000018u);  // the info-tip background
    IFormWindow* FMainForm = nullptr;
    TComponent* FMainFormComponent = nullptr;
    bool FShowMainForm = true;
    bool FTerminate = false;
    std::vector<std::pair<int, TWindowHook>> FHooks;
    int FNextHookId = 1;
};

// The one application object: Application->Run() reads as the program expects. It is
// made on first use; a test may put a fresh one in its place.
struct TApplicationAccess {
    TApplication* operator->() const;
    TApplication& operator*() const;
    operator TApplication*() const;  // NOLINT: used where a pointer is wanted
};
inline constexpr TApplicationAccess Application{};
// Installs an application object (null: the program's own again); the caller keeps it.
void SetApplicationInstance(TApplication* App);
