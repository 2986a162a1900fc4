#pragma once
// The per-user registry (HKEY_CURRENT_USER) kept in one REGEDIT4 text file. The file is
// read once when the store is made; every change is written back at once, or at the end
// of a batch, by replacing the file atomically. A file that cannot be read in full counts
// as far as it can be read; before it is first replaced, its bytes are kept beside it as
// "<name>.bak", so nothing the user wrote into it is lost.
#include <filesystem>
#include <string_view>

#include "platform/registry/registry_tree.h"

namespace zelvo {

class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path file);
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  const std::filesystem::path& File() const { return file_; }
  const RegistryTree& Tree() const { return tree_; }
  // The file held something that could not be read and has not been replaced yet.
  bool Damaged() const { return damaged_; }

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
  bool KeepDamagedFile();

  std::filesystem::path file_;
  RegistryTree tree_;
  std::string loadedBytes_;
  bool damaged_ = false;
  bool unreadable_ = false;
  int openBatches_ = 0;
  bool pendingSave_ = false;
};

}  // namespace zelvo
