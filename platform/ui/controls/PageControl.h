#pragma once
// The page control: a row of tabs over a frame that shows one page (tab sheet) at a
// time. Tabs can be hidden (the sheet can still be made active from code, showing its
// contents without a tab) and disabled (drawn grey, not chosen by the mouse).
#include <vector>

#include "platform/ui/Controls.h"

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    // Puts the sheet on a page control (as its last page) or takes it off (null).
    void SetPageControl(TPageControl* Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    // The sheet's place among the pages.
    int PageIndex() const;
    void SetPageIndex(int Value);
    // The place of its tab among the tabs shown; -1 when the tab is hidden.
    int TabIndex() const;

protected:
    void WndProc(TMessage& Message) override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TCustomControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows the sheet (hidden tab or not) and hides the one shown; no events.
    void SetActivePage(TTabSheet* Page);
    int ActivePageIndex() const { return FActivePage != nullptr ? FActivePage->PageIndex() : -1; }
    void SetActivePageIndex(int Value);
    // The tab of the active page among the tabs shown; -1 without one.
    int TabIndex() const { return FActivePage != nullptr ? FActivePage->TabIndex() : -1; }
    // The page after (or before) the active one whose tab is shown and enabled,
    // wrapping; null when there is none.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    // What the user's move to the next page does: OnChanging, the change, OnChange.
    void SelectNextPage(bool GoForward);

    // Where a tab is drawn (client coordinates), by its place among the tabs shown.
    TRect TabRect(int TabIndex);
    // The tab under a client point; -1 for none.
    int IndexOfTabAt(int X, int Y);
    // The area the pages fill.
    TRect DisplayRect();
    int TabHeight();

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    // Asks OnChanging; true when the active page may change.
    virtual bool CanChange();
    virtual void Change();

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void ChangeTo(TTabSheet* Page);  // with the events
    std::vector<TTabSheet*> VisibleTabs() const;
    void PlacePages();
    void TabsChanged();

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};
