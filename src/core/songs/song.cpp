/*
 * Converts between a Song and the library's track lines: TrackLinesOf writes the tags, information
 * and stanzas in order, and SongOfTrack cuts a parsed track body back into stanzas with a
 * StanzaCollector.
 */
#include "core/songs/song.h"

#include "core/songs/stanza_collector.h"

namespace zelvo::songs {
namespace {

constexpr std::string_view kRefrainStart = "[pr]";
constexpr std::string_view kRefrainEnd = "[/pr]";

}  // namespace

Lines TrackLinesOf(const Song& song) {
  Lines lines = {"[title]", song.Title, "[/title]", "[info]"};
  lines.insert(lines.end(), song.Info.begin(), song.Info.end());
  lines.push_back("[/info]");
  lines.push_back("");
  for (std::size_t i = 0; i < song.Stanzas.size(); ++i) {
    const Stanza& stanza = song.Stanzas[i];
    // The first stanza follows the separator line directly; each later one gets an empty line
    // unless it is attached, and SongOfTrack reads that empty line back as a gap.
    if (i > 0 && !stanza.Attached) lines.push_back("");
    if (stanza.Refrain) lines.emplace_back(kRefrainStart);
    lines.insert(lines.end(), stanza.Text.begin(), stanza.Text.end());
    if (stanza.Refrain) lines.emplace_back(kRefrainEnd);
  }
  return lines;
}

Song SongOfTrack(const TrackText& track) {
  Song song;
  song.Title = track.Title;
  song.Info = track.Info;
  while (!song.Info.empty() && song.Info.back().empty()) song.Info.pop_back();
  StanzaCollector cutter;
  for (const std::string& line : track.Body) {
    // The markers count only as whole lines; a line holding "[pr]" with anything else on it stays
    // lyrics.
    if (line == kRefrainStart)
      cutter.Refrain(true);
    else if (line == kRefrainEnd)
      cutter.Refrain(false);
    else if (line.empty())
      cutter.Gap();
    else
      cutter.Line(line);
  }
  song.Stanzas = cutter.Finish();
  return song;
}

bool HasNoLyrics(const Song& song) { return song.Stanzas.empty(); }

}  // namespace zelvo::songs
