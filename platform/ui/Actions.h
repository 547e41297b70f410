#pragma once
// Actions: a command with its caption, check mark, enabling, hint and visibility kept
// in one place and shown by every control linked to it. A control links through its
// Action property; the link copies the action's changes to the control for as long as
// the control's value still equals the action's (a control given a value of its own
// keeps it), and a click on a control without OnClick runs the action.
#include <vector>

#include "platform/gfx/ImageList.h"
#include "platform/rtl/Component.h"

class TBasicAction;
class TCustomActionList;

// What connects one client (a control) to one action.
class TBasicActionLink : public TObject {
public:
    explicit TBasicActionLink(TObject* AClient) { (void)AClient; }
    ~TBasicActionLink() override;

    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);
    // Runs the action for AComponent; false when there is no action or it did nothing.
    virtual bool Execute(TComponent* AComponent = nullptr);

protected:
    friend class TBasicAction;
    TBasicAction* FAction = nullptr;
};

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;

    // OnExecute with the action as sender; false when there is none.
    virtual bool Execute();
    // The component the action runs for at the moment (during Execute from a link).
    TComponent* ActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent* Value) { FActionComponent = Value; }

    TNotifyEvent OnExecute;

protected:
    friend class TBasicActionLink;
    const std::vector<TBasicActionLink*>& Clients() const { return FClients; }

private:
    std::vector<TBasicActionLink*> FClients;
    TComponent* FActionComponent = nullptr;
};

// The link of the class library's actions: each property of the action reaches the
// client through a virtual setter, and an Is...Linked test says whether the client
// still follows the action for that property.
class TActionLink : public TBasicActionLink {
public:
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked();
    virtual bool IsCheckedLinked();
    virtual bool IsEnabledLinked();
    virtual bool IsHintLinked();
    virtual bool IsImageIndexLinked();
    virtual bool IsVisibleLinked();
    virtual void SetCaption(const String&) {}
    virtual void SetChecked(bool) {}
    virtual void SetEnabled(bool) {}
    virtual void SetHint(const String&) {}
    virtual void SetImageIndex(int) {}
    virtual void SetVisible(bool) {}
};

class TContainedAction : public TBasicAction {
public:
    explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    ~TContainedAction() override;

    // The list that holds the action (null when none does).
    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);

private:
    TCustomActionList* FActionList = nullptr;
};

class TCustomAction : public TContainedAction {
public:
    explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // A disabled action does nothing.
    bool Execute() override;

private:
    // Tells every link of the class library's kind.
    template <typename F>
    void ForEachLink(F Tell);

    String FCaption;
    String FHint;
    int FImageIndex = -1;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
};

class TAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
};

// A list of actions, with the images their ImageIndex values point into.
class TCustomActionList : public TComponent {
public:
    explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TContainedAction* Actions(int Index) const { return FActions.at(static_cast<size_t>(Index)); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TContainedAction;
    std::vector<TContainedAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
public:
    using TCustomActionList::TCustomActionList;
};
