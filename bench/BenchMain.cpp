// The main of every bench program: Google Benchmark's run, by default five repetitions
// in random order reported as medians, then the table of each figure against its floor. With the
// environment variable BENCH_RATIOS naming a file, the table's rows are also appended
// there, so `make bench` can show one table for all programs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/Floors.h"

namespace {

struct TPair {
    std::string Figure, Floor, Counter;
    double Goal = 0;         // the ratio aimed at, 0 for none
    double GoalValue = 0;    // or the value aimed at (seconds, or the counter's), 0 for none
};

std::vector<TPair>& Pairs() {
    static std::vector<TPair> pairs;
    return pairs;
}

// One measured value: CPU seconds per iteration (on a shared machine the time the
// program ran, not the time it waited for the processor), or a counter's value.
struct TValue {
    double Seconds = 0;
    std::map<std::string, double> Counters;
};

// Shows and keeps one value per benchmark: the median when the runs are repeated, else
// the run itself.
class TCollector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, TValue> Values;

    void ReportRuns(const std::vector<Run>& Runs) override {
        std::vector<Run> kept;
        for (const Run& r : Runs) {
            const bool repeated = r.repetitions > 1;
            if (repeated && !(r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")) continue;
            if (!repeated && r.run_type != Run::RT_Iteration) continue;
            kept.push_back(r);
        }
        if (kept.empty()) return;
        benchmark::ConsoleReporter::ReportRuns(kept);
        for (const Run& r : kept) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            TValue& v = Values[name];
            v.Seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [key, counter] : r.counters) v.Counters[key] = counter.value;
        }
    }
};

std::string Shown(double Value, const std::string& Counter) {
    char buf[64];
    if (!Counter.empty()) {
        std::snprintf(buf, sizeof buf, "%.1f %s", Value, Counter.c_str());
    } else if (Value >= 1e-3) {
        std::snprintf(buf, sizeof buf, "%.2f ms", Value * 1e3);
    } else if (Value >= 1e-6) {
        std::snprintf(buf, sizeof buf, "%.1f us", Value * 1e6);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f ns", Value * 1e9);
    }
    return buf;
}

void PrintTable(const TCollector& C) {
    std::vector<std::string> rows;
    for (const TPair& p : Pairs()) {
        auto f = C.Values.find(p.Figure), g = C.Values.find(p.Floor);
        if (f == C.Values.end() || g == C.Values.end()) continue;  // filtered out or failed
        double now = f->second.Seconds, floor = g->second.Seconds;
        if (!p.Counter.empty()) {
            auto a = f->second.Counters.find(p.Counter), b = g->second.Counters.find(p.Counter);
            if (a == f->second.Counters.end() || b == g->second.Counters.end()) continue;
            now = a->second;
            floor = b->second;
        }
        char line[256];
        char goal[48] = "-";
        if (p.Goal > 0)
            std::snprintf(goal, sizeof goal, "<= %.1f%s", p.Goal, floor > 0 && now / floor <= p.Goal ? "" : "  (over)");
        else if (p.GoalValue > 0)
            std::snprintf(goal, sizeof goal, "<= %s%s", Shown(p.GoalValue, p.Counter).c_str(),
                          now <= p.GoalValue ? "" : "  (over)");
        std::snprintf(line, sizeof line, "%-28s %12s   %-26s %12s %9.2f   %s", p.Figure.c_str(),
                      Shown(now, p.Counter).c_str(), p.Floor.c_str(), Shown(floor, p.Counter).c_str(),
                      floor > 0 ? now / floor : 0.0, goal);
        rows.push_back(line);
    }
    if (rows.empty()) return;
    char head[256];
    std::snprintf(head, sizeof head, "%-28s %12s   %-26s %12s %9s   %s", "figure", "now", "floor", "", "ratio", "goal");
    std::printf("\n%s\n", head);
    for (const std::string& r : rows) std::printf("%s\n", r.c_str());
    if (const char* file = std::getenv("BENCH_RATIOS"); file != nullptr && *file != '\0') {
        if (FILE* out = std::fopen(file, "a")) {
            for (const std::string& r : rows) std::fprintf(out, "%s\n", r.c_str());
            std::fclose(out);
        }
    }
}

bool HasFlag(int argc, char** argv, const char* Flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], Flag, std::strlen(Flag)) == 0) return true;
    return false;
}

}  // namespace

bool CompareWithFloor(const char* Figure, const char* Floor, double Goal, const char* Counter) {
    Pairs().push_back({Figure, Floor, Counter != nullptr ? Counter : "", Goal});
    return true;
}

bool CompareWithFloorWithin(const char* Figure, const char* Floor, double Limit, const char* Counter) {
    Pairs().push_back({Figure, Floor, Counter != nullptr ? Counter : "", 0, Limit});
    return true;
}

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // Repetitions of different benchmarks are interleaved, so a figure and its floor
    // meet the same load on the machine.
    std::string repetitions = "--benchmark_repetitions=5", medians = "--benchmark_report_aggregates_only=true",
                interleaving = "--benchmark_enable_random_interleaving=true";
    if (!HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions.data());
    if (!HasFlag(argc, argv, "--benchmark_report_aggregates_only")) args.push_back(medians.data());
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleaving.data());
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    TCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    PrintTable(collector);
    benchmark::Shutdown();
    return 0;
}
