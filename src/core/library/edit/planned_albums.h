#pragma once
// The albums of a library whose changes are being planned: which folders exist (in the
// spelling the library has), which track names each album holds, and the "list" and "info"
// entries that the changes make anew. Lists and infos are read once and written once at the
// end, so that an import of thousands of texts into one album does not rewrite its list for
// every text.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/text/lines.h"

namespace zelvo::edit {

struct PlannedAlbum {
  std::string ArtistFolder;  // as the library spells them
  std::string AlbumFolder;
  std::unordered_set<std::string> Tracks;  // folded track names (without ".zelvo")
  bool HasInfo = false;
  bool HasList = false;
  std::optional<Lines> List;  // read or made; written at the end when ListChanged
  bool ListChanged = false;
  std::optional<Lines> Info;  // written at the end when set
  bool Removed = false;       // its last text went: its "info" and "list" go too

  // "Text/<artist>/<album>/".
  std::string Prefix() const;
};

class PlannedAlbums {
 public:
  // From the library's entry names.
  explicit PlannedAlbums(const std::vector<std::string>& names);

  // The album of these folder names (letter case aside); nullptr when there is none.
  PlannedAlbum* Find(std::string_view artistFolder, std::string_view albumFolder);
  // The album, made when missing; the artist's folder keeps the spelling it has already.
  PlannedAlbum& FindOrMake(std::string_view artistFolder, std::string_view albumFolder, bool& made);
  std::vector<PlannedAlbum*> All();

 private:
  static std::string Key(std::string_view artistFolder, std::string_view albumFolder);
  std::unordered_map<std::string, PlannedAlbum> albums_;
  std::unordered_map<std::string, std::string> artistSpelling_;  // folded -> as spelled
  std::vector<std::string> order_;  // keys in order of first appearance
};

}  // namespace zelvo::edit
