// Cell checks: the base checker, the sentence capitaliser and the text helpers.
#include "grid/Ruzcheck.h"

#include "grid/Zozuzori.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/TypInfo.h"

String TRedIzevozUvuvCheck::MarkError(int, int, const String& Value) { return Value; }
String TRedIzevozUvuvCheck::Correct(int, int, const String& Value) { return Value; }
void TRedIzevozUvuvCheck::StartCheck() {}
void TRedIzevozUvuvCheck::StopCheck() {}

const TPropList& TRedIzevozUvuvCheck::PublishedProperties() const {
    using T = TRedIzevozUvuvCheck;
    // Built once, on the first call, and shared by all checkers; being static, it stays valid for
    // callers that keep the reference.
    static const TPropList List = TPublisher<T>(TComponent::PublishedProperties())
                                      .Boolean("AutoCorrect", &T::AutoCorrect, &T::SetAutoCorrect, 0)
                                      .Boolean("AutoMarkError", &T::AutoMarkError, &T::SetAutoMarkError, 0)
                                      .Boolean("UseCorrect", &T::UseCorrect, &T::SetUseCorrect, 0)
                                      .Boolean("UseMarkError", &T::UseMarkError, &T::SetUseMarkError, 0)
                                      .Boolean("GotoCell", &T::GotoCell, &T::SetGotoCell, 0)
                                      .List();
    return List;
}

// Looks back two characters at each letter. In "a. b" the "a" meets the assumed start and the "b"
// meets a full stop and a blank, giving "A. B"; with two blanks before it, "b" would see a blank
// in place of the full stop and stay small.
String TCapitalCheck::Correct(int, int, const String& Value) {
    String Result = Value;
    // The text starts as if a sentence had just ended: a full stop and a blank before it.
    char BeforeLast = '.', Last = ' ';
    for (char& Ch : Result) {
        const char Original = Ch;
        const bool SentenceEnd = BeforeLast == '.' || BeforeLast == '!' || BeforeLast == '?';
        if (SentenceEnd && Last == ' ' && Ch >= 'a' && Ch <= 'z') Ch = char(Ch - 'a' + 'A');
        BeforeLast = Last;
        Last = Original;
    }
    return Result;
}

namespace Ruzcheck {

String ReplaceOnce(const String& Text, const String& Pattern, const String& Replacement) {
    if (Pattern.empty()) return Text;
    const Integer P = AnsiPos(Pattern, Text);
    if (P == 0) return Text;
    String Result = Text;
    // AnsiPos counts from 1 and replace from 0: for "-" in "a-b-c" P is 2, so the character at
    // offset 1 is replaced and the second "-" stays.
    Result.replace(size_t(P - 1), Pattern.size(), Replacement);
    return Result;
}

String HiLight(const String& Text, const String& Pattern, const String& Tag, bool CaseSensitive) {
    // The leading :: reaches the grid's global routine; without it the name would mean this
    // function, which would call itself endlessly.
    return ::HiLight(Text, Pattern, Tag, CaseSensitive);
}

}  // namespace Ruzcheck
