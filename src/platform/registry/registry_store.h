#pragma once
// The per-user registry (HKEY_CURRENT_USER) kept in one REGEDIT4 text file. The file is
// read once when the store is made; every change is written back at once, or at the end
// of a batch, by replacing the file atomically. A file that cannot be read in full counts
// as far as it can be read; before it is first replaced, it is kept beside it as a numbered
// copy ("<name>.bak", "<name>.bak.2", ...), so nothing the user wrote into it is lost. Only
// a regular file of at most kMaxRegistryFileSize bytes is read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/registry/registry_tree.h"
#include "platform/system/platform_error.h"

namespace zelvo {

// Settings take a few kilobytes; a file of megabytes is damage, not settings.
inline constexpr std::size_t kMaxRegistryFileSize = 2 * 1024 * 1024;

class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path file);
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  const std::filesystem::path& File() const { return file_; }
  const RegistryTree& Tree() const { return tree_; }
  // The file held something that could not be read and has not been replaced yet.
  bool Damaged() const { return damaged_; }
  // Why the file was not read in full, for the user; nothing when it was sound or missing.
  const std::optional<UserFailure>& LoadFailure() const { return loadFailure_; }
  // Why the last save failed, for the user; nothing after a save that succeeded.
  const std::optional<UserFailure>& SaveFailure() const { return saveFailure_; }

  // Sets a value, creating missing keys, and saves unless a batch is open. False for an
  // invalid key path or when the file cannot be written.
  bool SetValue(std::string_view keyPath, std::string_view name, RegValue value);

  // Writes the whole tree to the file now; false when that fails (the old file stays).
  bool Save();

  // Holds back the saves of SetValue until the batch ends; then saves once.
  class Batch {
   public:
    explicit Batch(RegistryStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    RegistryStore& store_;
  };

 private:
  void Load();
  std::optional<UserFailure> KeepDamagedFile();

  std::filesystem::path file_;
  RegistryTree tree_;
  std::string loadedBytes_;
  bool damaged_ = false;
  bool unreadable_ = false;  // kept by moving the file aside, as its bytes were not read
  std::optional<UserFailure> loadFailure_;
  std::optional<UserFailure> saveFailure_;
  int openBatches_ = 0;
  bool pendingSave_ = false;
};

}  // namespace zelvo
