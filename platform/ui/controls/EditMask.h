#pragma once
// The edit-mask language of masked edits. A mask is up to three fields separated by ";":
// the mask itself, whether literals are kept in Text ("0" drops them, anything else or a
// missing field keeps them), and the character shown in unfilled places (default "_").
//
// In the mask: 0 digit required, 9 digit optional, # digit or sign optional, L letter
// required, l letter optional, A letter or digit required, a optional, C any character
// required, c optional; > upper case from here, < lower case, <> no case change; \ takes
// the next character as a literal; ! shows optional places as leading rather than
// trailing blanks; : and / are the locale's time and date separators; _ is a space.
// Every other character is a literal that the caret skips.
//
// EditText is what the edit shows: one character per place, blanks in the blank
// character. Text is the value: unfilled places as spaces, literals only when saved.
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

// Raised by a masked edit whose text does not satisfy its mask.
RTL_EXCEPTION_CLASS(EDBEditError, Exception)

// The text of that error as the user sees it.
extern const char* const SMaskEditErr;

class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(const String& Mask);

    bool IsMasked() const { return !FPlaces.empty(); }
    int Length() const { return static_cast<int>(FPlaces.size()); }
    bool SaveLiterals() const { return FSaveLiterals; }
    char Blank() const { return FBlank; }
    bool LeadingBlanks() const { return FLeadingBlanks; }

    // Places count from 0, one per character of the edit text.
    bool IsLiteral(int Pos) const;
    bool IsRequired(int Pos) const;
    char LiteralAt(int Pos) const;
    // Applies the place's case rule to Ch; false when the place refuses the character.
    bool Accepts(int Pos, char& Ch) const;

    String EmptyEditText() const;
    // Each place of EditText made consistent with the mask (literals in their places,
    // missing places blank).
    String Normalize(const String& EditText) const;
    String TextOf(const String& EditText) const;
    String EditTextOf(const String& Text) const;
    // The first place that fails validation (a required place left blank or a character
    // the place refuses), or -1 when the edit text is complete.
    int InvalidPos(const String& EditText) const;

    // The first input place at or after Pos (Length() when none), the last one before Pos
    // (-1 when none).
    int NextInput(int Pos) const;
    int PrevInput(int Pos) const;

    // A literal typed at Caret: when it closes the current group the caret goes past the
    // literals that end the group (with "!" the group's typed characters move to its right
    // end, so "1" then "." in "999" gives "  1"); when the caret already stands just past
    // that literal the key is taken as typed. False when the literal fits nowhere here.
    bool TypeLiteral(String& EditText, int& Caret, char Ch) const;

    // Typing Ch over the selection [SelStart, SelStart + SelLength) (a selection of one
    // character is the caret's own mark): the character goes into the first input place
    // from SelStart, the rest of a longer selection becomes blank, and Caret moves on to
    // the next input place, past literals. A character no place here takes may be a
    // separator (TypeLiteral). False, with nothing changed, when the key is refused.
    bool TypeChar(String& EditText, int SelStart, int SelLength, char Ch, int& Caret) const;
    // Backspace (Back) and Delete: a selection of more than one character becomes blank;
    // otherwise Backspace blanks the input place before SelStart and Delete the one at it.
    // Caret receives where the caret goes. False when nothing could be erased.
    bool Erase(String& EditText, int SelStart, int SelLength, bool Back, int& Caret) const;

private:
    void BlankRange(String& EditText, int Start, int Count) const;
    enum class CaseRule : Byte { Keep, Upper, Lower };
    struct Place {
        char Code;      // the mask character of an input place, 0 for a literal
        char Literal;   // the literal's character
        CaseRule Case;
    };

    bool IsBlankAt(const String& EditText, int Pos) const;
    int GroupEnd(int Pos) const;  // first literal place at or after Pos

    std::vector<Place> FPlaces;
    bool FSaveLiterals = true;
    char FBlank = '_';
    bool FLeadingBlanks = false;
};
