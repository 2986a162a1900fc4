/*
 * Opens the library archive and checks that it exists, that its format is recognised and that its
 * "version" entry matches the program's. It then reads the totals from "score" into the
 * application state and builds the artist catalogue. Each failure closes the archive and returns a
 * status with a UTF-8 message that ends with the line saying the program cannot start. OpenLibrary
 * runs these steps in order and sets LibraryOpen only after the totals have loaded.
 */
#include "core/library/catalogue/library_open.h"

#include <charconv>
#include <system_error>

#include "core/library/catalogue/artist_catalogue.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"
#include "core/text/cp1251.h"

namespace zelvo {
namespace {

// Appended to every failure message, so each one ends by saying the program cannot start.
constexpr std::string_view kCannotStart = "\r\nПрограмма не может быть запущена.";

// The message with its "%s" replaced by the file name.
std::string Format(std::string_view format, std::string_view fileNameUtf8) {
  std::string text(format);
  // Only the first "%s" is replaced.
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, fileNameUtf8);
  return text;
}

LibraryOpenResult Failure(LibraryOpenStatus status, std::string_view format, std::string_view fileName) {
  // The file name is converted from windows-1251 so that the whole message is UTF-8.
  return {status, Format(format, Cp1251ToUtf8(fileName)) + std::string(kCannotStart), std::nullopt};
}

LibraryOpenResult ArchiveFailure(std::string_view fileName, std::optional<ArchiveError> cause) {
  return {LibraryOpenStatus::CannotOpen,
          CannotOpenMessage(fileName, "он поврежден, сжат или занят другой программой"), std::move(cause)};
}

// Blanks and tabs around the number are trimmed. from_chars accepts an optional '-' but not a '+',
// and the whole rest must be digits: " 42 " gives 42, while "42x" and "+42" give nullopt.
std::optional<std::int32_t> ParseTotal(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  // find_last_not_of cannot return npos here, because a non-blank character was found above.
  line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return value;
}

void LoadTotal(const Lines& lines, size_t index, std::int32_t& total) {
  if (index >= lines.size()) return;
  if (const auto value = ParseTotal(lines[index])) total = *value;
}

}  // namespace

std::string CannotOpenMessage(std::string_view dataFileName, std::string_view reason) {
  std::string message = "Не удается открыть файл '" + Cp1251ToUtf8(dataFileName) + "': ";
  message += reason;
  return message + "." + std::string(kCannotStart);
}

LibraryOpenResult OpenLibraryArchive(TPAKFile& archive, const std::filesystem::path& programFolder,
                                     std::string_view dataFileName, OpenMode mode) {
  return OpenLibraryFile(archive, programFolder / std::filesystem::path(std::string(dataFileName)), dataFileName, mode);
}

LibraryOpenResult OpenLibraryFile(TPAKFile& archive, const std::filesystem::path& file, std::string_view dataFileName,
                                  OpenMode mode) {
  // Closing first means that every failure path, the missing file included, leaves the archive
  // closed.
  archive.CloseAll();
  std::error_code ignored;
  // An error while checking counts as a missing file instead of throwing.
  if (!std::filesystem::exists(file, ignored))
    return Failure(LibraryOpenStatus::MissingFile, "Отсутствует файл '%s'!", dataFileName);

  std::optional<std::string> version;
  try {
    if (!archive.OpenArchive(file, mode)) {
      archive.CloseAll();
      return Failure(LibraryOpenStatus::NotRecognised, "Файл '%s' поврежден или не верный формат файла.",
                     dataFileName);
    }
    version = ReadLibraryVersion(archive);
  } catch (const ArchiveError& error) {
    archive.CloseAll();
    return ArchiveFailure(dataFileName, error);
  } catch (const std::exception&) {
    // Out of memory or the like: the program still says which file it could not open.
    archive.CloseAll();
    return ArchiveFailure(dataFileName, std::nullopt);
  }
  // A default result is the Opened status with an empty message, and the archive stays open.
  if (version == kVersionText) return {};
  archive.CloseAll();
  // A version entry that is present but empty gives "", which ends up as WrongVersion and not as
  // NoVersion.
  if (!version)
    return Failure(LibraryOpenStatus::NoVersion, "В файле '%s' нет записи о версии.", dataFileName);
  return Failure(LibraryOpenStatus::WrongVersion, "Версия файла '%s' не совпадает с версией программы",
                 dataFileName);
}

std::optional<std::string> ReadLibraryVersion(const TPAKFile& archive) {
  const std::optional<Lines> lines = ReadPlainEntry(archive, kVersionEntry);
  if (!lines) return std::nullopt;
  return lines->empty() ? std::string() : lines->front();
}

std::optional<std::string> LoadLibraryTotals(const TPAKFile& archive, AppState& state) {
  const std::optional<Lines> lines = ReadPlainEntry(archive, kScoreEntry);
  if (!lines) return std::nullopt;
  LoadTotal(*lines, 0, state.ArtistsTotal);
  LoadTotal(*lines, 1, state.AlbumsTotal);
  LoadTotal(*lines, 2, state.TextsTotal);
  return lines->size() > 2 ? (*lines)[2] : std::string();
}

std::filesystem::path LibraryFileOf(const AppState& state) {
  if (!state.LibraryFile.empty()) return state.LibraryFile;
  return std::filesystem::path(state.ProgramInfo.Path) / state.DataFileName;
}

OpenLibraryResult OpenLibrary(AppState& state) {
  // Cleared first, so any failure below leaves the library marked closed.
  state.LibraryOpen = false;
  OpenLibraryResult result;
  const std::filesystem::path file = LibraryFileOf(state);
  // The file by its own path: its name in windows-1251 is for the messages only, as a name
  // outside that code page (or in another form of it) would name another file.
  static_cast<LibraryOpenResult&>(result) =
      OpenLibraryFile(state.PakFile, file, Utf8ToCp1251(file.filename().string()),
                      !state.LibraryUserCopy.empty() ? OpenMode::ReadOnly : OpenMode::ReadWrite);
  if (!result.Opened()) return result;
  try {
    // Reading "score" can throw, and the archive is then closed and the failure reported like an
    // open that failed.
    result.TextsStatus = LoadLibraryTotals(state.PakFile, state);
  } catch (const ArchiveError& error) {
    state.PakFile.CloseAll();
    // This message names state.DataFileName, not the file name of the path that was opened.
    static_cast<LibraryOpenResult&>(result) = ArchiveFailure(state.DataFileName, error);
    return result;
  }
  state.LibraryOpen = true;
  // Built only after a successful open, with the hidden artists left out.
  state.ArtistChain = BuildArtistCatalogue(state.PakFile, state.HiddenArtists);
  return result;
}

}  // namespace zelvo
