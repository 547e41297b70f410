// TControl: properties, the family, the propagation of parent properties and the
// message handling every control shares.
#include <cstring>

#include "platform/ui/Controls.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/ControlActions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"

bool NewStyleControls = true;

// ---- size constraints ------------------------------------------------------------------

void TSizeConstraints::SetMinWidth(int Value) {
    if (Value == FMinWidth) return;
    FMinWidth = Value;
    // A maximum of 0 means no limit, so only a set maximum is pushed up: with a maximum of 100, a
    // minimum of 120 makes both 120.
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
    Change();
}
void TSizeConstraints::SetMinHeight(int Value) {
    if (Value == FMinHeight) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
    Change();
}
void TSizeConstraints::SetMaxWidth(int Value) {
    if (Value == FMaxWidth) return;
    FMaxWidth = Value;
    // The limit set last wins: a maximum of 80 under a minimum of 120 pulls the minimum down to
    // 80, while a maximum of 0 leaves the minimum alone.
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
    Change();
}
void TSizeConstraints::SetMaxHeight(int Value) {
    if (Value == FMaxHeight) return;
    FMaxHeight = Value;
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
    Change();
}
void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        // Copied straight into the fields, so that the four limits don't adjust one another on the
        // way and the control is resized once, by the single Change below.
        FMinWidth = s->FMinWidth;
        FMinHeight = s->FMinHeight;
        FMaxWidth = s->FMaxWidth;
        FMaxHeight = s->FMaxHeight;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}
const TPropList& TSizeConstraints::PublishedProperties() const {
    using P = TSizeConstraints;
    static const TPropList list = TPublisher<P>(TPersistent::PublishedProperties())
                                      .Integer("MaxHeight", &P::MaxHeight, &P::SetMaxHeight, 0)
                                      .Integer("MaxWidth", &P::MaxWidth, &P::SetMaxWidth, 0)
                                      .Integer("MinHeight", &P::MinHeight, &P::SetMinHeight, 0)
                                      .Integer("MinWidth", &P::MinWidth, &P::SetMinWidth, 0)
                                      .List();
    return list;
}

// Setting the control's present bounds again is enough, because SetBounds clamps the size through
// DoConstrainedResize before it compares old and new. While the control is loading only OnChange
// is told.
void TSizeConstraints::Change() {
    // The control's size is brought within the new limits at once.
    if (FControl != nullptr && !FControl->IsLoading())
        FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
    if (OnChange) OnChange(this);
}

// ---- TControl ---------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // Perform sends its messages through WindowProc, so whoever replaces it sees them before
    // WndProc does and has to pass on what it doesn't handle.
    WindowProc = [this](TMessage& M) { WndProc(M); };
    // A change made directly on the font object also lands in FontChanged, which decides whether
    // the control still follows its parent's font.
    FFont.OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
    Destroying();
    FActionLink.reset();
    // The capture and the parent's list refer to this control by plain pointer, so both have to
    // let go of it before its memory does.
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    ControlDestroyed(this);
    if (FParent != nullptr) FParent->RemoveControl(this);
}

// Leaves the old parent before entering the new one, so the control is not in two lists at once.
// Null only detaches it.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent != nullptr) FParent->RemoveControl(this);
    if (AParent != nullptr) AParent->InsertControl(this);
}

// Climbs to the topmost ancestor and answers only if that one is a form: a form placed inside
// another control is passed over, and a family without a form at its top gives null. A form
// without a parent returns itself.
TCustomForm* TControl::GetParentForm() const {
    const TControl* c = this;
    while (c->FParent != nullptr) c = c->FParent;
    return c->FIsForm ? static_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}

TRect TControl::ClientRect() { return {0, 0, FWidth, FHeight}; }

void TControl::SetClientSize(TPoint Size) {
    // The difference between outer and client size is kept: a control 200 wide with a client width
    // of 184, asked for 300, becomes 200 - 184 + 300 = 316 wide.
    TRect c = ClientRect();
    SetBounds(FLeft, FTop, FWidth - c.Width() + Size.X, FHeight - c.Height() + Size.Y);
}
void TControl::SetClientWidth(int Value) { SetClientSize({Value, ClientHeight()}); }
void TControl::SetClientHeight(int Value) { SetClientSize({ClientWidth(), Value}); }

