#pragma once

namespace bench {

// Asks the shared main to print numerator/denominator of two benchmarks' times after the
// run, beside the target ratio. Call it from a static initialiser of the benchmark file.
bool compare(const char *numerator, const char *denominator, double target);

} // namespace bench
