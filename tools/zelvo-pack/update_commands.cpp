// build-update and apply-update: making update files from two libraries, and applying one
// with the same engine and the same messages (in English) as the program's update window.
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "core/library/archive/file_io.h"
#include "core/text/cp1251.h"
#include "core/update/apply_update.h"
#include "open_archive.h"
#include "update_builder.h"

namespace zelvo::pack {
namespace fs = std::filesystem;
namespace {

// The window's log prefix: "[" + the time + "] ".
std::string TimePrefix() {
  // localtime_r writes into this local struct, so no shared buffer is involved.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  // "HH:MM:SS" is 8 characters plus the terminator, which fits in the 16-byte buffer.
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return std::string("[") + text + "] ";
}

void Log(const std::string& line) { std::cerr << TimePrefix() << line << "\n"; }

// What a name given as the update file stands for, when it cannot be one.
std::string SourceText(update::UpdateSource source) {
  using update::UpdateSource;
  switch (source) {
    case UpdateSource::Folder: return "a folder";
    case UpdateSource::Fifo: return "a FIFO (named pipe)";
    case UpdateSource::Device: return "a device";
    case UpdateSource::Socket: return "a socket";
    case UpdateSource::Library: return "the library itself";
    case UpdateSource::PendingLibrary: return "the unfinished new library of an interrupted update";
    // These sources have no wording of their own and fall through to "not a regular file".
    case UpdateSource::Regular:
    case UpdateSource::Missing:
    case UpdateSource::OtherKind: break;
  }
  return "not a regular file";
}

std::string CheckMessage(const update::CheckResult& check) {
  using update::CheckStatus;
  switch (check.Status) {
    case CheckStatus::Passed: return {};
    case CheckStatus::NoFileName: return "Error: choose an update file";
    case CheckStatus::FileNotFound: return "Error: file not found";
    case CheckStatus::NotAFile:
    // Both statuses share one message, which is worded from check.Source.
    case CheckStatus::LibraryItself: return "Error: the update file is " + SourceText(check.Source) + ", not an update";
    case CheckStatus::ChangedSinceCheck: return "Error: the update file was changed after it was checked";
    case CheckStatus::CannotRead:
      // The detail names the file that could not be read, the library's or the update's.
      return "Error: the file cannot be read: " + (check.Detail.empty() ? std::string(std::strerror(check.Errno)) : check.Detail);
    case CheckStatus::Damaged: return "Error: the file is damaged or not in the right format (" + check.Detail + ")";
    case CheckStatus::NotUpdate: return "Error: the file is not an update!";
    case CheckStatus::WrongVersion: return "Error: wrong file version!";
    case CheckStatus::AlreadyApplied:
      return "The program was already updated with the update file \"" + Cp1251ToUtf8(check.Date) + "\"";
  }
  // Reached only for a status outside the listed cases.
  return {};
}

void LogEvent(const update::UpdateEvent& event) {
  using Kind = update::UpdateEvent::Kind;
  switch (event.What) {
    case Kind::Preparing: Log("Preparing the update..."); break;
    case Kind::Covers: Log("Adding/updating covers..."); break;
    case Kind::Texts: Log("Adding/updating texts..."); break;
    // Nothing is logged for this event.
    case Kind::ArtistTexts: break;  // the window's status line only
    case Kind::TrackAdded:
      Log("Added: " + Cp1251ToUtf8(event.Artist) + " - " + Cp1251ToUtf8(event.Track) + " (" +
          Cp1251ToUtf8(event.Album) + ")");
      break;
    case Kind::SameSourceAndTarget:
      Log("Left alone, its target is its own source: " + Cp1251ToUtf8(event.Line));
      break;
  }
}

// Prints a percentage each time it grows by a tenth.
class ProgressLine {
 public:
  explicit ProgressLine(std::string what) : what_(std::move(what)) {}
  void Show(std::int64_t done, std::int64_t total) {
    if (total <= 0) return;
    // For example, done 37 of total 100 gives 3 and prints "30%". shown_ starts at -1, so the
    // first call prints even 0%, and done equal to total prints 100%.
    const int tenth = static_cast<int>(done * 10 / total);
    if (tenth <= shown_) return;
    shown_ = tenth;
    std::cerr << what_ << ": " << tenth * 10 << "%\n";
  }

