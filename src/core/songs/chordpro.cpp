// ChordPro: directives in braces, chords in brackets inside the lyrics, "#" comments.
#include <algorithm>
#include <optional>

#include <unicode/unistr.h>

#include "core/songs/song_formats.h"
#include "core/songs/source_decoding.h"
#include "core/songs/stanza_collector.h"
#include "core/text/cp1251.h"

namespace zelvo::songs {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\uXXXX" stands for the character XXXX; any other backslash stands for itself.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 5 < text.size() && text[i + 1] == 'u') {
      int value = 0;
      bool hex = true;
      for (std::size_t k = 2; k < 6; ++k) {
        const int digit = HexValue(text[i + k]);
        hex = hex && digit >= 0;
        value = value * 16 + std::max(digit, 0);
      }
      if (hex) {
        icu::UnicodeString(static_cast<UChar32>(value)).toUTF8String(out);
        i += 5;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// The lyrics of a line: every bracketed part (chords, annotations) left out.
std::string WithoutChords(std::string_view line, bool& hadChords) {
  std::string out;
  hadChords = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '[') {
      const std::size_t close = line.find(']', i);
      if (close != std::string_view::npos) {
        hadChords = true;
        i = close;
        continue;
      }
    }
    out.push_back(line[i]);
  }
  return out;
}

struct Directive {
  std::string Name;      // lower case, without a selector
  std::string Argument;  // quotes around it removed
  bool Selector = false; // meant for one instrument or user only
};

std::optional<Directive> ParseDirective(std::string_view line) {
  const std::string_view text = Trimmed(line);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  const std::string_view inner = Trimmed(text.substr(1, text.size() - 2));
  const std::size_t end = inner.find_first_of(": \t");
  Directive directive;
  directive.Name = Lower(inner.substr(0, end));
  std::string_view argument = end == std::string_view::npos ? std::string_view() : inner.substr(end);
  argument = Trimmed(argument);
  if (!argument.empty() && argument.front() == ':') argument = Trimmed(argument.substr(1));
  if (argument.size() >= 2 && (argument.front() == '"' || argument.front() == '\'') && argument.back() == argument.front())
    argument = argument.substr(1, argument.size() - 2);
  directive.Argument = Unescaped(argument);
  if (const std::size_t dash = directive.Name.find('-'); dash != std::string::npos) {
    directive.Selector = true;
    directive.Name.resize(dash);
  }
  if (directive.Name == "meta") {
    // "{meta: name value}" is the directive "name" with that value.
    const std::string_view meta = directive.Argument;
    const std::size_t blank = meta.find_first_of(" \t");
    const std::string name = Lower(meta.substr(0, blank));
    directive.Argument = std::string(blank == std::string_view::npos ? std::string_view() : Trimmed(meta.substr(blank)));
    directive.Name = name;
  }
  return directive;
}

enum class Section { None, Lyrics, Chorus, Hidden };

Section SectionStarted(const std::string& name) {
  if (name == "soc" || name == "start_of_chorus") return Section::Chorus;
  if (name == "sot" || name == "sog" || name == "start_of_tab" || name == "start_of_grid" || name == "start_of_abc" ||
      name == "start_of_ly" || name == "start_of_svg")
    return Section::Hidden;
  if (name.starts_with("start_of_") || name == "sov" || name == "sob") return Section::Lyrics;
  return Section::None;
}

bool SectionEnded(const std::string& name) {
  return name.starts_with("end_of_") || name == "eoc" || name == "eov" || name == "eob" || name == "eot" ||
         name == "eog";
}

class ChordProReader {
 public:
  ReadSongs Read(std::string_view bytes) {
    ReadSongs result;
    const DecodedText decoded = DecodeSongBytes(bytes);
    if (decoded.Error) {
      result.Error = decoded.Error;
      return result;
    }
    const std::vector<std::string> lines = Utf8Lines(decoded.Utf8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A line ending in a backslash goes on in the next, whose leading blanks are dropped.
      const int number = static_cast<int>(i + 1);
      std::string line = lines[i];
      while (!line.empty() && line.back() == '\\' && i + 1 < lines.size()) {
        line.pop_back();
        line += Trimmed(lines[++i]);
      }
      Take(line, number);
      if (Failed(result)) return result;
    }
    FinishSong();
    if (songs_.empty() && !error_) error_ = SongFileError{SongProblem::NoLyrics, 0, {}, {}};
    if (Failed(result)) return result;
    result.Songs = std::move(songs_);
    return result;
  }

 private:
  bool Failed(ReadSongs& result) {
    const std::optional<SongFileError>& error = error_ ? error_ : mapper_.Error();
    if (!error) return false;
    result.Songs.clear();
    result.Error = error;
    return true;
  }

  void Take(const std::string& line, int number) {
    if (!line.empty() && line.front() == '#') return;
    if (const std::optional<Directive> directive = ParseDirective(line)) {
      Apply(*directive, number);
      return;
    }
    if (section_ == Section::Hidden) return;
    if (Trimmed(line).empty()) {
      stanzas_.Gap();
      return;
    }
    bool hadChords = false;
    std::string lyrics = WithoutChords(line, hadChords);
    if (hadChords) {
      lyrics = std::string(Trimmed(lyrics));
      // Chords set apart by blanks leave two blanks where they stood.
      for (std::size_t at; (at = lyrics.find("  ")) != std::string::npos;) lyrics.erase(at, 1);
      if (lyrics.empty()) return;  // a line of chords only
    }
    stanzas_.Line(mapper_.Map(Unescaped(lyrics), number));
  }

