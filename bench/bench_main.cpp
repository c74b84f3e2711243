/*
 * Runs the registered benchmarks and then prints how pairs of them compare. compare() only records
 * a pair by name; the reporter collects times per name during the run, and main() divides the two
 * medians once everything has finished. The names are the sole link between the two sides, so a
 * pair whose benchmarks did not run is passed over.
 */
#include "Ratio.h"

#include "platform/foundation/Paths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

namespace {
struct Comparison {
    std::string numerator;
    std::string denominator;
    double target;
    Timing timing;
};

// A function-local static is built on first use, so compare() can be called while other source
// files' globals are still being initialized.
std::vector<Comparison> &comparisons() {
    static std::vector<Comparison> list;
    return list;
}

struct Times {
    std::vector<double> real;
    std::vector<double> cpu;
};

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count takes the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values.empty() ? 0 : values[values.size() / 2];
}

// Prints as usual and remembers each repetition's times for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const auto &run : runs) {
            // With repetitions the library also reports aggregate rows such as mean and stddev;
            // counting those as samples would distort the median.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            // The name without the repetition count, so repeated runs land together.
            std::string name = run.run_name.function_name;
            // Function BM_X with argument 100 is stored as "BM_X/100", and compare() has to be
            // given that same form.
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            // Adjusted times are per iteration in the benchmark's own unit, so both sides of a
            // comparison must use the same Unit().
            times[name].real.push_back(run.GetAdjustedRealTime());
            times[name].cpu.push_back(run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string &name, Timing timing) const {
        const auto it = times.find(name);
        if (it == times.end())
            return 0;
        return medianOf(timing == Timing::Cpu ? it->second.cpu : it->second.real);
    }
    std::map<std::string, Times> times;
};
} // namespace

bool compare(const char *numerator, const char *denominator, double target, Timing timing) {
    comparisons().push_back({numerator, denominator, target, timing});
    return true;
}

} // namespace bench

// Widgets need an application object; the benchmarks get a data folder of their own so
// they never touch a real session.
int main(int argc, char **argv) {
    // Has to happen before QApplication is constructed, which picks the platform plugin. A value
    // from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    platform::Paths::setRootForTesting(dir.path());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &c : bench::comparisons()) {
        const double n = reporter.median(c.numerator, c.timing);
        const double d = reporter.median(c.denominator, c.timing);
        // Zero means no samples, from a filter or a failed run; skipping also avoids dividing by
        // zero.
        if (n <= 0 || d <= 0)
            continue;
        std::printf("%s / %s = %.2f (%s time", c.numerator.c_str(), c.denominator.c_str(), n / d,
                    c.timing == bench::Timing::Cpu ? "cpu" : "real");
        // A target of zero or less prints the bare ratio. Targets are only shown: exceeding one
        // leaves the exit status at 0.
        if (c.target > 0)
            std::printf(", target <= %.2f", c.target);
        std::printf(")\n");
    }
    benchmark::Shutdown();
    platform::Paths::setRootForTesting(QString());
    return 0;
}