 private:
  std::string what_;
  int shown_ = -1;
};

void LogSummary(const update::CheckResult& check) {
  Log("File opened...");
  Log("File information (" + Cp1251ToUtf8(check.Date) + "):");
  // Thirty spaces of indent line the counts up under the timed log lines.
  const std::string indent(30, ' ');
  std::cerr << indent << "Artists: " << check.Summary.Counts.Artists << "\n"
            << indent << "Albums: " << check.Summary.Counts.Albums << "\n"
            << indent << "Texts: " << check.Summary.Counts.Texts << "\n";
  if (check.Unverified) Log("The update carries no SHA-256 digest: whether it arrived whole could not be checked.");
}

// Writing the update over one of the libraries it is made from would replace that library.
void RefuseOutputOverInput(const fs::path& output, const std::vector<fs::path>& inputs) {
  // When the output does not exist yet there is nothing to compare, and nothing is refused.
  const std::optional<archive_io::FileIdentity> written = archive_io::IdentityOf(output);
  if (!written) return;
  for (const fs::path& input : inputs) {
    const std::optional<archive_io::FileIdentity> read = archive_io::IdentityOf(input);
    // Files are compared by identity, not by path, so another path or a hard link to an input is
    // caught too.
    if (read && read->SameFile(*written)) {
      throw PackError("the output " + output.string() + " is the input " + input.string() +
                      "; it would be overwritten. Name another output file");
    }
  }
}

// Refuses a name that cannot be an update before the library is opened for writing: the
// opening removes a left-over new library, which may be the very file named.
void RefuseWrongSource(const fs::path& update, const fs::path& library) {
  update::CheckResult source;
  source.Source = update::InspectUpdateSource(update, library);
  using update::UpdateSource;
  // Regular and missing names pass here; CheckUpdateFile examines them in full after the library
  // is open.
  if (source.Source == UpdateSource::Regular || source.Source == UpdateSource::Missing) return;
  const bool libraryItself = source.Source == UpdateSource::Library || source.Source == UpdateSource::PendingLibrary;
  // A CheckResult is filled in only so that CheckMessage gives the same wording as the full check.
  source.Status = libraryItself ? update::CheckStatus::LibraryItself : update::CheckStatus::NotAFile;
  throw PackError(CheckMessage(source));
}

}  // namespace

int BuildUpdateCommand(const Args& args) {
  // Exactly three positional arguments: the old library, the new library and the output update
  // file.
  const ParsedArgs parsed(args, {{"--date", "--key"}, {}}, 3, 3);
  const std::optional<std::string> date = parsed.Value("--date");
  if (!date) throw UsageError("build-update needs --date");
  // The date is checked in UTF-8 before conversion, so the message can quote it as typed.
  if (!FitsCp1251(*date)) throw PackError("the date \"" + *date + "\" does not fit windows-1251");
  TPAKFile oldLibrary;
  TPAKFile newLibrary;
  OpenOrFail(oldLibrary, parsed.Positional(0), OpenMode::ReadOnly);
  OpenOrFail(newLibrary, parsed.Positional(1), OpenMode::ReadOnly);
  // This first refusal comes before the build, so no time is spent on an update that could not be
  // written.
  RefuseOutputOverInput(parsed.Positional(2), {parsed.Positional(0), parsed.Positional(1)});
  const BuiltUpdate built = BuildUpdate(oldLibrary, newLibrary, Utf8ToCp1251(*date),
                                        parsed.Value("--key").value_or(std::string(kDefaultTextKey)));
  for (const std::string& warning : built.Warnings) std::cerr << "build-update: warning: " << warning << "\n";
  RefuseOutputOverInput(parsed.Positional(2), {parsed.Positional(0), parsed.Positional(1)});  // it may have appeared meanwhile
  // The update is written as a whole file at once, so a failure part-way does not leave a partial
  // update under the output name.
  WriteFileAtomically(parsed.Positional(2), built.Bytes);
  std::cerr << "build-update: " << parsed.Positional(2) << ": " << built.Deletions << " deletions, " << built.Carried
            << " entries carried, " << built.Bytes.size() << " bytes\n";
  return 0;
}

int ApplyUpdateCommand(const Args& args) {
  // Exactly two positional arguments: the library first, then the update file.
  const ParsedArgs parsed(args, {{}, {"--allupdate", "--allversionupdate"}}, 2, 2);
  const update::UpdateOptions options{parsed.Flag("--allupdate"), parsed.Flag("--allversionupdate")};
  // This must come before OpenOrFail, which may remove a left-over new library that could be the
  // file named.
  RefuseWrongSource(parsed.Positional(1), parsed.Positional(0));
  TPAKFile library;
  OpenOrFail(library, parsed.Positional(0), OpenMode::ReadWrite);
  TPAKFile updateArchive;
  const fs::path file = parsed.Positional(1);
  // The check opens the update into updateArchive; ApplyUpdate then uses that same archive.
  const update::CheckResult check = update::CheckUpdateFile(updateArchive, library, file, options);
  if (!check.Passed()) throw PackError(CheckMessage(check));
  LogSummary(check);

  ProgressLine steps("steps");
  ProgressLine writing("writing");
  update::ApplyCallbacks callbacks;
  callbacks.Steps.OnEvent = LogEvent;
  // Step positions are shown against the maximum the check computed from the update.
  callbacks.Steps.OnProgress = [&](int position) { steps.Show(position, check.Summary.ProgressMax); };
  callbacks.OnWriting = [](bool) { Log("Finishing..."); };
  callbacks.OnWriteProgress = [&](std::int64_t done, std::int64_t total) { writing.Show(done, total); };
  const update::ApplyResult result = update::ApplyUpdate(library, updateArchive, file, options, callbacks);
  // Hard links to the library's file keep the old bytes, so they are reported but are not an
  // error.
  if (result.OtherNamesKeepingOld > 0) {
    Log("The library's file had " + std::to_string(result.OtherNamesKeepingOld) +
        " other name(s) (hard links): they still name the old library, without this update.");
  }
  // Completed exits with 0 and Cancelled with 1. Refused and Failed throw, with the check's
  // message or the engine's error.
  switch (result.Status) {
    case update::ApplyStatus::Completed: Log("The program was updated successfully!"); return 0;
    case update::ApplyStatus::Cancelled: Log("The update was cancelled."); return 1;
    case update::ApplyStatus::Refused: throw PackError(CheckMessage(result.Check));
    case update::ApplyStatus::Failed: throw PackError(result.Error);
  }
  // Reached only for a status outside the listed cases.
  return 1;
}

}  // namespace zelvo::pack
