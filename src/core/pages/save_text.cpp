/*
 * Produces the bytes of the text in view in the chosen format and writes them to a file.
 * TrackBytes and ArtistBytes return either the bytes or a SaveResult that refuses the save with a
 * message. WriteSavedText picks one by whether a track is selected, turns archive read errors into
 * a result carrying the error, and writes through WriteFileAtomically. Messages are Russian UTF-8,
 * while track items arrive in windows-1251 and are converted before quoting.
 */
#include "core/pages/save_text.h"

#include <variant>

#include "core/io/atomic_file.h"
#include "core/library/catalogue/track_text.h"
#include "core/pages/artist_page.h"
#include "core/pages/library_pages.h"
#include "core/pages/plain_text.h"
#include "core/pages/rtf_writer.h"
#include "core/pages/track_page.h"
#include "core/text/cp1251.h"

namespace zelvo {
namespace {

// Wraps the text in guillemets, the usual Russian quotation marks, as UTF-8.
std::string Quoted(const std::string& utf8) { return "\u00AB" + utf8 + "\u00BB"; }

SaveResult NotWritten(std::string message) {
  return SaveResult{false, std::move(message) + " Файл не сохранён.", std::nullopt};
}

// The bytes to write, or the reason there are none.
std::variant<std::string, SaveResult> TrackBytes(const AppState& state, const SaveSelection& selection,
                                                 SaveFormat format) {
  // Called only when TrackItem holds a value, which WriteSavedText checks first.
  const std::string& track = *selection.TrackItem;
  const auto lines = ReadTrackLines(state.PakFile, selection.Artist, selection.Album, track, state.TextKey);
  if (!lines) return NotWritten("Текст " + Quoted(Cp1251ToUtf8(track)) + " не найден в библиотеке.");
  switch (format) {
    case SaveFormat::Rtf:
      return BuildTrackRtf(*lines, state.FontInfo);
    case SaveFormat::Html:
      // Built by the same call with the same arguments as MakeTrackPage, so the saved file equals
      // the page in the view.
      return BuildTrackPage(ParseTrackText(*lines), state.AlbumInfo.Artist, track, state.FontInfo, state.WebSite);
    case SaveFormat::PlainText:
      return BuildTrackPlainText(*lines);
  }
  // Reached only for a SaveFormat value outside the three named ones.
  return NotWritten("Неизвестный формат.");
}

std::variant<std::string, SaveResult> ArtistBytes(const AppState& state, const SaveSelection& selection,
                                                  SaveFormat format) {
  if (format != SaveFormat::Html)
    return NotWritten("Песня не выбрана: сведения об исполнителе сохраняются только в формате HTML.");
  const auto info = ReadArtistInfo(state.PakFile, selection.Artist);
  if (!info) return NotWritten("Нет информации об этом исполнителе!");
  return BuildArtistInfoPage(*info, state.AlbumInfo.Artist, state.FontInfo, state.WebSite);
}

}  // namespace

SaveResult WriteSavedText(const AppState& state, const SaveSelection& selection, SaveFormat format,
                          const std::filesystem::path& target) {
  std::variant<std::string, SaveResult> bytes;
  try {
    bytes = selection.TrackItem ? TrackBytes(state, selection, format) : ArtistBytes(state, selection, format);
  } catch (const ArchiveError& error) {
    return SaveResult{false, UnreadableLibraryMessage("ошибка чтения файла"), error};
  }
  // A refusal returns before the target is touched, so an existing file is left as it was.
  if (const auto* refusal = std::get_if<SaveResult>(&bytes)) return *refusal;
  try {
    WriteFileAtomically(target, std::get<std::string>(bytes));
  } catch (const FileWriteError& error) {
    return SaveResult{false, "Не удалось сохранить файл \"" + target.string() + "\".\n" + error.what(), std::nullopt};
  }
  return SaveResult{true, {}, std::nullopt};
}

std::string UnreadableLibraryMessage(std::string_view reason) {
  // Built through NotWritten, so it ends with the same "file not saved" sentence as the other
  // refusals.
  return NotWritten("Не удалось прочитать библиотеку: " + std::string(reason) + ".").Message;
}

std::string UnknownFormatMessage(const std::filesystem::path& target) {
  return "Файл \"" + target.filename().string() +
         "\" не сохранён: по его расширению не понять формат. Выберите расширение .rtf, .html, .htm или .txt.";
}

}  // namespace zelvo
