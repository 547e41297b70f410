#pragma once
// The word processor's automation server ("word.application"): an application with its
// documents (WordDocument.h), saved as Office Open XML documents.
//
// Application: Documents, ActiveDocument, Selection, Quit.
// Documents: Add, Count, Item(Index).
// Document: ShowSpellingErrors, Range(Start, End), Tables, SaveAs(FileName) (".DOCX"
//   added to a name without extension), Name.
// Selection (of the active document): TypeText(Text), TypeParagraph.
// Tables: Add(Range, NumRows, NumColumns) (the table goes where the range starts),
//   Count, Item(Index).
// Table: Cell(Row, Column).  Cell: Range.
// Range: InsertAfter(Text), ParagraphFormat.  ParagraphFormat: Alignment (0 left,
//   1 centred, 2 right, 3 justified).
// After Quit every object of the instance refuses its calls.
#include "platform/ole/Variants.h"

Variant CreateWordApplication();
