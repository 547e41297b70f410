/*
 * Counts, cuts out and rewrites pieces of text, finds free component names and sorts items by
 * index. The short forms of the field functions read the global DiaFieldsSeparator at each call,
 * and the two format functions pass the locale's separators to one shared swap routine. The sort
 * never sees the items themselves: it works through the caller's two callbacks.
 */
#include "charts/canvas/DiaTextProcs.h"

#include "platform/rtl/Component.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"

String DiaFieldsSeparator = ";";

String DiaStr(Integer Number) { return IntToStr(Number); }

Integer DiaNumFields(const String& St, const String& Separator) {
    if (St.empty()) return 0;
    Integer result = 1;
    if (Separator.empty()) return result;
    // Empty fields count too: "a;;b" gives 3 and "a;" gives 2.
    for (std::size_t at = St.find(Separator); at != String::npos; at = St.find(Separator, at + Separator.size()))
        ++result;
    return result;
}

Integer DiaNumFields(const String& St) { return DiaNumFields(St, DiaFieldsSeparator); }

String DiaExtractField(const String& St, Integer Index, const String& Separator) {
    if (St.empty() || Index < 1) return "";
    String rest = St;
    if (Separator.empty()) return rest;
    // Fields are cut off the front until the wanted one leads. With "a;b;c" and Index 2, the first
    // pass drops "a;" and lowers Index to 1, the second returns "b".
    for (std::size_t at = rest.find(Separator); at != String::npos; at = rest.find(Separator)) {
        if (Index == 1) return rest.substr(0, at);
        rest.erase(0, at + 1);
        --Index;
    }
    return rest;
}

String DiaExtractField(String St, Integer Index) { return DiaExtractField(St, Index, DiaFieldsSeparator); }

String ReplaceChar(const String& AString, char Old, char New) {
    String result;
    result.reserve(AString.size());
    for (char c : AString) {
        if (c != Old) result += c;
        else if (New != '\0') result += New;
    }
    return result;
}

namespace {

// Each From character becomes To and the reverse, in one pass.
String SwapSeparators(const String& Format, char ThousandsFrom, char ThousandsTo, char DecimalFrom,
                      char DecimalTo) {
    String result = Format;
    // Two replacements in a row would undo each other where the locale exchanges both signs:
    // "#,##0.00" must become "#.##0,00", not end up with one sign throughout.
    for (char& c : result) {
        if (c == ThousandsFrom) c = ThousandsTo;
        else if (c == DecimalFrom) c = DecimalTo;
    }
    return result;
}

} // namespace

String InvariantToLocalFormat(const String& Format) {
    if (ThousandSeparator == DecimalSeparator) return Format;
    return SwapSeparators(Format, ',', ThousandSeparator, '.', DecimalSeparator);
}

String LocalToInvariantFormat(const String& Format) {
    // With equal separators the way back could not tell thousands from decimals, so the text stays
    // as it is.
    if (ThousandSeparator == DecimalSeparator) return Format;
    return SwapSeparators(Format, ThousandSeparator, ',', DecimalSeparator, '.');
}

String DiaGetUniqueName(TComponent* AOwner, const String& BaseName) {
    Integer n = 1;
    if (AOwner != nullptr)
        while (AOwner->FindComponent(BaseName + IntToStr(n)) != nullptr) ++n;
    return BaseName + IntToStr(n);
}

String TStringsStack::Pop() {
    if (Count() == 0) return "";
    String top = Strings(Count() - 1);
    Delete(Count() - 1);
    return top;
}

// An empty or one-item range does nothing. For 3, 1, 2 the pivot is the 1 at index 1; swapping 0
// and 1 moves it to index 0, so m becomes 0, and the call for 1..2 then orders 3 and 2.
void DiaSort(Integer l, Integer r, const TDiaSortCompare& Compare, const TDiaSortSwap& Swap) {
    Integer i = l, j = r, m = (l + r) / 2;
    if (j > i) {
        do {
            while (Compare(i, m) < 0) ++i;
            while (Compare(m, j) < 0) --j;
            if (i < j) {
                Swap(i, j);
                if (i == m) m = j;
                else if (j == m) m = i;
            }
            if (i <= j) {
                ++i;
                --j;
            }
        } while (j > i);
    }
    if (l < j) DiaSort(l, j, Compare, Swap);
    if (i < r) DiaSort(i, r, Compare, Swap);
}
