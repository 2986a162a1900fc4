#include "core/library/archive/entry_names.h"

#include <stdexcept>

#include "core/library/archive/listing_rules.h"

namespace zelvo::archive_index {
namespace {

// A folder of more entries than this gets a hash table of its file names; up to it, the
// entries are compared one by one (mostly just their tags).
constexpr std::uint32_t kDirectScanLimit = 32;

// For reserving room: file names are mostly shorter, folders mostly hold more entries.
constexpr std::size_t kTypicalFileNameLength = 32;
constexpr std::size_t kTypicalEntriesPerFolder = 4;

std::uint8_t TagOf(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> 56); }

struct SplitName {
  std::string_view path;  // up to and with the last "/"; empty in the root
  std::string_view fileName;
};

SplitName Split(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t cut = slash == std::string_view::npos ? 0 : slash + 1;
  return {name.substr(0, cut), name.substr(cut)};
}

}  // namespace

void EntryNames::Reserve(std::size_t count) {
  fileNameEnds_.reserve(count);
  folderOf_.reserve(count);
  nextInFolder_.reserve(count);
  tags_.reserve(count);
  // Generous: room that is never written to takes no memory, while growing the buffer
  // would copy it and touch twice the memory.
  fileNames_.reserve(count * kTypicalFileNameLength);
  folders_.Reserve(count / kTypicalEntriesPerFolder);
}

void EntryNames::Append(std::string_view name) {
  const auto [path, fileName] = Split(name);
  if (fileNames_.size() + fileName.size() > UINT32_MAX || folderOf_.size() > NameIndex::kMaxNumber) {
    throw std::length_error("Too many names for the archive's index");
  }
  const auto entry = static_cast<std::uint32_t>(Size());
  const std::uint32_t folder = folders_.Resolve(path, entry);
  const std::uint64_t hash = FoldedHashOf(fileName);
  const bool repeated = FirstInFolder(folder, fileName, hash).has_value();
  fileNames_.append(fileName);
  fileNameEnds_.push_back(static_cast<std::uint32_t>(fileNames_.size()));
  folderOf_.push_back(folder);
  nextInFolder_.push_back(kNone);
  tags_.push_back(TagOf(hash));

  Folder& inside = folders_[folder];
  if (inside.lastFile == kNone) {
    inside.firstFile = entry;
  } else {
    nextInFolder_[inside.lastFile] = entry;
  }
  inside.lastFile = entry;
  ++inside.entries;
  if (archive_listing::IsListedFile(fileName)) {
    ++inside.files;
    // Compared without regard to case: a name that repeats exactly is among these.
    if (repeated || !fileName.ends_with(archive_listing::kTextSuffix)) inside.filesMayRepeat = true;
  }
  if (const auto index = folderIndexes_.find(folder); index != folderIndexes_.end()) {
    AddToFolderIndex(index->second, entry);
  } else if (inside.entries > kDirectScanLimit) {
    IndexFolder(folder);
  }
}

void EntryNames::IndexFolder(std::uint32_t folder) {
  NameIndex& index = folderIndexes_[folder];
  index.Reserve(folders_[folder].entries);
  for (std::uint32_t entry = folders_[folder].firstFile; entry != kNone; entry = nextInFolder_[entry])
    AddToFolderIndex(index, entry);
}

void EntryNames::AddToFolderIndex(NameIndex& index, std::uint32_t entry) {
  const auto hashOf = [this](std::uint32_t e) { return FoldedHashOf(FileName(static_cast<int>(e))); };
  const std::string_view fileName = FileName(static_cast<int>(entry));
  index.Insert(hashOf(entry), entry, [&](std::uint32_t e) { return EqualFolded(FileName(static_cast<int>(e)), fileName); },
               hashOf);
}

void EntryNames::Erase(int index) {
  EntryNames rest;
  rest.Reserve(static_cast<std::size_t>(Size()));
  ForEach([&](int i, std::string_view name) {
    if (i != index) rest.Append(name);
  });
  *this = std::move(rest);
}

std::string EntryNames::Name(int index) const {
  std::string name(folders_.Path(FolderOf(index)));
  name.append(FileName(index));
  return name;
}

std::string_view EntryNames::FileName(int index) const {
  const auto i = static_cast<std::size_t>(index);
  const std::uint32_t begin = i == 0 ? 0 : fileNameEnds_[i - 1];
  return std::string_view(fileNames_).substr(begin, fileNameEnds_[i] - begin);
}

std::optional<std::uint32_t> EntryNames::FirstInFolder(std::uint32_t folder, std::string_view fileName,
                                                       std::uint64_t hash) const {
  const auto equal = [&](std::uint32_t e) { return EqualFolded(FileName(static_cast<int>(e)), fileName); };
  if (const auto index = folderIndexes_.find(folder); index != folderIndexes_.end()) return index->second.Find(hash, equal);
  const std::uint8_t tag = TagOf(hash);
  for (std::uint32_t entry = folders_[folder].firstFile; entry != kNone; entry = nextInFolder_[entry]) {
    if (tags_[entry] == tag && equal(entry)) return entry;
  }
  return std::nullopt;
}

std::optional<int> EntryNames::Find(std::string_view name) const {
  const auto [path, fileName] = Split(name);
  const std::uint64_t hash = FoldedHashOf(fileName);
  // Folders whose paths differ only in case all hold names equal to this one; the first
  // entry among all of them is the one a scan would meet first.
  std::optional<std::uint32_t> first;
  for (std::uint32_t folder = folders_.FirstFoldedEqual(path); folder != kNone; folder = folders_[folder].nextSameFolded) {
    const auto found = FirstInFolder(folder, fileName, hash);
    if (found && (!first || *found < *first)) first = found;
  }
  if (!first) return std::nullopt;
  return static_cast<int>(*first);
}

}  // namespace zelvo::archive_index
