#include "ui/windows/cover_file_name.h"

#include "core/library/archive/pak_file.h"
#include "core/pages/file_names.h"

namespace zelvo {

namespace {
constexpr std::string_view kJpegEnding = ".jpg";
}

std::string BigCoverEntry(const InfoAlbumTP& album) { return "Images/Big/" + album.Image; }

std::string ProposedCoverFileName(const InfoAlbumTP& album) {
  return SafeFileName(album.Artist + " - " + album.Album + " (" + album.Year + ")");
}

std::string CoverTargetPath(std::string_view chosenPath) {
  // Only ASCII letters can make up ".JPG", so comparing the last four bytes works for a
  // UTF-8 path as well as for a windows-1251 one.
  std::string path(chosenPath);
  if (path.size() >= kJpegEnding.size() &&
      UpperText(std::string_view(path).substr(path.size() - kJpegEnding.size())) == ".JPG") {
    path.resize(path.size() - kJpegEnding.size());
  }
  return path + std::string(kJpegEnding);
}

}  // namespace zelvo
