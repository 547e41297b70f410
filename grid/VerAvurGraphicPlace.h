#pragma once
// Where a cell's object stands in its cell: placed by its own horizontal and vertical
// alignments (beside the cell text when it goes before, after, under or above it), and
// where a check box stands, which follows the alignment of the cell text instead.
#include "grid/VerAvurCellGraphic.h"
#include "platform/rtl/Geometry.h"
#include "platform/ui/ControlTypes.h"

// The rectangle of a Width x Height object in Cell. TextRoom is the width the cell text
// takes with its gap (0 without text); TextAlign, the text's horizontal alignment,
// decides on which side "before" and "after the text" lie.
TRect PlaceCellGraphic(const TRect& Cell, int Width, int Height, int TextRoom, TCellHAlign HAlign,
                       TAlignment TextAlign, TCellVAlign VAlign);

// Placed moved across Cell to where a check box Width wide stands for the text's
// alignment: before a text that takes TextRoom when BeforeText, on its own otherwise (a
// data check box shows no text). Placed's top and bottom are kept.
TRect PlaceCheckGlyph(const TRect& Cell, const TRect& Placed, int Width, int TextRoom, TAlignment TextAlign,
                      bool BeforeText);
