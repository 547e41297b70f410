#pragma once
// The test driver of the headless display: finds forms and controls by name, sends
// input as a user would (each action is followed by running the queue until it is
// idle), moves the clock with the timers firing at their times, answers message boxes
// from queued answers while recording every box, and saves windows as PNG files.
#include <deque>
#include <functional>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/win/MessageBoxes.h"
#include "platform/win/Messages.h"

// A message box as the program showed it, with the answer it got.
struct TRecordedBox {
    String Text;
    String Caption;
    UINT Flags = 0;
    int Answer = 0;
    // The answers of its buttons, left to right.
    std::vector<int> Answers;
    UINT Buttons() const { return Flags & MB_TYPEMASK; }
    UINT Icon() const { return Flags & MB_ICONMASK; }
};

enum class TDriverButton { Left, Right, Middle };

// How THeadlessDriver::DragBetween moves: the keys held from the start of the move to its
// end, whether Escape is pressed at the end instead of the button coming up first, and
// the steps of the move.
struct TDragGesture {
    std::vector<Word> Held;
    bool Cancel = false;
    int Steps = 4;
};

class THeadlessDriver {
public:
    // Installs the driver as the message-box presenter for its lifetime.
    THeadlessDriver();
    virtual ~THeadlessDriver();
    THeadlessDriver(const THeadlessDriver&) = delete;
    THeadlessDriver& operator=(const THeadlessDriver&) = delete;

    // Told about whatever a test must fail on: an unexpected box, an answer the box
    // has no button for, a queue that never gets idle. Without it they are thrown.
    std::function<void(const String& Problem)> OnProblem;

    // "Form", "Form.Control", or "Control" on any form of the application; null when
    // there is none.
    TComponent* Find(const String& Path) const;
    template <class T>
    T* Find(const String& Path) const { return dynamic_cast<T*>(Find(Path)); }

    // Runs passes of the loop until one finds nothing to do; answers the messages handled.
    int RunUntilIdle();
    // Moves the clock by Ms, stopping at each timer's time to let it fire.
    void Advance(DWORD Ms);

    // Message boxes: the next box gets Answer; when TextPart is given the box's text
    // must contain it.
    void AnswerNextBox(int Answer, const String& TextPart = "");
    // The same, the box closed by the press of a key (Enter, Escape): the box's window
    // takes the press, and the key stays down; its release (KeyUp) goes to the window
    // that has the focus once the box is gone.
    void AnswerNextBoxByKey(Word VirtKey, int Answer, const String& TextPart = "");
    const std::vector<TRecordedBox>& Boxes() const { return FBoxes; }
    void ClearBoxes() { FBoxes.clear(); }
    size_t PendingAnswers() const { return FAnswers.size() + FDialogAnswers.size(); }

    // Common dialogs (open, save, folder, print, colour): the next one is answered as
    // if the user typed or chose Value and pressed OK, or pressed Cancel. When Kind is
    // given ("save", "open", "folder", ...) the dialog must be of that kind.
    void AnswerNextDialog(const String& Value, const String& Kind = "");
    void CancelNextDialog(const String& Kind = "");
    // The dialogs shown, in order.
    const std::vector<TDialogQuestion>& Dialogs() const { return FDialogs; }

    // Mouse input at a point of a window's client area.
    void MouseMove(HWND Window, TPoint At);
    void MouseDown(HWND Window, TPoint At, TDriverButton Button = TDriverButton::Left);
    void MouseUp(HWND Window, TPoint At, TDriverButton Button = TDriverButton::Left);
    void Click(HWND Window, TPoint At, TDriverButton Button = TDriverButton::Left);
    void DoubleClick(HWND Window, TPoint At);
    void Drag(HWND Window, TPoint From, TPoint To, int Steps = 4);
    void Wheel(HWND Window, TPoint At, int Delta);
    // A drag from a point of one window to a point of another (To null: ToAt is a point
    // of the screen): the left button goes down at FromAt, the held keys go down, the
    // pointer moves to ToAt, Escape is pressed there when the gesture is cancelled, the
    // button comes up and the held keys come up. Each event after the press is given
    // when the loop is idle, or when a loop started by an earlier one (DoDragDrop) waits
    // for input, as the hand gives it.
    void DragBetween(HWND From, TPoint FromAt, HWND To, TPoint ToAt, const TDragGesture& Gesture = {});
    // The same aimed at a control (IInputTarget); At is relative to the control and
    // defaults to its centre.
    void Click(TComponent* Control);
    void Click(TComponent* Control, TPoint At, TDriverButton Button = TDriverButton::Left);
    void DoubleClick(TComponent* Control);

    // Keyboard input to the focused window.
    void KeyDown(Word VirtKey);
    void KeyUp(Word VirtKey);
    void KeyPress(Word VirtKey);                  // down and up
    void KeyPress(TComponent* Control, Word VirtKey);  // after focusing the control
    void TypeText(const String& Text);            // one WM_CHAR per Windows-1251 character
    // One WM_CHAR per UTF-16 unit: a Unicode window gets them as they are, another one
    // as Windows-1251 ('?' for what the code page lacks).
    void TypeText(const WideString& Text);
    // An input method finishes composing Text for the focused window (InputMethod.h).
    void CommitComposition(const WideString& Text);
    void Focus(HWND Window);
    void Focus(TComponent* Control);

    // Paints what waits and writes the window's client area as an RGB PNG file.
    bool SaveToPNG(HWND Window, const String& FileName);
    bool SaveToPNG(TComponent* Control, const String& FileName);
    // A pixel of a window's client area as painted (0xAARRGGBB); 0 outside it.
    std::uint32_t Pixel(HWND Window, int X, int Y);
    // The pixels of an area of the client area, row by row, painted once for all of them;
    // 0 where the area leaves the client area.
    std::vector<std::uint32_t> Pixels(HWND Window, const TRect& Area);

private:
    int Present(const TMessageBoxRequest& Box);
    std::optional<TDialogAnswer> Respond(const TDialogQuestion& Question);
    void Problem(const String& Text);
    // Paints what waits and copies Area's pixels to Out (left as they are outside the
    // client area).
    void ReadPixels(HWND Window, const TRect& Area, std::uint32_t* Out);
    void MouseAt(TPoint Screen, UINT ClientMsg, TDriverButton Button);
    void Key(Word VirtKey, bool Down);
    HWND TargetOf(TComponent* Control, TPoint* Centre) const;

    struct TAnswer {
        int Answer;
        String TextPart;
        Word Key = 0;  // the key whose press closes the box; 0: a click
    };
    std::deque<TAnswer> FAnswers;
    std::vector<TRecordedBox> FBoxes;
    TMessageBoxPresenter FPrevious;
    struct TScriptedDialog {
        TDialogAnswer Answer;
        String Kind;
    };
    std::deque<TScriptedDialog> FDialogAnswers;
    // Input events waiting to be given (DragBetween), and the giving of the next one.
    std::deque<std::function<void()>> FInput;
    bool FeedInput();
    std::vector<TDialogQuestion> FDialogs;
    TDialogResponder FPreviousResponder;
};
