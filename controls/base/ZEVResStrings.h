#pragma once
// The numbers of the library's texts in the program's string table.
inline constexpr int SZEVReplace = 61446;
inline constexpr int SZEVCannotOpenFile = 61447;  // "Cannot open file %s"
