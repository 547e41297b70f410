// The client's value marks (ClientMarksBench.h) on the kinder day, its values rounded to
// tenths in a narrow band: each series takes a few hundred different mark texts.
#include "bench/ClientMarksBench.h"

namespace {

[[maybe_unused]] const bool registered =
    (client_marks_bench::RegisterRows(TClientDayValues::RoundedToTenths, "Rounded"), true);

}  // namespace
