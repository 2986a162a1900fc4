#pragma once
// The child side of the start-up benchmark: a process of its own that runs the program's
// body on a library folder, watches its start step by step and reports to the parent, one
// line each, on a pipe:
//   step <steady-clock ns> <name>     a step of the start has ended
//   memory <ready|settled> <VmRSS kB> <VmHWM kB>
//   time <what> <ms>                  a timed action after the start
// After the start (and a second of idle) it can time changes of artist and album and the
// artist box's drop-down list, then ends the program.
#include <string>
#include <string_view>

namespace zelvo::bench {

// Which kind of change the child makes first after the start (the first one may pay for
// what the start left undone); None: the start and its memory only.
enum class FirstChange { None, Artist, Album };

struct ProbeOptions {
  int ReportFd = -1;          // the pipe's writing end
  std::string LibraryFolder;  // holds "zelvo.dat"; with a trailing separator
  FirstChange First = FirstChange::None;
};

inline constexpr std::string_view kStepReport = "step";
inline constexpr std::string_view kMemoryReport = "memory";
inline constexpr std::string_view kTimeReport = "time";

// The steps the child adds to the program's own.
inline constexpr std::string_view kMainEnteredStep = "process start to main (loading, libraries)";
inline constexpr std::string_view kPaintedStep = "window painted with the page";
inline constexpr std::string_view kReadyStep = "ready (answers an event)";

// Names of the timed actions.
inline constexpr std::string_view kFirstArtistChange = "first-artist-change";
inline constexpr std::string_view kLaterArtistChange = "later-artist-change";
inline constexpr std::string_view kFirstAlbumChange = "first-album-change";
inline constexpr std::string_view kLaterAlbumChange = "later-album-change";
inline constexpr std::string_view kDropDownFirst = "artist-drop-down-first";
inline constexpr std::string_view kDropDownAgain = "artist-drop-down-again";
inline constexpr std::string_view kArtistRefill = "artist-box-refill";
inline constexpr std::string_view kOpenAlone = "open-archive-alone";
inline constexpr std::string_view kCatalogueAlone = "catalogue-alone";

// Runs the program in this process as described above; returns the process's exit code.
int RunStartupProbe(const ProbeOptions& options);

}  // namespace zelvo::bench
