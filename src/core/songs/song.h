#pragma once
// A song as the exchange formats and the library both know it, independent of either:
// title, artist, album, information lines (authors and the like) and stanzas, some of which
// are refrains. Every text is windows-1251, as the library keeps it; the readers map the
// characters of their files into it and the writers map them back (core/songs/library_text.h).
#include <string>
#include <string_view>
#include <vector>

#include "core/library/catalogue/track_text.h"
#include "core/text/lines.h"

namespace zelvo::songs {

struct Stanza {
  Lines Text;            // never empty, no empty line inside
  bool Refrain = false;  // sung as the refrain ("[pr]" ... "[/pr]" in the library)
  // Follows the stanza before it without an empty line between (a refrain written straight
  // under its verse). Formats that cannot say so write an empty line there.
  bool Attached = false;

  bool operator==(const Stanza&) const = default;
};

struct Song {
  std::string Title;
  std::string Artist;  // empty: the file did not say; the import's default applies
  std::string Album;   // likewise
  Lines Info;          // shown in italics under the title; never an empty last line
  std::vector<Stanza> Stanzas;

  bool operator==(const Song&) const = default;
};

// The track text of the library for a song: "[title]", the title, "[/title]", "[info]", the
// information lines, "[/info]", an empty separator line, then the stanzas with an empty line
// between them (none before an attached one) and each refrain between "[pr]" and "[/pr]".
// Artist and album are not part of a track's text.
Lines TrackLinesOf(const Song& song);

// The song of a parsed track text (ParseTrackText): the body is cut into stanzas at empty
// lines and at "[pr]"/"[/pr]"; a refrain's empty line ends one refrain stanza and begins the
// next. Artist and album stay empty: the caller knows the track's place.
Song SongOfTrack(const TrackText& track);

// True when the song holds no line of lyrics.
bool HasNoLyrics(const Song& song);

}  // namespace zelvo::songs
