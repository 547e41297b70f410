#pragma once
// The links between controls and actions: a control follows its action's caption,
// enabling, hint and visibility while its own value still equals the action's, and
// a windowed control links the same way. Controls with more to follow (a check mark)
// derive their own link and hand it out through GetActionLinkClass.
#include "platform/ui/Actions.h"
#include "platform/ui/Controls.h"

class TControlActionLink : public TActionLink {
public:
    explicit TControlActionLink(TControl* AClient) : TActionLink(AClient), FClient(AClient) {}

    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    void SetCaption(const String& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const String& Value) override;
    void SetVisible(bool Value) override;

protected:
    TControl* FClient;
};

class TWinControlActionLink : public TControlActionLink {
public:
    explicit TWinControlActionLink(TWinControl* AClient) : TControlActionLink(AClient), FClient(AClient) {}

protected:
    TWinControl* FClient;
};
