#pragma once
// The folders below "Text/" as a tree, artist -> album -> number of texts, built in one
// pass over the entry names. It answers exactly what listing the folders with
// ListArchiveDir gives, without a pass over all names for every folder:
//   Artists()               ListArchiveDir "Text", mode "dir"
//   AlbumsOf(a)             ListArchiveDir "Text/" + a, mode "dir"
//   TextCount(a, b)         number of names of ListArchiveDir "Text/" + a + "/" + b, "file"
// Folder prefixes match after UpperText, so the artist folders "Abba" and "ABBA" are two
// artists that share the albums of both; names in the lists keep their first spelling.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvo {

class LibraryTree {
 public:
  explicit LibraryTree(const std::vector<std::string>& names);

  // Artist folder names, each spelling once, in order of first appearance.
  const std::vector<std::string>& Artists() const { return artists_; }
  const std::vector<std::string>& AlbumsOf(std::string_view artist) const;
  int TextCount(std::string_view artist, std::string_view album) const;
  // The sum of TextCount over AlbumsOf(artist).
  int TextCount(std::string_view artist) const;

 private:
  struct ArtistFolder {
    std::vector<std::string> albums;
    std::vector<int> textCounts;  // for each of the albums
    int totalTexts = 0;
  };
  const ArtistFolder* Find(std::string_view artist) const;

  std::vector<std::string> artists_;
  std::unordered_map<std::string, ArtistFolder> folders_;  // by UpperText of the artist
};

}  // namespace zelvo
