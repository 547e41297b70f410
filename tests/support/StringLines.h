#pragma once
// A string list's lines as a vector, for comparing with the lines a test expects.
#include <vector>

#include "platform/rtl/StringList.h"

inline std::vector<String> Lines(const TStrings& List) {
    std::vector<String> lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List.Strings(i));
    return lines;
}
