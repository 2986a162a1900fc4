/*
 * Keeps the folders of the archive's entry names as a tree in flat arrays. Each folder records its
 * parent, its full path as a slice of one shared string, and the chains of its children and of the
 * folders whose paths are equal without regard to case. Resolve turns the path part of a name into
 * a folder number, creating missing folders and reusing the folders found for the previous path.
 * children_ finds a child by its parent and exact component, and folded_ finds the first folder of
 * a group whose paths fold alike. Hashing and comparing without regard to case share one byte
 * table built from LowerCp1251.
 */
#include "core/library/archive/folder_tree.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

#include "core/library/archive/upper_bytes.h"
#include "core/text/case_fold.h"

namespace zelvo::archive_index {
namespace {

using FoldTable = std::array<unsigned char, 256>;

// The case rules copied into a table of this file, which the hashing and comparing loops
// index directly instead of calling into the rules' file for every byte.
const FoldTable& Fold() {
  // Built once on first use. Each byte maps to its lower-case form in the code page, so strings
  // are equal folded when their mapped bytes match.
  static const FoldTable table = [] {
    FoldTable lower{};
    for (int i = 0; i < 256; ++i) lower[i] = static_cast<unsigned char>(LowerCp1251(static_cast<char>(i)));
    return lower;
  }();
  return table;
}

// For reserving room, which costs nothing until it is written to.
constexpr std::size_t kTypicalPathLength = 48;

std::uint64_t HashSeed() {
  // Drawn once per process from random_device and mixed with a fixed constant, so hash values hold
  // within one run only.
  static const std::uint64_t seed = [] {
    std::random_device random;
    return (std::uint64_t{random()} << 32) ^ random() ^ 0xcbf29ce484222325ULL;
  }();
  return seed;
}

// The bytes as `byteOf` gives them, eight at a time into one word, each word mixed into the
// hash with one multiplication: a byte at a time, the chain of multiplications alone took
// a fifth of the opening of a large library. From the run's seed mixed with `seed`.
template <typename ByteOf>
std::uint64_t HashBytes(std::uint64_t seed, std::string_view bytes, ByteOf byteOf) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  // The last word is packed without padding, so "\0a" and "a" both give the word 0x61. Mixing in
  // the length first keeps them apart.
  std::uint64_t hash = (HashSeed() ^ seed) + bytes.size() * kMultiplier;
  for (std::size_t at = 0; at < bytes.size(); at += 8) {
    std::uint64_t word = 0;
    const std::size_t end = std::min(bytes.size(), at + 8);
    // Bytes enter high end first: "ab" becomes the word 0x6162 when byteOf returns them unchanged.
    for (std::size_t i = at; i < end; ++i) word = (word << 8) | byteOf(static_cast<unsigned char>(bytes[i]));
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  return SpreadHash(hash);
}

// Where `a` and `b` stop sharing whole folders: the length of their common beginning up
// to and including its last "/".
std::size_t CommonFolderLength(std::string_view a, std::string_view b) {
  std::size_t common = 0;
  const std::size_t limit = std::min(a.size(), b.size());
  // "a/bc/d" and "a/bx/" share "a/b", but only "a/" is a whole folder, so the result is 2.
  for (std::size_t i = 0; i < limit && a[i] == b[i]; ++i) {
    if (a[i] == '/') common = i + 1;
  }
  return common;
}

std::size_t SlashesIn(std::string_view text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '/')); }

}  // namespace

std::uint64_t FoldedHashOf(std::string_view text) {
  const FoldTable& fold = Fold();
  // Every byte is folded before hashing, so names that differ only in case hash alike; the folded
  // lookups depend on this.
  return HashBytes(0, text, [&](unsigned char c) { return fold[c]; });
}

bool EqualFolded(std::string_view a, std::string_view b) {
  // Folding maps one byte to one byte, so strings of different lengths are never equal.
  if (a.size() != b.size()) return false;
  const FoldTable& fold = Fold();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])]) return false;
  }
  return true;
}

FolderTree::FolderTree() {
  // The first folder made, the root, joins the folded groups like every folder made later.
  folders_.emplace_back();
  JoinFoldedGroup(kRootFolder);
}

std::string_view FolderTree::Path(std::uint32_t folder) const {
  const Folder& f = folders_[folder];
  return std::string_view(paths_).substr(f.pathBegin, f.pathLength);
}

std::string_view FolderTree::Component(std::uint32_t folder) const {
  const Folder& f = folders_[folder];
  // A path ends with "/", and its component lies just before it. For "a/bc/", with length 5 and
  // component length 2, this gives substr(2, 2) = "bc".
  return Path(folder).substr(f.pathLength - 1U - f.componentLength, f.componentLength);
}

std::uint64_t FolderTree::ChildHash(std::uint32_t parent, std::string_view component) const {
  // The parent number seeds the hash, so one component under different parents hashes apart.
  // Components are compared exactly here, not folded.
  return HashBytes(std::uint64_t{parent} * 0x9E3779B97F4A7C15ULL, component, [](unsigned char c) { return c; });
}

