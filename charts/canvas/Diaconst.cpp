/*
 * Defines the text variables, which stay empty until they are assigned, and fills and clears them
 * by expanding the shared list under a start count.
 */
#include "charts/canvas/Diaconst.h"

#define DIA_DEFINE_CONSTANT(Name, Text) String Name;
DIA_CONSTANTS(DIA_DEFINE_CONSTANT)
#undef DIA_DEFINE_CONSTANT

namespace {
// Number of starts not yet balanced by a finish; the texts are cleared when it returns to zero.
int StartCount = 0;
}

void DiaSetConstants() {
// Expands to one assignment per entry, so a text replaced at run time is overwritten here. The
// count is not touched, so this can be called at any time between start and end.
#define DIA_ASSIGN_CONSTANT(Name, Text) Name = Text;
    DIA_CONSTANTS(DIA_ASSIGN_CONSTANT)
#undef DIA_ASSIGN_CONSTANT
}

void StartDiaconst() {
    // Only the step from 0 to 1 assigns; later starts just count, so they do not undo texts that
    // were replaced in the meantime.
    if (StartCount++ == 0) DiaSetConstants();
}

void FinishDiaconst() {
    // The zero test comes first, so a finish without a start returns at once and the count never
    // goes negative. After two starts, the first finish takes the count from 2 to 1 and returns;
    // the second takes it to 0 and goes on to clear.
    if (StartCount == 0 || --StartCount > 0) return;
#define DIA_CLEAR_CONSTANT(Name, Text) Name.clear();
    DIA_CONSTANTS(DIA_CLEAR_CONSTANT)
#undef DIA_CLEAR_CONSTANT
}
