#pragma once
// Songs for the tests written as short texts: "T" the title, "I" information lines, and the
// stanzas, a refrain marked. Everything in UTF-8 for reading; the library holds windows-1251.
#include <string>
#include <vector>

#include "core/songs/song.h"
#include "core/text/cp1251.h"

namespace zelvo::test {

// A stanza from UTF-8 lines.
inline songs::Stanza Verse(std::vector<std::string> lines, bool attached = false) {
  songs::Stanza stanza;
  for (const std::string& line : lines) stanza.Text.push_back(Utf8ToCp1251(line));
  stanza.Attached = attached;
  return stanza;
}
inline songs::Stanza Refrain(std::vector<std::string> lines, bool attached = false) {
  songs::Stanza stanza = Verse(std::move(lines), attached);
  stanza.Refrain = true;
  return stanza;
}

inline songs::Song MakeSong(const std::string& title, std::vector<std::string> info, std::vector<songs::Stanza> stanzas,
                            const std::string& artist = {}, const std::string& album = {}) {
  songs::Song song;
  song.Title = Utf8ToCp1251(title);
  for (const std::string& line : info) song.Info.push_back(Utf8ToCp1251(line));
  song.Stanzas = std::move(stanzas);
  song.Artist = Utf8ToCp1251(artist);
  song.Album = Utf8ToCp1251(album);
  return song;
}

// The song in UTF-8 lines, for readable failure messages.
inline std::string Shown(const songs::Song& song) {
  std::string out = "title: " + Cp1251ToUtf8(song.Title) + "\nartist: " + Cp1251ToUtf8(song.Artist) +
                    "\nalbum: " + Cp1251ToUtf8(song.Album) + "\n";
  for (const std::string& line : song.Info) out += "info: " + Cp1251ToUtf8(line) + "\n";
  for (const songs::Stanza& stanza : song.Stanzas) {
    out += std::string(stanza.Refrain ? "refrain" : "verse") + (stanza.Attached ? " (attached)" : "") + ":\n";
    for (const std::string& line : stanza.Text) out += "  " + Cp1251ToUtf8(line) + "\n";
  }
  return out;
}

}  // namespace zelvo::test
