/*
 * Mounts a 1600k tmpfs on a folder so tests can meet a full disk. The destructor unmounts only
 * what the constructor managed to mount. Fill writes a filler file sized from the space still
 * free.
 */
#include "support/small_disk.h"

#include <sys/mount.h>

#include <string>

#include "support/file_bytes.h"

namespace zelvo::test {

SmallDisk::SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directory(folder_);
  mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=1600k") == 0;
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH detaches the mount at once, even while a file on it is still open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill(std::uintmax_t spare) const {
  const std::uintmax_t free = std::filesystem::space(folder_).available;
  // When no more than `spare` bytes are free, the filler is written empty.
  WriteFile(folder_ / "filler", std::string(free > spare ? free - spare : 0, 'x'));
}

}  // namespace zelvo::test
