#include "core/library/archive/archive_listing.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/library/archive/entry_names.h"
#include "core/library/archive/listing_rules.h"
#include "core/library/archive/pak_file.h"
#include "core/library/archive/upper_bytes.h"
#include "core/text/cp1251.h"

namespace zelvo {
namespace {

using archive_index::EntryNames;
using archive_index::kNone;

// What a listing asks for: the names under `prefix` ("" for the root), folders or files.
struct ListingRequest {
  std::string prefix;
  bool wantFolders = false;
};

std::optional<ListingRequest> RequestOf(const TPAKFile& archive, std::string_view folder, std::string_view mode) {
  if (mode != "dir" && mode != "file") return std::nullopt;
  ListingRequest request;
  request.wantFolders = mode == "dir";
  // The archive's own file name stands for its root (a file name holds no "/").
  const bool root = folder.empty() || (folder.find('/') == std::string_view::npos &&
                                       folder == Utf8ToCp1251(archive.ArchiveFileName().filename().string()));
  if (!root) request.prefix = std::string(folder) + '/';
  return request;
}

// Collects the listing from the names under the request's prefix, met in directory order:
// each name once, also when "x" and "x.zelvo" or a repeated entry would give it twice.
class FolderListing {
 public:
  explicit FolderListing(bool wantFolders) : wantFolders_(wantFolders) {}

  // `rest` is a name without the prefix.
  void Add(std::string_view rest) {
    const std::size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
      AddFolder(rest.substr(0, slash));
    } else {
      AddFile(rest);
    }
  }
  void AddFolder(std::string_view folder) {
    if (wantFolders_) AddOnce(folder);
  }
  void AddFile(std::string_view fileName) {
    if (!wantFolders_ && archive_listing::IsListedFile(fileName)) AddOnce(archive_listing::ListedName(fileName));
  }

  std::vector<std::string> Take() { return std::move(listed_); }

 private:
  // Folders mostly hold a few names: those are compared directly, and only a long listing
  // gets a hash set.
  void AddOnce(std::string_view name) {
    if (listed_.size() < kDirectSearchLimit) {
      if (std::find(listed_.begin(), listed_.end(), name) != listed_.end()) return;
    } else {
      if (seen_.empty()) seen_.insert(listed_.begin(), listed_.end());
      if (!seen_.emplace(name).second) return;
    }
    listed_.emplace_back(name);
  }

  static constexpr std::size_t kDirectSearchLimit = 32;
  bool wantFolders_;
  std::vector<std::string> listed_;
  std::unordered_set<std::string> seen_;
};

// The subfolders of the folders (all spellings of the one asked for) in the order of their
// first entries: the order in which a pass over the names meets them.
std::vector<std::uint32_t> SubfoldersOf(const EntryNames& names, const std::vector<std::uint32_t>& folders) {
  const auto& tree = names.Folders();
  std::vector<std::uint32_t> subfolders;
  for (const std::uint32_t folder : folders) {
    // Within one folder they are linked in that order already.
    for (std::uint32_t child = tree[folder].firstChild; child != kNone; child = tree[child].nextSibling)
      subfolders.push_back(child);
  }
  if (folders.size() > 1) {
    std::sort(subfolders.begin(), subfolders.end(),
              [&](std::uint32_t a, std::uint32_t b) { return tree[a].firstEntry < tree[b].firstEntry; });
  }
  return subfolders;
}

std::vector<std::uint32_t> FilesOf(const EntryNames& names, const std::vector<std::uint32_t>& folders) {
  std::vector<std::uint32_t> files;
  for (const std::uint32_t folder : folders) {
    for (std::uint32_t entry = names.Folders()[folder].firstFile; entry != kNone; entry = names.NextInFolder(entry))
      files.push_back(entry);
  }
  if (folders.size() > 1) std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> ListFolders(const EntryNames& names, const ListingRequest& request,
                                     const std::vector<std::uint32_t>& folders) {
  FolderListing listing(request.wantFolders);
  if (request.wantFolders) {
    for (const std::uint32_t subfolder : SubfoldersOf(names, folders)) listing.AddFolder(names.Folders().Component(subfolder));
  } else {
    for (const std::uint32_t entry : FilesOf(names, folders)) listing.AddFile(names.FileName(static_cast<int>(entry)));
  }
  return listing.Take();
}

// The folders whose path equals the request's prefix after UpperText: the names under the
// prefix are exactly the names in and below them.
std::vector<std::uint32_t> FoldersOf(const EntryNames& names, const ListingRequest& request) {
  if (request.prefix.empty()) return {archive_index::kRootFolder};
  return names.Folders().UpperEqual(request.prefix);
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
  const EntryNames& names = archive.IndexedNames();
  return ListFolders(names, *request, FoldersOf(names, *request));
}

void VisitArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode,
                     const std::function<void(std::string_view)>& visit) {
  const std::optional<ListingRequest> request = RequestOf(archive, folder, mode);
  if (!request) return;
  const EntryNames& names = archive.IndexedNames();
  const std::vector<std::uint32_t> folders = FoldersOf(names, *request);
  if (folders.size() == 1) {
    // One spelling of the folder: its subfolders differ in their bytes, and its files are
    // shown once each unless the tree says they may repeat.
    const auto& tree = names.Folders();
    if (request->wantFolders) {
      for (std::uint32_t child = tree[folders.front()].firstChild; child != kNone; child = tree[child].nextSibling)
        visit(tree.Component(child));
      return;
    }
    if (!tree[folders.front()].filesMayRepeat) {
      for (std::uint32_t entry = tree[folders.front()].firstFile; entry != kNone; entry = names.NextInFolder(entry)) {
        const std::string_view fileName = names.FileName(static_cast<int>(entry));
        if (archive_listing::IsListedFile(fileName)) visit(archive_listing::ListedName(fileName));
      }
      return;
    }
  }
  for (const std::string& name : ListFolders(names, *request, folders)) visit(name);
}

int CountArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode) {
  const std::optional<ListingRequest> request = RequestOf(archive, folder, mode);
  if (!request) return 0;
  const EntryNames& names = archive.IndexedNames();
  const std::vector<std::uint32_t> folders = FoldersOf(names, *request);
  if (folders.empty()) return 0;
  if (!request->wantFolders && folders.size() == 1 && !names.Folders()[folders.front()].filesMayRepeat) {
    return static_cast<int>(names.Folders()[folders.front()].files);
  }
  return static_cast<int>(ListFolders(names, *request, folders).size());
}

namespace archive_listing {

std::vector<std::string> ScanArchiveDir(const TPAKFile& archive, std::string_view folder, std::string_view mode) {
  const std::optional<ListingRequest> request = RequestOf(archive, folder, mode);
  if (!request) return {};
  FolderListing listing(request->wantFolders);
  archive.ForEachName([&](int, std::string_view name) {
    if (archive_text::StartsWithUpper(name, request->prefix)) listing.Add(name.substr(request->prefix.size()));
  });
  return listing.Take();
}

}  // namespace archive_listing
}  // namespace zelvo
