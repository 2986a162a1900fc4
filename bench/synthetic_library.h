#pragma once
// Synthetic libraries of any size for benchmarks: artists with Latin and Cyrillic names,
// each with an info entry and albums; albums with an info entry (most with a year), every
// tenth with a "list" entry; tracks as scrambled texts in the usual markup.
#include <filesystem>
#include <string>
#include <string_view>

namespace zelvo::bench {

struct LibrarySize {
  int Artists = 10'000;
  int Albums = 100'000;
  int Tracks = 1'000'000;
  bool Verse = false;  // texts of about 2.6 KB of Russian verse instead of a few short lines
  long TextBytes = 0;  // when not 0, each text's lines repeated up to about this size
};

// A library of `texts` texts of verse, ten to an album and a hundred to an artist: the corpus
// the phrase search is measured on.
LibrarySize VerseLibrary(int texts);

// Reads "--artists N", "--albums N", "--tracks N" and "--verse" among the arguments; other
// arguments are left to the caller. Throws std::invalid_argument for a bad number.
LibrarySize ParseLibrarySize(int argc, char** argv);

// Writes the library archive; returns the number of entries written.
long WriteSyntheticLibrary(const std::filesystem::path& file, const LibrarySize& size, std::string_view textKey);

// The name of artist i (windows-1251): "Artist 00042" or "Исполнитель 00043".
std::string SyntheticArtistName(int index);

}  // namespace zelvo::bench
