#pragma once
// The folders of an archive's entry names ("Text/" holds "Text/ABBA/", which holds
// "Text/ABBA/Arrival/", ...) as a tree of numbered folders, each path kept once. Entry names
// are then stored as a folder number and the text after the folder's last "/", which keeps
// a directory of a million names in a fraction of its size, and answers a folder listing
// from the folder's own subfolders and files instead of a pass over all names.
//
// Folders are told apart by their exact bytes, as names are; those whose paths are equal
// without regard to case (every letter of the code page, as entry lookups compare) are
// chained together, so that a listing can find every spelling of the folder it is asked for.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/large_array.h"
#include "core/library/archive/name_index.h"

namespace zelvo::archive_index {

inline constexpr std::uint32_t kNone = UINT32_MAX;
inline constexpr std::uint32_t kRootFolder = 0;

// A hash of text folded to lower case (every letter of the code page). It starts from a
// value drawn for each run of the program, so that no archive can be made whose names all
// fall on the same slots of the tables.
std::uint64_t FoldedHashOf(std::string_view text);
// True when both texts are equal after that folding.
bool EqualFolded(std::string_view a, std::string_view b);

struct Folder {
  std::uint32_t parent = kNone;
  std::uint32_t pathBegin = 0;       // the folder's path in FolderTree's path bytes
  std::uint32_t firstChild = kNone;  // subfolders in order of their first entry
  std::uint32_t lastChild = kNone;
  std::uint32_t nextSibling = kNone;
  std::uint32_t firstEntry = kNone;  // the lowest index of an entry anywhere below
  std::uint32_t firstFile = kNone;   // entries directly inside, in index order (see EntryNames)
  std::uint32_t lastFile = kNone;
  std::uint32_t entries = 0;         // entries directly inside
  std::uint32_t files = 0;           // of them, those a folder listing shows (not "list", "info")
  std::uint32_t nextSameFolded = kNone;  // the next folder of a path equal without regard to case
  std::uint32_t lastSameFolded = kNone;  // of the first folder of such paths: the last one
  std::uint16_t componentLength = 0;
  std::uint16_t pathLength = 0;      // the whole path with its final "/"; 0 for the root
  // Entries directly inside whose shown names may repeat: a name without ".zelvo" (which
  // "x.zelvo" would also show as), or a name that is there twice.
  bool filesMayRepeat = false;
};

class FolderTree {
 public:
  FolderTree();

  // The folder of `path` (names separated and ended by "/"; "" for the root), made with the
  // folders above it when missing. `entry` is the index of the entry that needs it, the
  // first one below any folder made now.
  std::uint32_t Resolve(std::string_view path, std::uint32_t entry);

  const Folder& operator[](std::uint32_t folder) const { return folders_[folder]; }
  Folder& operator[](std::uint32_t folder) { return folders_[folder]; }
  // The folder's own name, the last part of its path.
  std::string_view Component(std::uint32_t folder) const;
  // The folder's path with its final "/"; "" for the root.
  std::string_view Path(std::uint32_t folder) const;

  // The first folder whose path equals `path` without regard to case, kNone when there is
  // none; the others follow it through nextSameFolded.
  std::uint32_t FirstFoldedEqual(std::string_view path) const;
  // The folders whose path equals `path` after UpperText of both, in the order they were made.
  std::vector<std::uint32_t> UpperEqual(std::string_view path) const;

  // Room for `folders` folders, taken only as they come.
  void Reserve(std::size_t folders);

 private:
  std::uint32_t Child(std::uint32_t parent, std::string_view component) const;
  std::uint32_t MakeChild(std::uint32_t parent, std::string_view component, std::uint32_t entry);
  void JoinFoldedGroup(std::uint32_t folder);
  std::uint64_t ChildHash(std::uint32_t parent, std::string_view component) const;

  LargeVector<Folder> folders_;
  // Every folder's whole path, back to back: comparing a path with a folder's then reads
  // one place, not one per level.
  LargeString paths_;
  NameIndex children_;  // by parent and exact name
  NameIndex folded_;    // the first folder of each group of paths equal without regard to case

  // The path resolved last and its folders from the root down: entries of one folder mostly
  // lie together, and the next folder mostly shares most of the path.
  std::string lastPath_;
  std::vector<std::uint32_t> lastChain_{kRootFolder};
};

}  // namespace zelvo::archive_index
