/*
 * Starts this same executable in its child mode once per run, each time in a fresh home folder
 * under the work folder, and turns the line reports the child writes to an inherited pipe into a
 * StartRun. Start builds the folders and the environment, spawns the child with its output sent to
 * a log, reads the pipe until the child closes it or the deadline passes, then reaps the child and
 * parses the reports. Step times are measured from the parent's clock reading just before the
 * spawn, so they include the process start. The free functions pick the fastest run and summarise
 * one action's times over several runs.
 */
#include "bench/startup_runs.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/bench_timing.h"

// The parent's environment, which ChildEnvironment copies into the child's.
extern char** environ;

namespace zelvo::bench {
namespace {

namespace fs = std::filesystem;

// One deadline for the whole run: ReadReports gives up 120,000 ms (two minutes) after it starts,
// however that time is split among reads.
constexpr int kChildTimeoutMs = 120'000;
// The first argument after the program path; RunChild then expects the pipe descriptor, the
// library folder and the first change at argv[2], argv[3] and argv[4].
constexpr const char* kChildSwitch = "--child";

// The environment of the parent with the child's own folders and the offscreen platform.
std::vector<std::string> ChildEnvironment(const fs::path& home) {
  // The child gets these whatever the parent has; any parent entry of the same name is dropped
  // below, so each name appears once.
  const std::vector<std::pair<std::string, std::string>> own = {
      {"HOME", home.string()},
      {"XDG_CONFIG_HOME", (home / "config").string()},
      {"XDG_CACHE_HOME", (home / "cache").string()},
      {"XDG_RUNTIME_DIR", (home / "runtime").string()},
      {"QT_QPA_PLATFORM", "offscreen"},
  };
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const bool replaced = std::any_of(own.begin(), own.end(), [&](const auto& pair) {
      // Matches the whole name: "HOME=..." is dropped but "HOMEPAGE=..." is kept, because the
      // character right after the name must be '='.
      return text.starts_with(pair.first) && text.size() > pair.first.size() && text[pair.first.size()] == '=';
    });
    if (!replaced) environment.emplace_back(text);
  }
  for (const auto& [name, value] : own) environment.push_back(name + "=" + value);
  return environment;
}

// Creates the three folders the environment points at; the runtime folder's permissions are
// replaced with owner-only access (0700), whatever the umask gave.
void MakePrivateFolders(const fs::path& home) {
  for (const char* sub : {"config", "cache", "runtime"}) fs::create_directories(home / sub);
  fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
}


// Reads the child's reports until it closes the pipe or the time is up.
std::string ReadReports(int fd) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kChildTimeoutMs);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("the child did not finish in time");
    pollfd poll{fd, POLLIN, 0};
    // An interrupted poll is not an error; the loop goes round and checks the deadline again.
    if (::poll(&poll, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // End of file comes once every copy of the write end is closed, which happens when the child
    // exits, since Start closes the parent's copy right after the spawn.
    if (got == 0) return text;
    if (got < 0 && errno != EINTR && errno != EAGAIN) throw std::runtime_error(std::string("read: ") + std::strerror(errno));
    if (got > 0) text.append(buffer, static_cast<size_t>(got));
  }
}

// Each line begins with a tag word, and lines with any other tag are skipped. A step line is
// "<tag> <ns> <name>", where the name takes the rest of the line, spaces included.
StartRun ParseReports(const std::string& text, long long spawnNs) {
  StartRun run;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string tag;
    words >> tag;
    if (tag == kStepReport) {
      long long ns = 0;
      std::string name;
      words >> ns >> std::ws;
      std::getline(words, name);
      // Nanoseconds become milliseconds after the spawn: 1,250,000,000 against a spawnNs of
      // 1,000,000,000 gives 250 ms.
      run.Steps.emplace_back(name, static_cast<double>(ns - spawnNs) / 1e6);
    } else if (tag == kMemoryReport) {
      std::string when;
      MemoryFigures figures;
      // "ready" fills Peak and any other word fills Settled; a later line of the same kind
      // overwrites an earlier one.
      words >> when >> figures.RssKb >> figures.HwmKb;
      (when == "ready" ? run.Peak : run.Settled) = figures;
    } else if (tag == kTimeReport) {
      std::string what;
      double ms = 0;
      words >> what >> ms;
      // Samples are appended, so an action timed several times in one run keeps every time.
      run.Times[what].push_back(ms);
    }
  }
  return run;
}

