#pragma once
// Timing, option and start-up helpers the benchmarks share.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <cstring>
#include <functional>

namespace zelvo::bench {

// The steady clock's reading in nanoseconds: on Linux the same clock in every process, so a
// child's readings can be set against its parent's.
inline long long SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of a few runs: the figure least disturbed by other work on the machine.
inline double BestSecondsOf(int runs, const std::function<void()>& work) {
  double best = SecondsOf(work);
  for (int i = 1; i < runs; ++i) best = std::min(best, SecondsOf(work));
  return best;
}

inline bool HasFlag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], flag) == 0) return true;
  return false;
}

// Runs a benchmark's body; a failure is reported under the benchmark's name.
inline int RunReporting(const char* name, int (*run)(int, char**), int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", name, error.what());
    return 1;
  }
}

}  // namespace zelvo::bench
