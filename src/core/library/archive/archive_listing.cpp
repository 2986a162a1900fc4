#include <unordered_set>

#include "core/library/archive/pak_file.h"
#include "core/text/cp1251.h"

namespace zelvo {
namespace {

unsigned char UpperByte(unsigned char c) {
  return static_cast<unsigned char>((c >= 'a' && c <= 'z') || c >= 0xE0 ? c - 32 : c);
}

// UpperText(a) == UpperText(b), without building either.
bool EqualUpper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperByte(static_cast<unsigned char>(a[i])) != UpperByte(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

constexpr std::string_view kTextSuffix = ".zelvo";

}  // namespace

std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  return upper;
}

std::vector<std::string> ListArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode) {
  const bool wantFolders = mode == "dir";
  if (!wantFolders && mode != "file") return {};
  // The archive's own file name stands for its root.
  const std::string archiveName = Utf8ToCp1251(archive.ArchiveFileName().filename().string());
  std::string prefix = folder == archiveName ? std::string() : std::string(folder);
  if (!prefix.empty()) prefix += '/';

  std::vector<std::string> result;
  std::unordered_set<std::string_view> seen;  // views into the archive's names
  for (const std::string& name : archive.Names()) {
    if (!EqualUpper(std::string_view(name).substr(0, prefix.size()), prefix)) continue;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t slash = rest.find('/');
    const bool inSubfolder = slash != std::string_view::npos;
    rest = rest.substr(0, slash);
    if (wantFolders) {
      if (!inSubfolder) continue;
    } else {
      // The folder's own track list and description are not files of the listing.
      if (inSubfolder || rest == "list" || rest == "info") continue;
      if (rest.ends_with(kTextSuffix)) rest.remove_suffix(kTextSuffix.size());
    }
    // Each name once, also when "x" and "x.zelvo" or a repeated entry would give it twice.
    if (!seen.emplace(rest).second) continue;
    result.emplace_back(rest);
  }
  return result;
}

}  // namespace zelvo