std::uint32_t FolderTree::Child(std::uint32_t parent, std::string_view component) const {
  const auto found = children_.Find(ChildHash(parent, component), [&](std::uint32_t f) {
    return folders_[f].parent == parent && Component(f) == component;
  });
  return found.value_or(kNone);
}

std::uint32_t FolderTree::Resolve(std::string_view path, std::uint32_t entry) {
  // Consecutive names in one folder get the cached folder without any lookup.
  if (path == lastPath_) return lastChain_.back();
  const std::size_t common = CommonFolderLength(path, lastPath_);
  // lastChain_ holds the root and then the folder of each component of lastPath_. If lastPath_ is
  // "a/b/c/" and the path is "a/b/x/", the common "a/b/" has 2 slashes, so the chain is cut to
  // root, a, b and only "x" is looked up.
  lastChain_.resize(SlashesIn(path.substr(0, common)) + 1);
  std::uint32_t folder = lastChain_.back();
  for (std::size_t begin = common; begin < path.size();) {
    const std::size_t slash = path.find('/', begin);
    const std::string_view component = path.substr(begin, slash - begin);
    const std::uint32_t child = Child(folder, component);
    // A missing folder is created with `entry` recorded as its first entry.
    folder = child != kNone ? child : MakeChild(folder, component, entry);
    lastChain_.push_back(folder);
    begin = slash + 1;
  }
  lastPath_.assign(path);
  return folder;
}

std::uint32_t FolderTree::MakeChild(std::uint32_t parent, std::string_view component, std::uint32_t entry) {
  const std::size_t pathLength = folders_[parent].pathLength + component.size() + 1;
  // The path length is stored in 16 bits and positions in paths_ in 32 bits, so a longer path
  // throws length_error before anything changes.
  if (pathLength > UINT16_MAX || paths_.size() + pathLength > UINT32_MAX) {
    throw std::length_error("A folder name too long for the archive's index");
  }
  const auto folder = static_cast<std::uint32_t>(folders_.size());
  Folder made;
  made.parent = parent;
  made.pathBegin = static_cast<std::uint32_t>(paths_.size());
  made.componentLength = static_cast<std::uint16_t>(component.size());
  made.pathLength = static_cast<std::uint16_t>(pathLength);
  made.firstEntry = entry;
  // Built in a temporary first: Path(parent) points into paths_, which the append may reallocate.
  std::string path(Path(parent));
  path.append(component).push_back('/');
  paths_.append(path);
  folders_.push_back(made);

  // Taken after push_back, because push_back may move the elements of folders_.
  Folder& above = folders_[parent];
  if (above.lastChild == kNone) {
    above.firstChild = folder;
  } else {
    folders_[above.lastChild].nextSibling = folder;
  }
  above.lastChild = folder;
  const auto hashOfChild = [&](std::uint32_t f) { return ChildHash(folders_[f].parent, Component(f)); };
  // The equality test is always false because Resolve calls MakeChild only after Child found no
  // such folder, so nothing equal is in children_.
  children_.Insert(hashOfChild(folder), folder, [](std::uint32_t) { return false; }, hashOfChild);
  JoinFoldedGroup(folder);
  return folder;
}

void FolderTree::JoinFoldedGroup(std::uint32_t folder) {
  const auto hashOf = [&](std::uint32_t f) { return FoldedHashOf(Path(f)); };
  const auto first = folded_.Insert(hashOf(folder), folder,
                                    [&](std::uint32_t f) { return EqualFolded(Path(f), Path(folder)); }, hashOf);
  // When Insert returns an earlier folder with an equal folded path, this folder is appended to
  // that folder's chain; otherwise it heads a group of its own.
  Folder& group = folders_[first.value_or(folder)];
  if (first) folders_[group.lastSameFolded].nextSameFolded = folder;
  // The group's head keeps the chain's last folder, so appending costs the same however long the
  // chain is, and the chain stays in creation order.
  group.lastSameFolded = folder;
}

std::uint32_t FolderTree::FirstFoldedEqual(std::string_view path) const {
  return folded_.Find(FoldedHashOf(path), [&](std::uint32_t f) { return EqualFolded(Path(f), path); }).value_or(kNone);
}

std::vector<std::uint32_t> FolderTree::UpperEqual(std::string_view path) const {
  std::vector<std::uint32_t> equal;
  for (std::uint32_t f = FirstFoldedEqual(path); f != kNone; f = folders_[f].nextSameFolded) {
    // Of the folded group, only the folders CompareUpper reports equal are kept, in chain order.
    if (archive_text::CompareUpper(Path(f), path) == 0) equal.push_back(f);
  }
  return equal;
}

void FolderTree::Reserve(std::size_t folders) {
  folders_.reserve(folders);
  paths_.reserve(folders * kTypicalPathLength);
}

}  // namespace zelvo::archive_index
