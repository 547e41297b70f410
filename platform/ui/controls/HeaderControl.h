#pragma once
// Header controls: a row of sections (column titles) that the user resizes by dragging
// a section's right edge and clicks like buttons, drawn as buttons or flat, with the
// section under the mouse highlighted when hot tracking is on.
#include "platform/rtl/Collections.h"
#include "platform/ui/Controls.h"

class THeaderControl;
class THeaderSection;

enum THeaderSectionStyle : int { hsText, hsOwnerDraw };
enum THeaderStyle : int { hsButtons, hsFlat };
enum TSectionTrackState : int { tsTrackBegin, tsTrackMove, tsTrackEnd };

using TSectionNotifyEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section)>;
using TSectionTrackEvent =
    std::function<void(THeaderControl* HeaderControl, THeaderSection* Section, int Width, TSectionTrackState State)>;
using TDrawSectionEvent =
    std::function<void(THeaderControl* HeaderControl, THeaderSection* Section, const TRect& Rect, bool Pressed)>;

class THeaderSection : public TCollectionItem {
public:
    explicit THeaderSection(TCollection* Collection);

    const String& Text() const { return FText; }
    void SetText(const String& Value);
    // Kept between MinWidth and MaxWidth.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    THeaderSectionStyle Style() const { return FStyle; }
    void SetStyle(THeaderSectionStyle Value);
    bool AllowClick() const { return FAllowClick; }
    void SetAllowClick(bool Value) { FAllowClick = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    // The section's left and right edges in the header's client area.
    int Left() const;
    int Right() const { return Left() + FWidth; }

    void Assign(TPersistent* Source) override;
    String DisplayName() const override { return FText.empty() ? TCollectionItem::DisplayName() : FText; }

private:
    String FText;
    int FWidth = 50;
    int FMinWidth = 0;
    int FMaxWidth = 10000;
    TAlignment FAlignment = taLeftJustify;
    THeaderSectionStyle FStyle = hsText;
    bool FAllowClick = true;
    int FImageIndex = -1;
};

class THeaderSections : public TCollection {
public:
    explicit THeaderSections(THeaderControl* HeaderControl);
    THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
    THeaderSection* Items(int Index) const { return static_cast<THeaderSection*>(TCollection::Items(Index)); }
    TPersistent* GetOwner() const override;

protected:
    void Update(TCollectionItem* Item) override;

private:
    THeaderControl* FHeaderControl;
};

class THeaderControl : public TWinControl {
public:
    explicit THeaderControl(TComponent* AOwner);
    ~THeaderControl() override;

    THeaderSections* Sections() { return FSections; }
    void SetSections(THeaderSections* Value) { FSections->Assign(Value); }
    THeaderStyle Style() const { return FStyle; }
    void SetStyle(THeaderStyle Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value);
    // The section's width follows the mouse while its edge is dragged (else only at the end).
    bool FullDrag() const { return FFullDrag; }
    void SetFullDrag(bool Value) { FFullDrag = Value; }
    TCanvas* Canvas() { return FCanvas; }
    // The section whose right edge is at X (within a few pixels), or -1.
    int DividerAt(int X);
    // The section under X, or -1.
    int SectionAt(int X);

    TDrawSectionEvent OnDrawSection;
    TSectionNotifyEvent OnSectionClick;
    TSectionNotifyEvent OnSectionResize;
    TSectionTrackEvent OnSectionTrack;

protected:
    friend class THeaderSections;
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void PaintWindow(HDC DC) override;
    virtual void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed);
    virtual void SectionClick(THeaderSection* Section);
    virtual void SectionResize(THeaderSection* Section);
    virtual void SectionTrack(THeaderSection* Section, int Width, TSectionTrackState State);

private:
    THeaderSections* FSections;
    TControlCanvas* FCanvas;
    THeaderStyle FStyle = hsButtons;
    bool FHotTrack = false;
    bool FFullDrag = true;
    int FHot = -1;           // the section under the mouse
    int FPressed = -1;       // the section pressed like a button
    bool FPressedIn = false; // the mouse is over the pressed section
    int FTracking = -1;      // the section whose edge is dragged
    int FTrackStartX = 0, FTrackStartWidth = 0, FTrackWidth = 0;
};
