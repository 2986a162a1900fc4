#pragma once
// What the name given as an update file stands for. Only a regular file can be an update,
// and never the library itself or the new library that an application writes beside it:
// applying those would lock the library against itself or delete the file being read.
#include <filesystem>

namespace zelvo::update {

enum class UpdateSource {
  Regular,
  Missing,         // nothing of that name (a dangling link too)
  Folder,
  Fifo,
  Device,          // a character or block device
  Socket,
  OtherKind,
  Library,         // the library's own file, under whatever name
  PendingLibrary,  // the library's "<library>.update-pending"
};

// Follows links; compares files by device and inode. Opens nothing (opening a device can
// have effects).
UpdateSource InspectUpdateSource(const std::filesystem::path& file, const std::filesystem::path& library);

}  // namespace zelvo::update
