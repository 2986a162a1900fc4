#include "core/library/archive/folder_tree.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/library/archive/upper_bytes.h"
#include "core/text/case_fold.h"

namespace zelvo::archive_index {
namespace {

using FoldTable = std::array<unsigned char, 256>;

// Built on first use: the case rules live in another file, whose statics may not be ready
// while this file's are initialised.
const FoldTable& Fold() {
  static const FoldTable table = [] {
    FoldTable lower{};
    for (int i = 0; i < 256; ++i) lower[i] = static_cast<unsigned char>(LowerCp1251(static_cast<char>(i)));
    return lower;
  }();
  return table;
}

std::uint64_t ExactHash(std::uint64_t seed, std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL ^ seed;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return SpreadHash(hash);
}

// Where `a` and `b` stop sharing whole folders: the length of their common beginning up
// to and including its last "/".
std::size_t CommonFolderLength(std::string_view a, std::string_view b) {
  std::size_t common = 0;
  const std::size_t limit = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < limit && a[i] == b[i]; ++i) {
    if (a[i] == '/') common = i + 1;
  }
  return common;
}

std::size_t SlashesIn(std::string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '/')); }

}  // namespace

std::uint64_t FoldedHashStart() { return 0xcbf29ce484222325ULL; }

std::uint64_t FoldedHashAdd(std::uint64_t state, std::string_view bytes) {
  const FoldTable& fold = Fold();
  for (const char c : bytes) {
    state ^= fold[static_cast<unsigned char>(c)];
    state *= 0x100000001b3ULL;
  }
  return state;
}

bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const FoldTable& fold = Fold();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

FolderTree::FolderTree() {
  Folder root;
  root.foldedState = FoldedHashStart();
  folders_.push_back(root);
  JoinFoldedGroup(kRootFolder);
}

std::string_view FolderTree::Component(std::uint32_t folder) const {
  const Folder& f = folders_[folder];
  return std::string_view(components_).substr(f.componentBegin, f.componentLength);
}

void FolderTree::AppendPath(std::uint32_t folder, std::string& out) const {
  const std::size_t start = out.size();
  out.resize(start + folders_[folder].pathLength);
  // Filled from the end: each folder's name goes before the "/" that ends it.
  std::size_t end = out.size();
  for (std::uint32_t f = folder; f != kRootFolder; f = folders_[f].parent) {
    const std::string_view component = Component(f);
    out[--end] = '/';
    end -= component.size();
    out.replace(end, component.size(), component);
  }
}

std::uint64_t FolderTree::ChildHash(std::uint32_t parent, std::string_view component) const {
  return ExactHash(std::uint64_t{parent} * 0x9E3779B97F4A7C15ULL, component);
}

std::uint32_t FolderTree::Child(std::uint32_t parent, std::string_view component) const {
  const auto found = children_.Find(ChildHash(parent, component), [&](std::uint32_t f) {
    return folders_[f].parent == parent && Component(f) == component;
  });
  return found.value_or(kNone);
}

std::uint32_t FolderTree::Resolve(std::string_view path, std::uint32_t entry) {
  if (path == lastPath_) return lastChain_.back();
  const std::size_t common = CommonFolderLength(path, lastPath_);
  lastChain_.resize(SlashesIn(path.substr(0, common)) + 1);
  std::uint32_t folder = lastChain_.back();
  for (std::size_t begin = common; begin < path.size();) {
    const std::size_t slash = path.find('/', begin);
    const std::string_view component = path.substr(begin, slash - begin);
    const std::uint32_t child = Child(folder, component);
    folder = child != kNone ? child : MakeChild(folder, component, entry);
    lastChain_.push_back(folder);
    begin = slash + 1;
  }
  lastPath_.assign(path);
  return folder;
}

std::uint32_t FolderTree::MakeChild(std::uint32_t parent, std::string_view component, std::uint32_t entry) {
  const std::size_t pathLength = folders_[parent].pathLength + component.size() + 1;
  if (pathLength > UINT16_MAX || components_.size() + component.size() > UINT32_MAX) {
    throw std::length_error("A folder name too long for the archive's index");
  }
  const auto folder = static_cast<std::uint32_t>(folders_.size());
  Folder made;
  made.parent = parent;
  made.componentBegin = static_cast<std::uint32_t>(components_.size());
  made.componentLength = static_cast<std::uint16_t>(component.size());
  made.pathLength = static_cast<std::uint16_t>(pathLength);
  made.firstEntry = entry;
  made.foldedState = FoldedHashAdd(FoldedHashAdd(folders_[parent].foldedState, component), "/");
  components_.append(component);
  folders_.push_back(made);

  Folder& above = folders_[parent];
  if (above.lastChild == kNone) {
    above.firstChild = folder;
  } else {
    folders_[above.lastChild].nextSibling = folder;
  }
  above.lastChild = folder;
  const auto hashOfChild = [&](std::uint32_t f) { return ChildHash(folders_[f].parent, Component(f)); };
  children_.Insert(hashOfChild(folder), folder, [](std::uint32_t) { return false; }, hashOfChild);
  JoinFoldedGroup(folder);
  return folder;
}

void FolderTree::JoinFoldedGroup(std::uint32_t folder) {
  const auto hashOf = [&](std::uint32_t f) { return SpreadHash(folders_[f].foldedState); };
  const auto first = folded_.Insert(hashOf(folder), folder,
                                    [&](std::uint32_t f) { return FoldersEqualFolded(f, folder); }, hashOf);
  if (!first) return;
  std::uint32_t last = *first;
  while (folders_[last].nextSameFolded != kNone) last = folders_[last].nextSameFolded;
  folders_[last].nextSameFolded = folder;
}

bool FolderTree::FoldersEqualFolded(std::uint32_t a, std::uint32_t b) const {
  if (folders_[a].pathLength != folders_[b].pathLength) return false;
  for (; a != b; a = folders_[a].parent, b = folders_[b].parent) {
    if (a == kRootFolder || b == kRootFolder || !EqualFolded(Component(a), Component(b))) return false;
  }
  return true;
}

bool FolderTree::PathEqualsFolded(std::uint32_t folder, std::string_view path) const {
  if (folders_[folder].pathLength != path.size()) return false;
  std::size_t end = path.size();
  for (std::uint32_t f = folder; f != kRootFolder; f = folders_[f].parent) {
    const std::string_view component = Component(f);
    if (path[end - 1] != '/') return false;
    end -= component.size() + 1;
    if (!EqualFolded(path.substr(end, component.size()), component)) return false;
  }
  return true;
}

std::uint32_t FolderTree::FirstFoldedEqual(std::string_view path) const {
  return folded_.Find(FoldedHashOf(path), [&](std::uint32_t f) { return PathEqualsFolded(f, path); }).value_or(kNone);
}

std::vector<std::uint32_t> FolderTree::UpperEqual(std::string_view path) const {
  std::vector<std::uint32_t> equal;
  std::string spelled;
  for (std::uint32_t f = FirstFoldedEqual(path); f != kNone; f = folders_[f].nextSameFolded) {
    spelled.clear();
    AppendPath(f, spelled);
    if (archive_text::CompareUpper(spelled, path) == 0) equal.push_back(f);
  }
  return equal;
}

void FolderTree::Reserve(std::size_t folders) { folders_.reserve(folders); }

std::size_t FolderTree::MemoryBytes() const {
  return folders_.capacity() * sizeof(Folder) + components_.capacity() + children_.MemoryBytes() +
         folded_.MemoryBytes();
}

}  // namespace zelvo::archive_index
