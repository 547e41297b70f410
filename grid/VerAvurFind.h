#pragma once
// What a search of the grid's cells looks for and how it walks the cells.
#include "platform/rtl/Types.h"

// fnMatchCase: letter case counts; fnMatchFull: the whole cell equals the text;
// fnMatchRegular: the text is a filter expression; fnDirectionLeftRight: row by row
// (else column by column); fnMatchStart: the cell begins with the text;
// fnFindInCurrentRow, fnFindInCurrentCol: only the cursor's row or column;
// fnIncludeFixed: fixed rows and columns too; fnAutoGoto: the cursor moves to the find;
// fnIgnoreHTMLTags: the visible text of markup; fnBackward: towards the top left;
// fnIncludeHiddenColumns: hidden columns too.
enum TFindParameter : int {
    fnMatchCase, fnMatchFull, fnMatchRegular, fnDirectionLeftRight, fnMatchStart, fnFindInCurrentRow,
    fnFindInCurrentCol, fnIncludeFixed, fnAutoGoto, fnIgnoreHTMLTags, fnBackward, fnIncludeHiddenColumns
};
using TFindParameters = TSet<TFindParameter>;
