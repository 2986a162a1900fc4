#pragma once
// A private folder for a fuzz target's files, in memory when there is such a folder (every
// change to an archive is synced), removed when the fuzzer exits.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zelvo::fuzz {

class WorkFolder {
 public:
  explicit WorkFolder(const std::string& name) {
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    path_ = base / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zelvo::fuzz