// Finds the screen position of the client area by climbing until a control with a window is met,
// then adding Left and Top of each control on the way back.
TPoint TControl::ClientOrigin() {
    // A windowed control's client area lies inside its frame and edges: its window knows.
    if (auto* w = dynamic_cast<TWinControl*>(this); w != nullptr && w->HandleAllocated()) {
        TPoint p{0, 0};
        ::ClientToScreen(w->Handle(), &p);
        return p;
    }
    // Without a parent and a window, the control's own position is taken as a screen position.
    if (FParent == nullptr) return {FLeft, FTop};
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) {
    TPoint o = ClientOrigin();
    return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint P) {
    TPoint o = ClientOrigin();
    return {P.X - o.X, P.Y - o.Y};
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    TAlign old = FAlign;
    FAlign = Value;
    // An aligned control keeps the anchors that follow its side.
    switch (Value) {
    case alTop: FAnchors = {akLeft, akTop, akRight}; break;
    case alBottom: FAnchors = {akLeft, akRight, akBottom}; break;
    case alLeft: FAnchors = {akLeft, akTop, akBottom}; break;
    case alRight: FAnchors = {akRight, akTop, akBottom}; break;
    case alClient: FAnchors = {akLeft, akTop, akRight, akBottom}; break;
    default:
        // Only an alignment that had set the anchors itself gives them back as left and top.
        // Coming from alNone or alCustom, the anchors may have been chosen by hand and are kept.
        if (old != alNone && old != alCustom) FAnchors = {akLeft, akTop};
        break;
    }
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (Value == FAnchors) return;
    FAnchors = Value;
    // The distances to keep are measured from where the control stands now. While loading this
    // waits for Loaded, when the bounds are complete.
    if (!IsLoading()) UpdateAnchorRules();
}

void TControl::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    if (Value) AdjustSize();
}

bool TControl::Showing() const { return FVisible && FParent != nullptr && FParent->Showing(); }

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    // VisibleChanging runs while the old state still holds and the message goes out after the flag
    // has turned. The parent is asked last, since DoAlign leaves hidden controls out and the space
    // has to be shared anew.
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const String& Value) {
    if (GetText() == Value) return;
    SetTextBuf(Value);
}

String TControl::GetText() { return GetTextBuf(); }

