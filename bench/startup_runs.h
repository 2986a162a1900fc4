#pragma once
// The parent side of the start-up benchmark: starts this executable in its child mode as a
// fresh process on a library folder, with settings folders of its own, and gathers what the
// child reports (see startup_probe.h).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/startup_probe.h"

namespace zelvo::bench {

struct MemoryFigures {
  long RssKb = 0;
  long HwmKb = 0;
};

struct StartRun {
  std::vector<std::pair<std::string, double>> Steps;  // each step's end, ms after the spawn
  MemoryFigures Peak;     // when ready (VmHWM: the peak of the whole start)
  MemoryFigures Settled;  // after a second of idle
  std::map<std::string, std::vector<double>, std::less<>> Times;  // timed actions, ms

  double TotalMs() const { return StepAt(kReadyStep); }
  // When the named step ended; -1 when the run has no such step.
  double StepAt(std::string_view name) const;
};

const StartRun& Fastest(const std::vector<StartRun>& runs);
// The least and the median of an action's times over all runs; -1 when none was timed.
double BestOf(const std::vector<StartRun>& runs, std::string_view action);
double MedianOf(const std::vector<StartRun>& runs, std::string_view action);

class StartRuns {
 public:
  // Each run gets its settings folders and its log below `workFolder`.
  explicit StartRuns(std::filesystem::path workFolder) : work_(std::move(workFolder)) {}

  // Runs one start on the "zelvo.dat" in `libraryFolder`; throws std::runtime_error (with
  // the end of the child's log) when the child does not get to answer an event.
  StartRun Start(const std::filesystem::path& libraryFolder, FirstChange first);

 private:
  std::filesystem::path work_;
  int count_ = 0;
};

// The child mode: argv is as Start passes it ("--child" first). Returns its exit code.
int RunChild(char** argv);

}  // namespace zelvo::bench
