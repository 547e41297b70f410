#pragma once
// Cell checks: a component the grid consults to correct or mark the text of its cells,
// when an edited cell is validated (AutoCorrect, AutoMarkError) and when the program
// asks the grid to check a range of cells (UseCorrect, UseMarkError, GotoCell). The
// base class changes nothing; descendants override Correct and MarkError. TCapitalCheck
// capitalises the starts of sentences. The grid refers to a checker without owning it.
#include "platform/rtl/Component.h"

class TRedIzevozUvuvCheck : public TComponent {
public:
    explicit TRedIzevozUvuvCheck(TComponent* AOwner) : TComponent(AOwner) {}
    // The five switches below, all false by default.
    const TPropList& PublishedProperties() const override;

    // The text of cell (ACol, ARow) with its errors marked (typically in markup tags);
    // the columns and rows are those of the grid's cell store.
    virtual String MarkError(int ACol, int ARow, const String& Value);
    // The corrected text of the cell whose current or new text is Value.
    virtual String Correct(int ACol, int ARow, const String& Value);
    // Called before the first and after the last cell of a checked range.
    virtual void StartCheck();
    virtual void StopCheck();

    bool AutoCorrect() const { return FAutoCorrect; }
    void SetAutoCorrect(bool Value) { FAutoCorrect = Value; }
    bool AutoMarkError() const { return FAutoMarkError; }
    void SetAutoMarkError(bool Value) { FAutoMarkError = Value; }
    bool UseCorrect() const { return FUseCorrect; }
    void SetUseCorrect(bool Value) { FUseCorrect = Value; }
    bool UseMarkError() const { return FUseMarkError; }
    void SetUseMarkError(bool Value) { FUseMarkError = Value; }
    bool GotoCell() const { return FGotoCell; }
    void SetGotoCell(bool Value) { FGotoCell = Value; }

private:
    bool FAutoCorrect = false;
    bool FAutoMarkError = false;
    bool FUseCorrect = false;
    bool FUseMarkError = false;
    bool FGotoCell = false;
};

// Capitalises the first letter of the text and every letter a to z that follows a full
// stop, an exclamation mark or a question mark and exactly one blank.
class TCapitalCheck : public TRedIzevozUvuvCheck {
public:
    explicit TCapitalCheck(TComponent* AOwner) : TRedIzevozUvuvCheck(AOwner) {}
    String Correct(int ACol, int ARow, const String& Value) override;
};

// Text helpers for checkers (the markup routines of the same names are the grid's).
namespace Ruzcheck {
// The text with the first occurrence of Pattern replaced; unchanged without one.
String ReplaceOnce(const String& Text, const String& Pattern, const String& Replacement);
// Every occurrence of Pattern in the visible text of the markup Text wrapped in
// "<Tag>" and "</Tag>"; adjacent occurrences are all wrapped. Without CaseSensitive the
// letters a to z match either case.
String HiLight(const String& Text, const String& Pattern, const String& Tag, bool CaseSensitive);
}  // namespace Ruzcheck
