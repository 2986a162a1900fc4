#include "core/library/archive/archive_listing.h"

#include <optional>
#include <unordered_set>

#include "core/library/archive/pak_file.h"
#include "core/library/archive/upper_bytes.h"
#include "core/text/cp1251.h"

namespace zelvo {
namespace {

constexpr std::string_view kTextSuffix = ".zelvo";

// What a listing asks for: the names under `prefix` ("" for the root), folders or files.
struct ListingRequest {
  std::string prefix;
  bool wantFolders = false;
};

std::optional<ListingRequest> RequestOf(const TPAKFile& archive, std::string_view folder, std::string_view mode) {
  if (mode != "dir" && mode != "file") return std::nullopt;
  ListingRequest request;
  request.wantFolders = mode == "dir";
  // The archive's own file name stands for its root.
  const std::string archiveName = Utf8ToCp1251(archive.ArchiveFileName().filename().string());
  if (folder != archiveName && !folder.empty()) request.prefix = std::string(folder) + '/';
  return request;
}

// Collects the listing from the names under the request's prefix, met in directory order.
class FolderListing {
 public:
  explicit FolderListing(const ListingRequest& request) : request_(request) {}

  void Add(std::string_view name) {
    std::string_view rest = name.substr(request_.prefix.size());
    const std::size_t slash = rest.find('/');
    const bool inSubfolder = slash != std::string_view::npos;
    rest = rest.substr(0, slash);
    if (request_.wantFolders) {
      if (!inSubfolder) return;
    } else {
      // The folder's own track list and description are not files of the listing.
      if (inSubfolder || rest == "list" || rest == "info") return;
      if (rest.ends_with(kTextSuffix)) rest.remove_suffix(kTextSuffix.size());
    }
    // Each name once, also when "x" and "x.zelvo" or a repeated entry would give it twice.
    if (!seen_.emplace(rest).second) return;
    listed_.emplace_back(rest);
  }

  std::vector<std::string> Take() { return std::move(listed_); }

 private:
  const ListingRequest& request_;
  std::vector<std::string> listed_;
  std::unordered_set<std::string_view> seen_;  // views into the archive's names
};

std::vector<std::string> ScanNames(const TPAKFile& archive, const ListingRequest& request) {
  FolderListing listing(request);
  for (const std::string& name : archive.Names()) {
    if (archive_text::StartsWithUpper(name, request.prefix)) listing.Add(name);
  }
  return listing.Take();
}

}  // namespace

std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(archive_text::UpperByte(c));
  return upper;
}

std::vector<std::string> ListArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode) {
  const std::optional<ListingRequest> request = RequestOf(archive, folder, mode);
  if (!request) return {};
  // Every name lies under the root: the index would only add a sort.
  if (request->prefix.empty()) return ScanNames(archive, *request);
  FolderListing listing(*request);
  const std::vector<std::string>& names = archive.Names();
  for (const int index : archive.EntriesStartingWith(request->prefix)) listing.Add(names[static_cast<std::size_t>(index)]);
  return listing.Take();
}

namespace archive_listing {

std::vector<std::string> ScanArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode) {
  const std::optional<ListingRequest> request = RequestOf(archive, folder, mode);
  return request ? ScanNames(archive, *request) : std::vector<std::string>();
}

}  // namespace archive_listing
}  // namespace zelvo
