#include "platform/registry/registry_store.h"

#include <cstdio>
#include <system_error>

#include "core/io/atomic_file.h"
#include "platform/registry/registry_text.h"

namespace zelvo {

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  try {
    loadedBytes_ = ReadWholeFile(file_);
  } catch (const FileWriteError&) {
    damaged_ = unreadable_ = true;
    return;
  }
  ParsedRegistry parsed = ParseRegistryText(loadedBytes_);
  tree_ = std::move(parsed.Tree);
  damaged_ = parsed.Damaged;
}

bool RegistryStore::SetValue(std::string_view keyPath, std::string_view name, RegValue value) {
  if (!tree_.Set(keyPath, name, std::move(value))) return false;
  if (openBatches_ > 0) {
    pendingSave_ = true;
    return true;
  }
  return Save();
}

bool RegistryStore::KeepDamagedFile() {
  std::filesystem::path backup = file_;
  backup += ".bak";
  if (unreadable_) return std::rename(file_.c_str(), backup.c_str()) == 0;
  try {
    WriteFileAtomically(backup, loadedBytes_);
    return true;
  } catch (const FileWriteError&) {
    return false;
  }
}

bool RegistryStore::Save() {
  pendingSave_ = false;
  const std::filesystem::path folder = file_.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
  }
  if (damaged_ && !KeepDamagedFile()) return false;
  try {
    WriteFileAtomically(file_, FormatRegistryText(tree_));
  } catch (const FileWriteError&) {
    return false;
  }
  damaged_ = unreadable_ = false;
  loadedBytes_.clear();
  return true;
}

RegistryStore::Batch::Batch(RegistryStore& store) : store_(store) { ++store_.openBatches_; }

RegistryStore::Batch::~Batch() {
  if (--store_.openBatches_ == 0 && store_.pendingSave_) store_.Save();
}

}  // namespace zelvo
