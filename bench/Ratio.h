#pragma once

namespace bench {

// Which time a ratio divides. CPU time (of the benchmark's thread) is what a busy
// machine disturbs least; work that waits on other threads or processes (the network)
// can only be judged by real time.
enum class Timing { Real, Cpu };

// Asks the shared main to print numerator/denominator of two benchmarks' times after the
// run, beside the target ratio (none when 0). Names are the benchmark's name with its arguments
// ("BM_Send/8"); with repetitions the median of each side is taken. Call it from a
// static initialiser of the benchmark file.
bool compare(const char *numerator, const char *denominator, double target, Timing timing = Timing::Real);

} // namespace bench