  void Apply(const Directive& directive, int number) {
    if (directive.Selector) return;
    const std::string& name = directive.Name;
    const auto map = [&] { return mapper_.Map(directive.Argument, number); };
    if (name == "new_song" || name == "ns") {
      FinishSong();
    } else if (name == "title" || name == "t") {
      if (song_.Title.empty()) song_.Title = map();
      titleLine_ = number;
    } else if (name == "subtitle" || name == "st") {
      if (!directive.Argument.empty()) song_.Info.push_back(map());
    } else if (name == "artist") {
      if (song_.Artist.empty()) song_.Artist = map();
    } else if (name == "album") {
      if (song_.Album.empty()) song_.Album = map();
    } else if (name == "lyricist") {
      song_.Info.push_back("\xD1\xEB\xEE\xE2\xE0: " + map());  // "Слова: "
    } else if (name == "composer") {
      song_.Info.push_back("\xCC\xF3\xE7\xFB\xEA\xE0: " + map());  // "Музыка: "
    } else if (name == "copyright" || name == "(c)") {
      song_.Info.push_back("\xA9 " + map());  // "© "
    } else if (name == "chorus") {
      // Repeats the chorus sung last, as the same refrain.
      const std::vector<Stanza> refrain = stanzas_.LastRefrain();
      stanzas_.Gap();
      for (const Stanza& stanza : refrain) {
        stanzas_.Refrain(true);
        for (const std::string& text : stanza.Text) stanzas_.Line(text);
        stanzas_.Gap();
      }
      stanzas_.Refrain(false);
    } else if (const Section started = SectionStarted(name); started != Section::None) {
      section_ = started;
      stanzas_.Refrain(started == Section::Chorus);
    } else if (SectionEnded(name)) {
      section_ = Section::None;
      stanzas_.Refrain(false);
    }
    // Comments for the reader, layout, fonts, chord diagrams and the like are no lyrics.
  }

  // Closes the song in hand; one without title, information and lyrics (an empty file, a
  // "{new_song}" at the end) is no song.
  void FinishSong() {
    song_.Stanzas = stanzas_.Finish();
    section_ = Section::None;
    const bool anything = !song_.Title.empty() || !song_.Stanzas.empty() || !song_.Info.empty();
    if (anything && !error_) {
      if (song_.Title.empty())
        error_ = SongFileError{SongProblem::NoTitle, 0, {}, "no {title} directive"};
      else if (song_.Stanzas.empty())
        error_ = SongFileError{SongProblem::NoLyrics, titleLine_, {}, {}};
      else
        songs_.push_back(std::move(song_));
    }
    song_ = {};
  }

  TextMapper mapper_;
  std::optional<SongFileError> error_;
  std::vector<Song> songs_;
  Song song_;
  StanzaCollector stanzas_;
  Section section_ = Section::None;
  int titleLine_ = 0;
};

// A lyric line written so that a reader takes it as lyrics again: a bracket would be read as
// a chord, a leading brace as a directive, a leading "#" as a comment, a final backslash as a
// continuation, and "\u" as an escape.
std::string EscapedLyrics(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const bool leading = out.find_first_not_of(" \t") == std::string::npos;
    const bool escape = c == '[' || c == ']' || (leading && (c == '{' || c == '#')) ||
                        (c == '\\' && (i + 1 == utf8.size() || utf8[i + 1] == 'u'));
    if (escape) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string DirectiveLine(std::string_view name, std::string_view cp1251) {
  std::string argument = EscapedLyrics(Cp1251ToUtf8(cp1251));
  // A value in quotes keeps quotes of its own and blanks at its ends.
  if (argument.empty() || argument.front() == '"' || argument.front() == '\'' || argument.front() == ' ' ||
      argument.back() == ' ' || argument.find('}') != std::string::npos)
    argument = "\"" + argument + "\"";
  return "{" + std::string(name) + ": " + argument + "}\r\n";
}

}  // namespace

ReadSongs ReadChordPro(std::string_view bytes) { return ChordProReader().Read(bytes); }

std::string WriteChordPro(const Song& song) {
  std::string out = DirectiveLine("title", song.Title);
  if (!song.Artist.empty()) out += DirectiveLine("artist", song.Artist);
  if (!song.Album.empty()) out += DirectiveLine("album", song.Album);
  for (const std::string& info : song.Info) out += DirectiveLine("subtitle", info);
  for (std::size_t i = 0; i < song.Stanzas.size(); ++i) {
    const Stanza& stanza = song.Stanzas[i];
    if (!stanza.Attached || i == 0) out += "\r\n";
    if (stanza.Refrain) out += "{start_of_chorus}\r\n";
    for (const std::string& line : stanza.Text) out += EscapedLyrics(Cp1251ToUtf8(line)) + "\r\n";
    if (stanza.Refrain) out += "{end_of_chorus}\r\n";
  }
  return out;
}

}  // namespace zelvo::songs
