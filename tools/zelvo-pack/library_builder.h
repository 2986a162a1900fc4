#pragma once
// Builds a complete library archive from a plain folder tree of UTF-8 text files and JPEG
// pictures (the layout is described in demo/README.md):
//   welcome.html                          -> Text/info
//   artists/<Artist>/info.html            -> Text/<Artist>/info
//   artists/<Artist>/picture.jpg          -> Text/<Artist>/zelvo_img
//   artists/<Artist>/<Album>/album.txt    -> Text/<Artist>/<Album>/info
//   artists/<Artist>/<Album>/list.txt     -> Text/<Artist>/<Album>/list
//   artists/<Artist>/<Album>/<Track>.txt  -> Text/<Artist>/<Album>/<Track>.zelvo (scrambled)
//   covers/<name>, covers/big/<name>      -> Images/<name>, Images/Big/<name>
// plus "version" and "score".
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zelvo::pack {

struct LibraryTotals {
  int Artists = 0;
  int Albums = 0;
  int Texts = 0;
};

struct BuiltLibrary {
  std::string Bytes;  // the whole archive file
  LibraryTotals Totals;
  std::size_t EntryCount = 0;
};

using ProgressFn = std::function<void(const std::string& message)>;

// Throws PackError naming the source file (and line) of anything that cannot go into a
// library: text outside windows-1251, a name too long for an entry, a track text that the
// key cannot store, a missing cover, a "list" line naming no track, and so on.
BuiltLibrary BuildLibrary(const std::filesystem::path& sourceDir, std::string_view textKey, const ProgressFn& progress);

}  // namespace zelvo::pack
