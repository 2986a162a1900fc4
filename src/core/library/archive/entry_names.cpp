#include "core/library/archive/entry_names.h"

#include <stdexcept>

#include "core/library/archive/listing_rules.h"

namespace zelvo::archive_index {

void EntryNames::Reserve(std::size_t count) {
  fileNameEnds_.reserve(count);
  folderOf_.reserve(count);
  nextInFolder_.reserve(count);
  index_.Reserve(count);
}

void EntryNames::ShrinkToFit() {
  fileNames_.shrink_to_fit();
  folders_.ShrinkToFit();
}

void EntryNames::Append(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view path = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
  const std::string_view fileName = name.substr(path.size());
  if (fileNames_.size() + fileName.size() > UINT32_MAX) throw std::length_error("Too many names for the archive's index");
  const auto entry = static_cast<std::uint32_t>(Size());
  const std::uint32_t folder = folders_.Resolve(path, entry);
  fileNames_.append(fileName);
  fileNameEnds_.push_back(static_cast<std::uint32_t>(fileNames_.size()));
  folderOf_.push_back(folder);
  nextInFolder_.push_back(kNone);

  Folder& inside = folders_[folder];
  if (inside.lastFile == kNone) {
    inside.firstFile = entry;
  } else {
    nextInFolder_[inside.lastFile] = entry;
  }
  inside.lastFile = entry;
  if (archive_listing::IsListedFile(fileName)) {
    ++inside.files;
    if (!fileName.ends_with(archive_listing::kTextSuffix)) inside.filesMayRepeat = true;
  }
  const auto hashOf = [this](std::uint32_t e) { return HashOf(e); };
  const auto earlier = index_.Insert(hashOf(entry), entry, [&](std::uint32_t e) { return EqualsFolded(e, name); }, hashOf);
  // The same name again: it may repeat exactly in this folder, whichever folder the first
  // one (the only one the table holds) lies in.
  if (earlier) inside.filesMayRepeat = true;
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
  std::string name;
  folders_.AppendPath(FolderOf(index), name);
  name.append(FileName(index));
  return name;
}

std::string_view EntryNames::FileName(int index) const {
  const auto i = static_cast<std::size_t>(index);
  const std::uint32_t begin = i == 0 ? 0 : fileNameEnds_[i - 1];
  return std::string_view(fileNames_).substr(begin, fileNameEnds_[i] - begin);
}

std::optional<int> EntryNames::Find(std::string_view name) const {
  const auto found = index_.Find(FoldedHashOf(name), [&](std::uint32_t e) { return EqualsFolded(e, name); });
  if (!found) return std::nullopt;
  return static_cast<int>(*found);
}

std::uint64_t EntryNames::HashOf(std::uint32_t entry) const {
  const int index = static_cast<int>(entry);
  return SpreadHash(FoldedHashAdd(folders_[FolderOf(index)].foldedState, FileName(index)));
}

bool EntryNames::EqualsFolded(std::uint32_t entry, std::string_view name) const {
  const int index = static_cast<int>(entry);
  const std::uint32_t folder = FolderOf(index);
  const std::size_t pathLength = folders_[folder].pathLength;
  const std::string_view fileName = FileName(index);
  return name.size() == pathLength + fileName.size() && EqualFolded(name.substr(pathLength), fileName) &&
         folders_.PathEqualsFolded(folder, name.substr(0, pathLength));
}

std::size_t EntryNames::MemoryBytes() const {
  return folders_.MemoryBytes() + fileNames_.capacity() +
         (fileNameEnds_.capacity() + folderOf_.capacity() + nextInFolder_.capacity()) * sizeof(std::uint32_t) +
         index_.MemoryBytes();
}

}  // namespace zelvo::archive_index
