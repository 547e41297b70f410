#pragma once
// How the grid reaches its special editors (spin, combo, edit with button, number and
// unit) and its plain inplace editor: they live in the editors library above the grid,
// which registers a factory for them (RegisterGridEditors there). A grid made while no
// factory is registered edits every cell in the platform's plain editor and opens
// nothing for the special editor types.
#include <functional>
#include <memory>

#include "grid/BaseGridTypes.h"
#include "platform/ui/grids/InplaceEdit.h"

class TRedIzevozUvuv;
class TCustomComboBox;
class TDateTimePicker;

class TGridEditorSet {
public:
    virtual ~TGridEditorSet() = default;
    // The plain inplace editor, made once when the platform first needs it.
    virtual TInplaceEdit* CreatePlainEditor() = 0;
    // Shows the special editor of AEditor over R (grid client coordinates), loaded from
    // Text for the cell (ACol display column, ARow); answers the control shown, or null
    // when the type opens nothing.
    virtual TWinControl* ShowEditor(TEditorType AEditor, int ACol, int ARow, const TRect& R, const String& Text) = 0;
    // Ends the special edit of AEditor: writes the editor's value into the cell (ACol real
    // column) and hides the editor.
    virtual void HideEditor(TEditorType AEditor, int ACol, int ARow) = 0;
    // The combo editor whose items combo cells offer, and the date picker editor; null
    // when the set has none.
    virtual TCustomComboBox* ComboEditor() const { return nullptr; }
    virtual TDateTimePicker* DatePickerEditor() const { return nullptr; }
    // The rich-text editor, while one is made.
    virtual TWinControl* RichEditor() const { return nullptr; }
    // Markup form controls: opens the editor of a control of CtrlType ("EDIT", "PASSWORD",
    // "MASK" with Mask, "COMBO") over R with Value, for the cell (ACol as the combo list
    // event reports it, ARow); False when the type has no editor. Closing hides the
    // editor of CtrlType and answers its text.
    virtual bool OpenMarkupControl(const String& CtrlType, const String& CtrlID, const String& Value,
                                   const String& Mask, const TRect& R, int ACol, int ARow) {
        (void)CtrlType, (void)CtrlID, (void)Value, (void)Mask, (void)R, (void)ACol, (void)ARow;
        return false;
    }
    virtual bool CloseMarkupControl(const String& CtrlType, String& Text) {
        (void)CtrlType, (void)Text;
        return false;
    }
};

using TGridEditorSetFactory = std::function<std::unique_ptr<TGridEditorSet>(TRedIzevozUvuv* Grid)>;
// Grids made from now on get their editors from Factory (an empty one: none).
void SetGridEditorSetFactory(TGridEditorSetFactory Factory);
const TGridEditorSetFactory& GridEditorSetFactory();
