// import and export: song files (ChordPro, OpenLyrics, plain text) into and out of a library.
#include <filesystem>
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "core/app/constants.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/edit/song_export.h"
#include "core/library/edit/song_import.h"
#include "core/songs/library_text.h"
#include "core/songs/song_sources.h"
#include "core/text/cp1251.h"
#include "open_archive.h"
#include "source_text.h"
#include "track_encoding.h"

namespace zelvo::pack {
namespace fs = std::filesystem;
namespace {

// A missing --format counts as "auto". Auto is refused when autoAllowed is false, as for export,
// so "--format auto" there gives the same usage error as an unknown name. For example, "text"
// gives SongFormat::Text.
songs::SongFormat FormatArg(const std::optional<std::string>& value, bool autoAllowed) {
  const std::optional<songs::SongFormat> format = songs::FormatNamed(value.value_or("auto"));
  if (!format || (!autoAllowed && *format == songs::SongFormat::Auto))
    throw UsageError("--format must be " + std::string(autoAllowed ? "auto, " : "") + "chordpro, openlyrics or text");
  return *format;
}

// A name typed on the command line, in the library's windows-1251.
std::string NameArg(const std::string& option, const std::string& utf8) {
  // The usage message quotes the name as typed in UTF-8 and names the part that MapToLibraryText
  // refused.
  const songs::MappedLine mapped = songs::MapToLibraryText(utf8);
  if (mapped.Refused) throw UsageError(option + " \"" + utf8 + "\" holds " + *mapped.Refused + ", which the library cannot store");
  return mapped.Text;
}

void ReportRefusal(const songs::SongRefusal& refusal) {
  std::cerr << "zelvo-pack: " << refusal.File.string() << ":" << (refusal.Error.Line > 0 ? "" : " ")
            << refusal.Error.Describe() << "\n";
}

// The default key is used when --key is absent. Either way the key is checked before any library
// or source file is opened.
std::string TextKeyArg(const ParsedArgs& parsed) {
  const std::string key = parsed.Value("--key").value_or(std::string(kDefaultTextKey));
  CheckTextKey(key);
  return key;
}

}  // namespace

int ImportCommand(const Args& args) {
  // At least two positional arguments: the library first, then one or more song files or folders.
  const ParsedArgs parsed(args, {{"--artist", "--album", "--format", "--key"}, {"--new"}}, 2, SIZE_MAX);
  const std::string key = TextKeyArg(parsed);
  const songs::SongFormat format = FormatArg(parsed.Value("--format"), true);
  edit::ImportDefaults defaults;
  if (const auto artist = parsed.Value("--artist")) defaults.Artist = NameArg("--artist", *artist);
  if (const auto album = parsed.Value("--album")) defaults.Album = NameArg("--album", *album);
  const std::string& library = parsed.Positional(0);
  // With --new the library is created first, and a failure throws before anything is opened.
  if (parsed.Flag("--new")) {
    const edit::EditResult created = edit::CreateLibrary(library);
    if (!created.Succeeded()) throw PackError(created.Error);
  }
  TPAKFile archive;
  OpenOrFail(archive, library, OpenMode::ReadWriteExclusive);

  std::vector<fs::path> sources;
  for (std::size_t i = 1; i < parsed.PositionalCount(); ++i) sources.emplace_back(parsed.Positional(i));
  // Unreadable or unrecognised sources are only reported here; the import goes on with the songs
  // that were scanned.
  const songs::SourceScan scan = songs::ScanSongSources(sources, format);
  for (const songs::SongRefusal& refusal : scan.Refused) ReportRefusal(refusal);
  const edit::ImportResult result = edit::ImportSongs(archive, key, scan.Songs, defaults);
  for (const songs::SongRefusal& refusal : result.Refused) ReportRefusal(refusal);
  // "The library is unchanged." is added only when the write failed before the library was
  // replaced.
  if (!result.Write.Succeeded()) {
    throw PackError(library + ": " + result.Write.Error +
                    (result.Write.LibraryReplaced ? "" : " The library is unchanged."));
  }
  std::cout << result.Added << " texts imported into " << library << "\n";
  // Refusals from both the scan and the import count. Texts may already have been added, yet the
  // exit code is 1 when any file was refused.
  const std::size_t refused = scan.Refused.size() + result.Refused.size();
  if (refused > 0) {
    std::cerr << "zelvo-pack: " << refused << (refused == 1 ? " file" : " files") << " refused\n";
    return 1;
  }
  return 0;
}

int ExportCommand(const Args& args) {
  const ParsedArgs parsed(args, {{"--artist", "--album", "--format", "--key"}, {}}, 2, 2);
  // Export needs an explicit format; FormatArg below also refuses "auto".
  if (!parsed.Value("--format")) throw UsageError("export needs --format chordpro, openlyrics or text");
  const songs::SongFormat format = FormatArg(parsed.Value("--format"), false);
  const std::string key = TextKeyArg(parsed);
  // An album is looked up only within an artist, so --album alone is a usage error.
  if (parsed.Value("--album") && !parsed.Value("--artist")) throw UsageError("--album needs --artist");
  TPAKFile archive;
  OpenOrFail(archive, parsed.Positional(0), OpenMode::ReadOnly);
  // When --artist is absent an empty artist is passed, and an empty track list is then not an
  // error (see below).
  const std::string artist = parsed.Value("--artist") ? NameArg("--artist", *parsed.Value("--artist")) : "";
  std::optional<std::string> album;
  if (const auto value = parsed.Value("--album")) album = NameArg("--album", *value);
  const std::vector<edit::TrackPlace> tracks =
      edit::TracksOf(archive, artist, album ? std::optional<std::string_view>(*album) : std::nullopt);
  // The message quotes the artist and album as typed in UTF-8, not in their windows-1251 form.
  if (tracks.empty() && !artist.empty()) throw PackError(parsed.Positional(0) + ": no texts of \"" + *parsed.Value("--artist") +
                                                         (album ? "\", album \"" + *parsed.Value("--album") : "") + "\"");
  const edit::ExportResult result = edit::ExportSongs(archive, key, tracks, parsed.Positional(1), format);
  for (const edit::ExportFailure& failure : result.Failed)
    std::cerr << "zelvo-pack: " << Cp1251ToUtf8(TrackEntryName(failure.Place.Artist, failure.Place.Album, failure.Place.Track))
              << ": " << failure.Error << "\n";
  std::cout << result.Written << " texts exported to " << parsed.Positional(1) << "\n";
  // The count of written texts is printed even when some tracks failed; any failure makes the exit
  // code 1.
  return result.Failed.empty() ? 0 : 1;
}

}  // namespace zelvo::pack
