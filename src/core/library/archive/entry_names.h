#pragma once
// The entry names of an archive, each kept once and small: the folder it lies in (a number
// in the FolderTree) and the text after the folder's last "/". A name is rebuilt from them
// when asked for. Each folder chains the entries directly inside it. A name is found
// without regard to case (every letter of the code page, ё/Ё included), as a scan of the
// names in order would find it, through its folder: the folder's few entries are compared
// by a tag of their hash first, and a folder of many entries gets a hash table of its own.
// So the lookups cost no table over all names, which would take as long to fill at
// opening as the rest of the directory together.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/library/archive/folder_tree.h"
#include "core/library/archive/large_array.h"
#include "core/library/archive/name_index.h"

namespace zelvo::archive_index {

class EntryNames {
 public:
  // Room for `count` names.
  void Reserve(std::size_t count);
  // Adds `name` as the entry after the last one.
  void Append(std::string_view name);
  // Removes the entry; the later ones move down by one. Costs as much as adding them all.
  void Erase(int index);

  int Size() const { return static_cast<int>(folderOf_.size()); }
  std::string Name(int index) const;
  // The name's text after its folder's last "/".
  std::string_view FileName(int index) const;
  std::uint32_t FolderOf(int index) const { return folderOf_[static_cast<std::size_t>(index)]; }
  // The next entry directly inside the same folder; kNone after the last.
  std::uint32_t NextInFolder(std::uint32_t index) const { return nextInFolder_[index]; }
  const FolderTree& Folders() const { return folders_; }

  // The first entry whose name equals `name` without regard to case.
  std::optional<int> Find(std::string_view name) const;

  // Calls visit(index, name) for every entry in index order; `name` lives during the call.
  template <typename Visit>
  void ForEach(Visit visit) const {
    std::string name;
    std::uint32_t folder = kNone;
    std::size_t pathLength = 0;
    for (int index = 0; index < Size(); ++index) {
      if (FolderOf(index) != folder) {
        folder = FolderOf(index);
        name.assign(folders_.Path(folder));
        pathLength = name.size();
      }
      name.resize(pathLength);
      name.append(FileName(index));
      visit(index, std::string_view(name));
    }
  }

 private:
  // The first entry directly in `folder` whose file name equals `fileName` without regard
  // to case; `hash` is FoldedHashOf(fileName).
  std::optional<std::uint32_t> FirstInFolder(std::uint32_t folder, std::string_view fileName, std::uint64_t hash) const;
  void IndexFolder(std::uint32_t folder);
  void AddToFolderIndex(NameIndex& index, std::uint32_t entry);

  FolderTree folders_;
  LargeString fileNames_;                    // back to back, in entry order
  LargeVector<std::uint32_t> fileNameEnds_;  // where each entry's file name ends in fileNames_
  LargeVector<std::uint32_t> folderOf_;
  LargeVector<std::uint32_t> nextInFolder_;
  LargeVector<std::uint8_t> tags_;           // 8 bits of the hash of each file name
  std::unordered_map<std::uint32_t, NameIndex> folderIndexes_;  // of the folders of many entries
};

}  // namespace zelvo::archive_index
