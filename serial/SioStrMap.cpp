/*
 * Expands a compact table of number runs into one array of records, each with its string-table
 * text, and answers lookups by binary search on absolute values. The array is built by the first
 * call that needs it and shared by all later ones, so texts are not loaded again. Text lookup goes
 * through the index search, which works only while the runs stay sorted.
 */
#include "serial/SioStrMap.h"

#include <array>
#include <cstdlib>

#include "platform/sys/StringTable.h"

namespace {
// The numbers of the map as runs of consecutive values (First to Last, both of one
// sign), in order of their absolute values.
struct TNumberRun {
    LongInt First, Last;
};
// Absolute values must keep rising from run to run without overlap. A sign change needs its own
// run, as 13933 has between -13932 and -13934.
constexpr TNumberRun kRuns[] = {
    {0, 0},           {-2, -6},         {-8, -8},         {-15, -15},       {-18, -18},       {-100, -105},
    {-150, -162},     {-1001, -1009},   {-2001, -2012},   {-3001, -3010},   {-4001, -4017},   {-4020, -4021},
    {4101, 4101},     {4200, 4213},     {4301, 4312},     {4401, 4403},     {4500, 4523},     {4550, 4553},
    {4599, 4611},     {4630, 4633},     {4660, 4671},     {4700, 4728},     {4730, 4730},     {4801, 4808},
    {4820, 4828},     {4830, 4832},     {4840, 4843},     {-5001, -5003},   {-5501, -5506},   {-6001, -6016},
    {-7001, -7014},   {-7500, -7502},   {-8001, -8005},   {-8050, -8055},   {-8060, -8075},   {-8080, -8083},
    {-8085, -8085},   {-8087, -8092},   {-8100, -8103},   {-8300, -8305},   {-8310, -8318},   {-8320, -8322},
    {-8330, -8332},   {-8340, -8340},   {-8500, -8500},   {9001, 9007},     {10000, 10000},   {10004, 10004},
    {10009, 10009},   {10013, 10014},   {10022, 10022},   {10024, 10024},   {10035, 10071},   {10091, 10093},
    {10101, 10101},   {11001, 11004},   {13501, 13516},   {13533, 13557},   {13565, 13565},   {13597, 13601},
    {13650, 13670},   {-13801, -13803}, {-13805, -13848}, {-13850, -13886}, {-13928, -13932}, {13933, 13933},
    {-13934, -13945}, {-13950, -13959}, {-13980, -13980}, {15001, 15021},   {15100, 15351},   {15501, 15502},
    {15601, 15608},   {15700, 15742},
};

using TMessageMap = std::array<TSioMessageRecord, kSioMessageCount>;

TMessageMap BuildMap() {
    // Records left unfilled would keep the number 0 at the end and break the search order.
    TMessageMap map{};
    int next = 0;
    for (const TNumberRun& run : kRuns) {
        // Negative runs count downwards: {-2, -6} gives -2, -3, -4, -5, -6 at indexes 1 to 5.
        const LongInt step = run.Last >= run.First ? 1 : -1;
        for (LongInt n = run.First;; n += step) {
            // A run beyond the map's size would be a mistake in the table above; the
            // map's tests count the records.
            if (next < kSioMessageCount) map[static_cast<size_t>(next)] = {n, LoadStr(std::abs(n)).substr(0, 255)};
            ++next;
            if (n == run.Last) break;
        }
    }
    return map;
}

const TMessageMap& Map() {
    // Initialisation of a local static runs once, even when several threads arrive together.
    static const TMessageMap map = BuildMap();
    return map;
}
}  // namespace

const TSioMessageRecord* SioMessageNumberLookup() { return Map().data(); }

int FindMessageNumber(LongInt Number) {
    const TMessageMap& map = Map();
    // Widened first, because the lowest LongInt has no positive counterpart in its own type. The
    // sign is dropped, so 3 and -3 both find index 2.
    const Int64 wanted = std::llabs(static_cast<Int64>(Number));
    int low = 0, high = kSioMessageCount - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const Int64 here = std::llabs(static_cast<Int64>(map[static_cast<size_t>(mid)].Number));
        if (here == wanted) return mid;
        if (here < wanted) low = mid + 1;
        else high = mid - 1;
    }
    return -1;
}

String MessageNumberToString(LongInt Number) {
    const int index = FindMessageNumber(Number);
    return index < 0 ? String() : Map()[static_cast<size_t>(index)].Text;
}
