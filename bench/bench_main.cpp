#include "Ratio.h"

#include "platform/foundation/Paths.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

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
};

std::vector<Comparison> &comparisons() {
    static std::vector<Comparison> list;
    return list;
}

// Prints as usual and remembers each run's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const auto &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};
} // namespace

bool compare(const char *numerator, const char *denominator, double target) {
    comparisons().push_back({numerator, denominator, target});
    return true;
}

} // namespace bench

// Widgets need an application object; the benchmarks get a data folder of their own so
// they never touch a real session.
int main(int argc, char **argv) {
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
        const auto n = reporter.times.find(c.numerator);
        const auto d = reporter.times.find(c.denominator);
        if (n != reporter.times.end() && d != reporter.times.end() && d->second > 0)
            std::printf("%s / %s = %.2f (target <= %.2f)\n", c.numerator.c_str(), c.denominator.c_str(),
                        n->second / d->second, c.target);
    }
    benchmark::Shutdown();
    platform::Paths::setRootForTesting(QString());
    return 0;
}
