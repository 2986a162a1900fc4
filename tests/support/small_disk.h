#pragma once
// A small memory file system of its own (1600 KB) mounted on a folder, for a disk that
// fills up. Only root may mount one; elsewhere Mounted() is false and the caller skips.
#include <filesystem>

namespace zelvo::test {

class SmallDisk {
 public:
  // Makes `folder` and mounts the file system on it; unmounted again at the end.
  explicit SmallDisk(std::filesystem::path folder);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  // A file "filler" takes up all the room that is left but `spare` bytes.
  void Fill(std::uintmax_t spare) const;

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace zelvo::test
