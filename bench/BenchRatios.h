#pragma once
// The console report of a side-by-side benchmark, keeping each run's
// median time so that the program can print the ratios it is judged by.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                FTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void PrintRatio(const char* label, const std::string& ours, const std::string& theirs) const
    {
        const auto a = FTimes.find(ours), b = FTimes.find(theirs);
        if (a == FTimes.end() || b == FTimes.end())
            std::printf("%-44s n/a (a run is missing)\n", label);
        else
            std::printf("%-44s %.3f\n", label, a->second / b->second);
    }

private:
    std::map<std::string, double> FTimes;
};

} // namespace bench