// The text travels as a C string in WM_SETTEXT, so a replaced WindowProc can see it. Anything
// after an embedded zero character is lost when WndProc builds FText from the pointer.
void TControl::SetTextBuf(const String& Value) {
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

String TControl::GetTextBuf() { return FText; }

void TControl::SetColor(TColor Value) {
    // Setting the colour the control already shows still matters while it follows its parent: it
    // ends the following, so the early return needs both conditions.
    if (Value == FColor && !FParentColor) return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    // The parent's colour is fetched at once; without a parent only the wish is recorded.
    if (Value && FParent != nullptr) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::FontChanged() {
    // FFontChanging is set while the parent's font is being copied in. Any other change means the
    // font was chosen for this control, which then stops following its parent.
    if (!FFontChanging) FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (Value && FParent != nullptr) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
    // There is no check for an equal value first, because even setting the present value ends the
    // following of the parent.
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
    if (Value == FParentShowHint) return;
    FParentShowHint = Value;
    if (Value && FParent != nullptr) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    FBiDiMode = Value;
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
    if (Value == FParentBiDiMode) return;
    FParentBiDiMode = Value;
    if (Value && FParent != nullptr) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

// The low two bits of Flags hold the horizontal alignment. Right-to-left alignment swaps left and
// right, so 0 becomes 2 and 2 becomes 0, while centred text (1) stays centred. The reading order
// is added independently of that.
unsigned TControl::DrawTextBiDiModeFlags(unsigned Flags) const {
    constexpr unsigned RtlReading = 0x20000, Right = 0x2;
    if (UseRightToLeftAlignment()) {
        if ((Flags & 0x3) == 0) Flags |= Right;  // left becomes right
        else if (Flags & Right) Flags &= ~Right;
    }
    if (UseRightToLeftReading()) Flags |= RtlReading;
    return Flags;
}

// Delivers a message directly, without a queue or a window, and returns when it has been handled.
// Result starts at 0, which is the answer for a message nobody sets one for.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    if (WindowProc)
        WindowProc(m);
    else
        WndProc(m);
    return m.Result;
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
        MouseMessage(Message);
        return;
    case WM_SETTEXT:
        // A null pointer stands for an empty text. FText is stored before DefaultHandler runs, so
        // an override there already finds the new text, and Result is set afterwards so that 1 is
        // what the sender gets.
        FText = Message.LParam != 0 ? reinterpret_cast<const char*>(Message.LParam) : "";
        DefaultHandler(Message);
        Message.Result = 1;
        return;
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FText.size());
        return;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(Message.LParam);
        int max = static_cast<int>(Message.WParam);
        if (buf == nullptr || max <= 0) return;
        // The room given includes the closing zero: with a buffer of 5, "Caption" is cut to
        // "Capt", the zero goes to index 4 and the result is 4.
        int n = std::min<int>(static_cast<int>(FText.size()), max - 1);
        std::memcpy(buf, FText.data(), static_cast<size_t>(n));
        buf[n] = 0;
        Message.Result = n;
        return;
    }
    case CM_PARENTFONTCHANGED:
        if (FParentFont && FParent != nullptr) {
            // Assign can call back into FontChanged through OnChange; the flag keeps that call
            // from clearing FParentFont. The CM_FONTCHANGED message comes from there, so none is
            // sent here.
            FFontChanging = true;
            FFont.Assign(&FParent->FFont);
            FFontChanging = false;
        }
        return;
    case CM_PARENTCOLORCHANGED:
        if (FParentColor && FParent != nullptr) {
            // The field is written directly because SetColor would end the following of the
            // parent. The flag is set again after the message, in case a handler cleared it by
            // setting the colour. The hint and reading-direction cases below work the same way.
            FColor = FParent->FColor;
            Perform(CM_COLORCHANGED, 0, 0);
            FParentColor = true;
        }
        return;
    case CM_PARENTSHOWHINTCHANGED:
        if (FParentShowHint && FParent != nullptr) {
            FShowHint = FParent->FShowHint;
            Perform(CM_SHOWHINTCHANGED, 0, 0);
            FParentShowHint = true;
        }
        return;
    case CM_PARENTBIDIMODECHANGED:
        if (FParentBiDiMode && FParent != nullptr) {
            FBiDiMode = FParent->FBiDiMode;
            Perform(CM_BIDIMODECHANGED, 0, 0);
            FParentBiDiMode = true;
        }
        return;
    case CM_VISIBLECHANGED:
        InvalidateControl(true, FVisible && FControlStyle.contains(csOpaque));
        return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case CM_HITTEST:
        Message.Result = HTCLIENT;
        return;
    case CM_MOUSEENTER:
        // LParam is 0 when the mouse entered this control itself. The parent is told with the
        // child's pointer in LParam, so in this handler it neither raises its own event nor passes
        // the message further up. Leaving works alike.
        if (Message.LParam == 0) {
            if (OnMouseEnter) OnMouseEnter(this);
            if (FParent != nullptr) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
        }
        return;
    case CM_MOUSELEAVE:
        if (Message.LParam == 0) {
            if (OnMouseLeave) OnMouseLeave(this);
            if (FParent != nullptr) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
        }
        return;
    case CM_HINTSHOW:
        return;  // 0: the hint may show
    case WM_CANCELMODE:
        if (GetCaptureControl() == this) SetCaptureControl(nullptr);
        // The pressed state goes together with the capture, so a press begun before the cancel
        // isn't taken for a click later.
        FControlState.exclude(csClicked).exclude(csLButtonDown);
        DefaultHandler(Message);
        return;
    case WM_CONTEXTMENU: {
        TPoint p = LParamToPoint(Message.LParam);
        bool handled = false;
        // The event comes before the menu and can replace it by setting handled. It sees the point
        // as it was sent, including the -1, -1 of a keyboard request.
        if (OnContextPopup) OnContextPopup(this, p, handled);
        if (handled) {
            Message.Result = 1;
            return;
        }
        if (FPopupMenu != nullptr && PopupMenuHandler()) {
            // A menu asked for from the keyboard has no mouse position, so it opens at the top
            // left corner of the client area.
            if (p.X == -1 && p.Y == -1) p = ClientToScreen({0, 0});
            if (PopupMenuHandler()(FPopupMenu, this, p)) {
                Message.Result = 1;
                return;
            }
        }
        DefaultHandler(Message);
        return;
    }
    default:
        DefaultHandler(Message);
    }
}

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

