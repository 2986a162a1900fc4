// Plain text: the first line that is not empty is the title, the lines straight under it the
// information, then stanzas separated by empty lines; a stanza begun by a line "Припев:"
// (or "Chorus:", "Refrain:") is a refrain, and that line is no lyrics.
#include "core/songs/song_formats.h"
#include "core/songs/source_decoding.h"
#include "core/songs/stanza_collector.h"
#include "core/text/case_fold.h"
#include "core/text/cp1251.h"

namespace zelvo::songs {
namespace {

// "Припев:" in windows-1251.
constexpr std::string_view kRefrainLabel = "\xCF\xF0\xE8\xEF\xE5\xE2:";

bool IsRefrainLabel(std::string_view cp1251) {
  std::string_view text = Trimmed(cp1251);
  if (text.empty() || text.back() != ':') return false;  // a line of lyrics may be the word alone
  text.remove_suffix(1);
  for (const std::string_view label : {std::string_view("\xCF\xF0\xE8\xEF\xE5\xE2"), std::string_view("Chorus"),
                                       std::string_view("Refrain")}) {
    if (EqualNoCaseCp1251(text, label)) return true;
  }
  return false;
}

}  // namespace

ReadSongs ReadPlainText(std::string_view bytes) {
  ReadSongs result;
  const DecodedText decoded = DecodeSongBytes(bytes);
  if (decoded.Error) {
    result.Error = decoded.Error;
    return result;
  }
  const std::vector<std::string> lines = Utf8Lines(decoded.Utf8);
  TextMapper mapper;
  Song song;
  StanzaCollector stanzas;
  enum class Part { BeforeTitle, Info, Body } part = Part::BeforeTitle;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    const bool blank = Trimmed(lines[i]).empty();
    if (part == Part::BeforeTitle) {
      if (blank) continue;
      song.Title = mapper.Map(Trimmed(lines[i]), number);
      part = Part::Info;
    } else if (part == Part::Info) {
      if (blank)
        part = Part::Body;
      else
        song.Info.push_back(mapper.Map(lines[i], number));
    } else if (blank) {
      if (stanzas.InRefrain()) stanzas.Refrain(false);
      stanzas.Gap();
    } else {
      std::string line = mapper.Map(lines[i], number);
      if (IsRefrainLabel(line))
        stanzas.Refrain(true);
      else
        stanzas.Line(std::move(line));
    }
    if (mapper.Error()) break;
  }
  song.Stanzas = stanzas.Finish();
  if (mapper.Error())
    result.Error = mapper.Error();
  else if (song.Title.empty())
    result.Error = SongFileError{SongProblem::NoTitle, 0, {}, "the file is empty"};
  else if (song.Stanzas.empty())
    result.Error = SongFileError{SongProblem::NoLyrics, 0, {}, {}};
  else
    result.Songs.push_back(std::move(song));
  return result;
}

std::string WritePlainText(const Song& song) {
  std::string out = Cp1251ToUtf8(song.Title) + "\r\n";
  for (const std::string& info : song.Info) out += Cp1251ToUtf8(info) + "\r\n";
  for (std::size_t i = 0; i < song.Stanzas.size(); ++i) {
    const Stanza& stanza = song.Stanzas[i];
    // A stanza after a refrain needs its empty line: the refrain runs on to one.
    const bool afterRefrain = i > 0 && song.Stanzas[i - 1].Refrain;
    if (i == 0 || !stanza.Attached || afterRefrain) out += "\r\n";
    if (stanza.Refrain) out += Cp1251ToUtf8(kRefrainLabel) + "\r\n";
    for (const std::string& line : stanza.Text) out += Cp1251ToUtf8(line) + "\r\n";
  }
  return out;
}

}  // namespace zelvo::songs
