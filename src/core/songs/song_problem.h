#pragma once
// Why a song file cannot be taken into the library: a kind that a program turns into its own
// words (the Russian texts are in core/songs/problem_texts.h), the line of the file when one
// is to blame, and an English detail for the command-line tool and logs.
#include <filesystem>
#include <string>

namespace zelvo::songs {

enum class SongProblem {
  NotRegularFile,     // a folder, device, FIFO, or a link that leads out of the tree imported
  Unreadable,         // the system refused to read it (Detail holds its message)
  TooLarge,           // over the size a song file may have (kMaxSongFileBytes)
  NotText,            // binary bytes (a zero byte, control characters) where text was expected
  BadEncoding,        // neither UTF-8, UTF-16 with its byte-order mark, nor windows-1251
  Unstorable,         // a character the library cannot hold; Character names it
  KeyCollision,       // a character the library's text key cannot store (Line counts lines of the stored text)
  XmlMalformed,       // not well-formed XML
  XmlDeclarations,    // a document type or entity declarations: refused unread, never expanded
  XmlTooDeep,         // elements nested deeper than any song needs
  NotOpenLyrics,      // well-formed XML that is no OpenLyrics song
  NoTitle,            // no title anywhere in the file
  NoLyrics,           // a title but no line of lyrics
  UnknownFormat,      // the file's name says no song format and none was asked for
  TooManyFiles,       // the import stopped taking files past kMaxImportFiles
  TreeTooDeep,        // a folder nested deeper than kMaxFolderDepth; its contents were left out
  NameUnusable,       // the title, artist or album leaves nothing for an entry name
};

struct SongFileError {
  SongProblem Problem = SongProblem::NotText;
  int Line = 0;           // 1-based line of the file (or of the stored text); 0 when none is to blame
  std::string Character;  // UTF-8: the character that could not be stored, when that is the problem
  std::string Detail;     // English, for the tool and logs; may be empty

  // "LINE: detail" in English, for the tool ("file:" goes before it).
  std::string Describe() const;
};

// A file refused, with its reason.
struct SongRefusal {
  std::filesystem::path File;
  SongFileError Error;
};

}  // namespace zelvo::songs
