/*
 * Turns a SongFileError into the English line the tool prints. EnglishText gives one fixed phrase
 * for each SongProblem, and Describe puts the line number before that phrase and the character and
 * detail after it.
 */
#include "core/songs/song_problem.h"

namespace zelvo::songs {
namespace {

std::string_view EnglishText(SongProblem problem) {
  switch (problem) {
    case SongProblem::NotRegularFile: return "not a regular file";
    case SongProblem::Unreadable: return "cannot be read";
    case SongProblem::TooLarge: return "too large for a song file";
    case SongProblem::NotText: return "not a text file";
    case SongProblem::BadEncoding: return "unknown text encoding";
    case SongProblem::Unstorable: return "a character the library cannot store";
    case SongProblem::KeyCollision: return "a character the library's text key cannot store";
    case SongProblem::XmlMalformed: return "malformed XML";
    case SongProblem::XmlDeclarations: return "the XML declares a document type or entities, which are not read";
    case SongProblem::XmlTooDeep: return "XML elements nested too deeply";
    case SongProblem::NotOpenLyrics: return "not an OpenLyrics song";
    case SongProblem::NoTitle: return "the song has no title";
    case SongProblem::NoLyrics: return "the file holds no lyrics";
    case SongProblem::UnknownFormat: return "unknown song format (use --format)";
    case SongProblem::TooManyFiles: return "too many files for one import";
    case SongProblem::TreeTooDeep: return "folders nested too deeply";
    case SongProblem::NameUnusable: return "the title leaves no usable name";
  }
  // Reached only for a value outside the enumerators, since every case above returns.
  return "refused";
}

}  // namespace

std::string SongFileError::Describe() const {
  std::string text;
  if (Line > 0) text = std::to_string(Line) + ": ";
  text += EnglishText(Problem);
  if (!Character.empty()) text += " \"" + Character + "\"";
  if (!Detail.empty()) text += " (" + Detail + ")";
  return text;
}

}  // namespace zelvo::songs