void TControl::Loaded() {
    // The inherited step has to come first: UpdateAnchorRules and AdjustSize do nothing while the
    // control still counts as loading.
    TComponent::Loaded();
    // What was set while loading takes effect now.
    if (FParent != nullptr) {
        if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
        if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    }
    // Anchors are measured before the control fits itself and the parent aligns it, so the rules
    // start from the bounds that were loaded.
    UpdateAnchorRules();
    if (FAutoSize) AdjustSize();
    RequestAlign();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Only addresses are compared here. Without this, a later WM_CONTEXTMENU would hand a freed
    // menu to the popup handler.
    if (Operation == opRemove && reinterpret_cast<TComponent*>(FPopupMenu) == AComponent) FPopupMenu = nullptr;
    // A freed action has already left its links; the link goes with it.
    if (Operation == opRemove && FActionLink != nullptr && FActionLink->Action() == nullptr) FActionLink.reset();
}

void TControl::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // The last argument tells whether there is anything to store, so the value is written only
    // when it is true.
    Filer->DefineProperty(
        "IsControl", [this](TReader* Reader) { FIsControl = Reader->ReadBoolean(); },
        [this](TWriter* Writer) { Writer->WriteBoolean(FIsControl); }, FIsControl);
}

// ---- actions --------------------------------------------------------------------------------

TBasicAction* TControl::Action() const { return FActionLink != nullptr ? FActionLink->Action() : nullptr; }

// Null drops the link, but the control keeps the caption, state and hint it took from the action.
// Otherwise the link is made once, by the class GetActionLinkClass gives, and reused for later
// actions.
void TControl::SetAction(TBasicAction* Value) {
    if (Value == nullptr) {
        FActionLink.reset();
        return;
    }
    if (FActionLink == nullptr) FActionLink.reset(GetActionLinkClass()(this));
    FActionLink->SetAction(Value);
    // While the action is still loading, only properties at their defaults are taken over, so
    // values set on the control survive.
    ActionChange(Value, Value->ComponentState().contains(csLoading));
    // Asks to be told when the action is freed; Notification then drops the link.
    Value->FreeNotification(this);
}

TControlActionLinkClass TControl::GetActionLinkClass() const {
    return [](TControl* Client) -> TControlActionLink* { return new TControlActionLink(Client); };
}

// With CheckDefaults a property is replaced only if it looks untouched: a control named Button1
// and captioned "Button1" takes the action's "Save", but one captioned "Go" keeps it. A control
// already disabled or hidden stays so.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (action == nullptr) return;
    if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || Hint().empty()) SetHint(action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

// The parent's list runs from back to front, so the topmost control is the last one.
void TControl::SetZOrder(bool TopMost) {
    if (FParent == nullptr) return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost)
        list.push_back(this);
    else
        list.insert(list.begin(), this);
    InvalidateControl(FVisible, true);
    // The order in the list also settles ties between aligned controls that share an edge, so
    // their places may change.
    FParent->Realign();
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
    if (Value == MouseCapture()) return;
    SetCaptureControl(Value ? this : nullptr);
}

// A control without a window draws in its parent's. The parent fills in the offset first and each
// level adds its own position as the calls return; without a parent the result is null and Offset
// is untouched.
HWND TControl::GetDeviceWindow(TPoint* Offset) {
    if (FParent == nullptr) return nullptr;
    HWND w = FParent->GetDeviceWindow(Offset);
    if (Offset != nullptr) {
        Offset->X += FLeft;
        Offset->Y += FTop;
    }
    return w;
}

// Input for a control without a window arrives at the parent's window, within the control's bounds
// there.
HWND TControl::InputWindow() {
    if (FParent == nullptr) return nullptr;
    return FParent->Handle();
}

TRect TControl::InputBounds() { return BoundsRect(); }
