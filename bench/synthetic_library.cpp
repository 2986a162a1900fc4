/*
 * Generates a library archive of the requested size. Artists alternate between Latin and Cyrillic
 * names, albums and tracks are spread as evenly as possible over their parents, and each text is
 * scrambled with the given key before it is stored. Everything is written in one pass through
 * ArchiveFileWriter: first the version, score and info entries, then for each artist an info entry
 * and its albums. Each album gets an info entry and its tracks, and every tenth album, counted
 * over the whole library, also gets a list of its track titles.
 */
#include "bench/synthetic_library.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "bench/archive_writer.h"
#include "bench/russian_verse.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"

namespace zelvo::bench {
namespace {

// "Исполнитель " in windows-1251.
constexpr std::string_view kCyrillicArtist = "\xC8\xF1\xEF\xEE\xEB\xED\xE8\xF2\xE5\xEB\xFC ";

// Pads the number with zeros to `width` but never cuts it: ("Album ", 7, 3) gives "Album 007",
// while 12345 at width 3 stays "12345".
std::string Numbered(std::string_view stem, int number, int width) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*d", width, number);
  return std::string(stem) + digits;
}

// Shares `total` among `parts` as evenly as possible; the first ones take the remainder.
int ShareOf(int total, int parts, int index) { return total / parts + (index < total % parts ? 1 : 0); }

// The number only varies the text; the author number cycles through 0 to 96, so authors repeat.
std::string TrackText(const std::string& title, int number) {
  return "[title]\r\n" + title + "\r\n[/title]\r\n[info]\r\nWords: Author " + std::to_string(number % 97) +
         "\r\n[/info]\r\n\r\nThe first line of the verse\r\nThe second line, number " + std::to_string(number) +
         "\r\n\r\n[pr]\r\nThe refrain\r\n[/pr]\r\n";
}

std::string AlbumInfo(const std::string& artist, const std::string& album, int index) {
  // A year of "-" for indices divisible by 7, otherwise 1960 to 2019: index 21 gives "-" and index
  // 8 gives "1968".
  const std::string year = index % 7 == 0 ? "-" : std::to_string(1960 + index % 60);
  // Every third index, 0 included, names "not_image" instead of a cover file.
  const std::string image = index % 3 == 0 ? "not_image" : "cover" + std::to_string(index) + ".jpg";
  return artist + "\r\n" + album + "\r\n" + year + "\r\n" + image + "\r\nAn album of the synthetic library.\r\n";
}

}  // namespace

LibrarySize VerseLibrary(int texts) {
  // With 5,000 texts this gives 50 artists and 500 albums; std::max keeps at least one artist and
  // one album for small counts.
  return {std::max(1, texts / 100), std::max(1, texts / 10), texts, true, 0};
}

LibrarySize ParseLibrarySize(int argc, char** argv) {
  LibrarySize size;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--verse") size.Verse = true;
    // A number flag given as the last argument has no value and is ignored, but "--verse" counts
    // even in last place.
    if (i + 1 == argc) break;
    int* target = flag == "--artists" ? &size.Artists : flag == "--albums" ? &size.Albums
                                                        : flag == "--tracks" ? &size.Tracks
                                                                             : nullptr;
    if (target == nullptr) continue;
    *target = std::stoi(argv[++i]);
  }
  // Checked after parsing, so flags that are left out keep their defaults and those defaults must
  // also satisfy the order.
  if (size.Artists < 1 || size.Albums < size.Artists || size.Tracks < size.Albums)
    throw std::invalid_argument("need 1 <= artists <= albums <= tracks");
  return size;
}

std::string SyntheticArtistName(int index) {
  // Even indices get Latin names and odd ones Cyrillic, each with five digits.
  return index % 2 == 0 ? Numbered("Artist ", index, 5) : Numbered(kCyrillicArtist, index, 5);
}

long WriteSyntheticLibrary(const std::filesystem::path& file, const LibrarySize& size, std::string_view textKey) {
  ArchiveFileWriter writer(file);
  long entries = 0;
  const auto add = [&](std::string_view name, std::string_view data) {
    writer.Add(name, data);
    ++entries;
  };
  add(kVersionEntry, "2.1\r\n");
  add(kScoreEntry, std::to_string(size.Artists) + "\r\n" + std::to_string(size.Albums) + "\r\n" +
                       std::to_string(size.Tracks) + "\r\n");
  add("Text/info", "<p>The synthetic library.</p>\r\n");
  // `album` and `track` count over the whole library, not per artist; they pick the shares, the
  // album info and the text numbers.
  int album = 0;
  int track = 0;
  for (int a = 0; a < size.Artists; ++a) {
    const std::string artist = SyntheticArtistName(a);
    const std::string artistFolder = ArtistFolder(artist) + "/";
    add(artistFolder + "info", "<p>" + artist + "</p>\r\n");
    // Ten albums over three artists gives 4, 3 and 3.
    const int albums = ShareOf(size.Albums, size.Artists, a);
    for (int b = 0; b < albums; ++b, ++album) {
      const std::string albumName = Numbered("Album ", b, 3);
      const std::string albumFolder = artistFolder + albumName + "/";
      add(albumFolder + "info", AlbumInfo(artist, albumName, album));
      const int tracks = ShareOf(size.Tracks, size.Albums, album);
      std::string list;
      for (int t = 0; t < tracks; ++t, ++track) {
        const std::string title = Numbered("Track ", t, 3);
        std::string text = size.Verse ? RussianVerseText(title, track) : TrackText(title, track);
        // Appends whole texts with the following numbers until TextBytes is reached; when
        // TextBytes is 0 nothing is added.
        for (int more = 1; static_cast<long>(text.size()) < size.TextBytes; ++more)
          text += "\r\n" + (size.Verse ? RussianVerseText(title, track + more) : TrackText(title, track + more));
        add(albumFolder + title + std::string(kTrackSuffix), ScrambleText(text, textKey, false));
        list += title + "\r\n";
      }
      // Album 0, 10, 20 and so on in library order; the list lists the album's track titles under
      // one CD heading.
      if (album % 10 == 0) add(albumFolder + "list", "-- CD 1 --\r\n" + list);
    }
  }
  writer.Finish();
  // The count includes the three header entries.
  return entries;
}

}  // namespace zelvo::bench
