#pragma once
// The small controls of the chart library's property editors: a push button that paints
// a symbol at its right end with the chart canvas, a button whose symbol is a colour
// swatch bound to a colour property and edited with the colour dialog, a flat drop-down
// list with a settable drop-down width, and the colour-picking routines.
#include <functional>

#include "charts/canvas/DiaCanvas.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/controls/Buttons.h"
#include "platform/ui/controls/ComboBox.h"

class TDiaButton : public TButton {
public:
    explicit TDiaButton(TComponent* AOwner);

    // Links Instance; when it is not null, also its published property PropName (none
    // for an empty name), and paints again.
    void LinkProperty(TObject* Instance, const String& PropName);
    TObject* LinkedObject() const { return FInstance; }
    const TPropInfo* LinkedProperty() const { return FInfo; }
    // Where the symbol goes: a box at the right end, a quarter of the height from the edges.
    TRect SymbolRectangle();

protected:
    // Paints the symbol over the button with a chart canvas on DC.
    void PaintWindow(HDC DC) override;
    // The symbol; none on a plain button.
    virtual void DrawSymbol(TCanvas3D* /*ACanvas*/) {}
    void WndProc(TMessage& Message) override;

    TObject* FInstance = nullptr;
    const TPropInfo* FInfo = nullptr;
};

using TButtonGetColorProc = std::function<TColor()>;

// A button showing a colour swatch; pressing it edits the colour with the colour dialog.
class TButtonColor : public TDiaButton {
public:
    explicit TButtonColor(TComponent* AOwner) : TDiaButton(AOwner) {}

    // The query's answer when one is set, else the linked property's colour, else its own.
    TColor GetSymbolColor();
    // Writes the linked property, or its own colour when none is linked.
    void SetSymbolColor(TColor Value);
    // Asked for the colour in place of the property, when set.
    TButtonGetColorProc GetColorProc;

    // Edits the colour; a new one is written, shown and clicked (OnClick).
    void Click() override;

protected:
    // The swatch in the symbol colour, nothing for clNone; without a frame when disabled.
    void DrawSymbol(TCanvas3D* ACanvas) override;

private:
    TColor FColor = clBlack;
};

// A drop-down list drawn flat while the mouse is away and it has no focus.
class TComboFlat : public TComboBox {
public:
    explicit TComboFlat(TComponent* AOwner);

    void Add(const String& Text) { Items()->Add(Text); }
    // The selected item's text; empty without a selection.
    String CurrentItem();
    // The selected item's object; null without a selection.
    TObject* SelectedObject();
    // How wide the list drops (never narrower than the control), through its window.
    Integer DropDownWidth();
    void SetDropDownWidth(Integer Value);
    bool MouseInControl() const { return FMouseInControl; }

protected:
    void WndProc(TMessage& Message) override;

private:
    void DrawFlatFrame();

    bool FMouseInControl = false;
};

// The colour dialog owned by AOwner, preset to AColor and the kept custom colours: the
// colour chosen (the dialog's custom colours kept), or AColor when cancelled.
TColor EditColor(TComponent* AOwner, TColor AColor);
// EditColor; true, with AColor changed, only when a different colour was chosen.
bool EditColorDialog(TComponent* AOwner, TColor& AColor);