// The last 2000 characters of the log, or all of it when shorter; an unreadable log gives an empty
// string.
std::string TailOf(const fs::path& log) {
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// Gathers the samples of every run in run order; runs without the action add nothing.
std::vector<double> AllTimes(const std::vector<StartRun>& runs, std::string_view action) {
  std::vector<double> all;
  for (const StartRun& run : runs) {
    const auto found = run.Times.find(action);
    if (found != run.Times.end()) all.insert(all.end(), found->second.begin(), found->second.end());
  }
  return all;
}

}  // namespace

// A linear scan in which the first step with that name wins.
double StartRun::StepAt(std::string_view name) const {
  for (const auto& [step, at] : Steps)
    if (step == name) return at;
  return -1;
}

// Compares runs by the time of the ready step; `runs` must not be empty.
const StartRun& Fastest(const std::vector<StartRun>& runs) {
  return *std::min_element(runs.begin(), runs.end(),
                           [](const StartRun& a, const StartRun& b) { return a.TotalMs() < b.TotalMs(); });
}

double BestOf(const std::vector<StartRun>& runs, std::string_view action) {
  const std::vector<double> all = AllTimes(runs, action);
  return all.empty() ? -1 : *std::min_element(all.begin(), all.end());
}

// nth_element only partly orders the samples. With an even count it takes the upper middle one:
// {3, 1, 4, 2} gives index 2, the value 3.
double MedianOf(const std::vector<StartRun>& runs, std::string_view action) {
  std::vector<double> all = AllTimes(runs, action);
  if (all.empty()) return -1;
  std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
  return all[all.size() / 2];
}

StartRun StartRuns::Start(const fs::path& libraryFolder, FirstChange first) {
  // Each call gets its own folder, numbered from 1: run-1, run-2, and so on.
  const fs::path home = work_ / ("run-" + std::to_string(++count_));
  MakePrivateFolders(home);
  const fs::path log = home / "child.log";

  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  ::fcntl(pipe[0], F_SETFD, FD_CLOEXEC);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> arguments = {self, kChildSwitch, std::to_string(pipe[1]),
                                        libraryFolder.string() + "/", std::to_string(static_cast<int>(first))};
  std::vector<std::string> environment = ChildEnvironment(home);
  // The pointers point into `arguments` and `environment`, which must stay unchanged until
  // posix_spawn has run.
  const auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
  };
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);

  // The child's own output (Qt's warnings) goes to its log, shown when the run fails.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opened in the child: stdout goes to the log, created with mode 0600 and truncated.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Sends stderr to the same log as stdout.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  // The baseline that ParseReports subtracts from every step time.
  const long long spawnNs = SteadyNanoseconds();
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  // posix_spawn returns its error number directly and does not set errno.
  if (spawned != 0) {
    ::close(pipe[0]);
    throw std::runtime_error(std::string("posix_spawn: ") + std::strerror(spawned));
  }
  std::string reports;
  try {
    // On any failure while reading, the child is killed and reaped and the pipe is closed before
    // the exception goes on.
    reports = ReadReports(pipe[0]);
  } catch (...) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipe[0]);
    throw;
  }
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  StartRun run = ParseReports(reports, spawnNs);
  // A run counts only if the child reached the ready step and reported settled memory; otherwise
  // the log tail says why.
  if (run.StepAt(kReadyStep) < 0 || run.Settled.RssKb == 0) {
    throw std::runtime_error("the program did not get to answer an event on " + libraryFolder.string() +
                             "; its output:\n" + TailOf(log));
  }
  return run;
}

// argv[1] is the child switch. std::stoi throws when a number argument is not numeric.
int RunChild(char** argv) {
  ProbeOptions options;
  options.ReportFd = std::stoi(argv[2]);
  options.LibraryFolder = argv[3];
  options.First = static_cast<FirstChange>(std::stoi(argv[4]));
  return RunStartupProbe(options);
}

}  // namespace zelvo::bench
