// The client's value marks (ClientMarksBench.h) on the day users have: every value of a
// series differs from every other, as an instrument's floats do, so each series has
// thousands of different mark texts.
#include "bench/ClientMarksBench.h"

namespace {

[[maybe_unused]] const bool registered = (client_marks_bench::RegisterRows(TClientDayValues::AllDiffer, ""), true);

}  // namespace
