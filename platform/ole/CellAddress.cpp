/*
 * Converts cell addresses between A1 text and numbers counted from 1. ParseArea splits a block at
 * the colon and has ParseCell read both corners; AreaAddress goes the other way through
 * ColumnLetters. The parsers write their outputs only on success.
 */
#include "platform/ole/CellAddress.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/Convert.h"

String ColumnLetters(int Column) {
    String letters;
    // The letters have no zero digit, hence the minus one in both steps: 28 gives 27 % 26 = 1,
    // "B", then 27 / 26 = 1, "A", so "AB". Zero or less gives an empty text.
    while (Column > 0) {
        const int digit = (Column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        Column = (Column - 1) / 26;
    }
    return letters;
}

bool ParseCell(std::string_view Text, int& Row, int& Column) {
    std::size_t i = 0;
    if (i < Text.size() && Text[i] == '$') ++i;
    long column = 0;
    const std::size_t letters = i;
    // Reading stops after three letters, so column stays small; a fourth letter is then no digit
    // and the text is refused.
    while (i < Text.size() && std::isalpha(static_cast<unsigned char>(Text[i])) && i - letters < 3) {
        column = column * 26 + (std::toupper(static_cast<unsigned char>(Text[i])) - 'A' + 1);
        ++i;
    }
    if (i == letters) return false;
    if (i < Text.size() && Text[i] == '$') ++i;
    long row = 0;
    const std::size_t digits = i;
    while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9' && i - digits < 8) row = row * 10 + (Text[i++] - '0');
    if (i == digits || i != Text.size()) return false;
    if (row < 1 || row > MaxSheetRows || column < 1 || column > MaxSheetColumns) return false;
    Row = static_cast<int>(row);
    Column = static_cast<int>(column);
    return true;
}

bool ParseArea(std::string_view Text, TCellArea& Area) {
    const std::size_t colon = Text.find(':');
    TCellArea a;
    if (!ParseCell(Text.substr(0, colon), a.Top, a.Left)) return false;
    a.Bottom = a.Top;
    a.Right = a.Left;
    if (colon != std::string_view::npos && !ParseCell(Text.substr(colon + 1), a.Bottom, a.Right)) return false;
    // Rows and columns are put in order separately: "A3:C1" swaps the rows alone and becomes
    // A1:C3.
    if (a.Bottom < a.Top) std::swap(a.Top, a.Bottom);
    if (a.Right < a.Left) std::swap(a.Left, a.Right);
    Area = a;
    return true;
}

String AreaAddress(const TCellArea& Area) {
    const String first = "$" + ColumnLetters(Area.Left) + "$" + IntToStr(Area.Top);
    if (Area.Top == Area.Bottom && Area.Left == Area.Right) return first;
    return first + ":$" + ColumnLetters(Area.Right) + "$" + IntToStr(Area.Bottom);
}
