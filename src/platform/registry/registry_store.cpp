/*
 * Loads the settings file once at construction and writes the whole tree back atomically after
 * each change, or once when the last open Batch closes. A file that could not be read or parsed is
 * marked damaged; before the first save replaces it a numbered copy is kept beside it, and when
 * that copy fails the save is refused and the damaged file stays in place.
 */
#include "platform/registry/registry_store.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "core/io/atomic_file.h"
#include "platform/registry/numbered_backups.h"
#include "platform/registry/registry_text.h"
#include "core/io/regular_file.h"

namespace zelvo {
namespace {

UserFailure UnreadFileFailure(const std::filesystem::path& file, const RegularFileRead& read) {
  const std::string name = QuotedForUser(file);
  switch (read.Problem) {
    case FileReadProblem::NotRegularFile:
      // These two problems carry no system error code, so the text explains them itself.
      return {"Файл настроек " + name + " не прочитан, так как это не обычный файл; действуют настройки по умолчанию",
              0};
    case FileReadProblem::TooLarge:
      // The limit is shown in whole megabytes, rounded down by integer division.
      return {"Файл настроек " + name + " не прочитан, так как он больше " +
                  std::to_string(kMaxRegistryFileSize / (1024 * 1024)) +
                  " МБ и не может быть файлом настроек; действуют настройки по умолчанию",
              0};
    default:
      return {"Не удалось прочитать файл настроек " + name, read.SystemError};
  }
}

}  // namespace

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void RegistryStore::Load() {
  RegularFileRead read = ReadRegularFile(file_, kMaxRegistryFileSize);
  // A missing file is not damage: the tree stays empty and the first save creates the file.
  if (read.Problem == FileReadProblem::Missing) return;
  if (read.Problem != FileReadProblem::None) {
    // There are no loaded bytes to copy, so unreadable_ makes KeepDamagedFile rename the file
    // aside instead.
    damaged_ = unreadable_ = true;
    loadFailure_ = UnreadFileFailure(file_, read);
    return;
  }
  loadedBytes_ = std::move(read.Bytes);
  ParsedRegistry parsed = ParseRegistryText(loadedBytes_);
  tree_ = std::move(parsed.Tree);
  damaged_ = parsed.Damaged;
  if (damaged_) {
    loadFailure_ = UserFailure{"Файл настроек " + QuotedForUser(file_) +
                                   " повреждён; то, что не удалось прочитать, заменено настройками по умолчанию, "
                                   "а копия файла будет сохранена рядом с ним",
                               0};
  }
}

bool RegistryStore::SetValue(std::string_view keyPath, std::string_view name, RegValue value) {
  if (!tree_.Set(keyPath, name, std::move(value))) return false;
  // Inside a batch the save waits for the last Batch's destructor.
  if (openBatches_ > 0) {
    pendingSave_ = true;
    return true;
  }
  return Save();
}

std::optional<UserFailure> RegistryStore::KeepDamagedFile() {
  const std::filesystem::path backup = NextBackupName(file_);
  const UserFailure failure{"Не удалось сохранить копию повреждённого файла настроек под именем " + QuotedForUser(backup) +
                                ", поэтому настройки не сохранены",
                            0};
  if (unreadable_) {
    // ENOENT is tolerated: the damaged file is already gone, so there is nothing to keep.
    if (std::rename(file_.c_str(), backup.c_str()) != 0 && errno != ENOENT) {
      const int error = errno;
      return UserFailure{failure.Text, error};
    }
  } else {
    try {
      WriteFileAtomically(backup, loadedBytes_);
    } catch (const FileWriteError& error) {
      return UserFailure{failure.Text, SystemErrorOf(error)};
    }
  }
  RemoveOldBackups(file_);
  // Cleared so later saves skip the copy, and one damaged file yields one backup.
  damaged_ = unreadable_ = false;
  loadedBytes_.clear();
  return std::nullopt;
}

bool RegistryStore::Save() {
  // Cleared first so a failed save is not repeated when a Batch closes.
  pendingSave_ = false;
  const std::filesystem::path folder = file_.parent_path();
  if (!folder.empty()) {
    std::error_code error;
    // A folder that cannot be created is not reported here; the write below then fails and reports
    // it.
    std::filesystem::create_directories(folder, error);
  }
  if (damaged_) {
    saveFailure_ = KeepDamagedFile();
    if (saveFailure_) return false;
  }
  try {
    WriteFileAtomically(file_, FormatRegistryText(tree_));
  } catch (const FileWriteError& error) {
    saveFailure_ = UserFailure{"Не удалось сохранить настройки в файл " + QuotedForUser(file_), SystemErrorOf(error)};
    return false;
  }
  saveFailure_.reset();
  return true;
}

RegistryStore::Batch::Batch(RegistryStore& store) : store_(store) { ++store_.openBatches_; }

RegistryStore::Batch::~Batch() {
  // The result is dropped here; a failure stays in saveFailure_.
  if (--store_.openBatches_ == 0 && store_.pendingSave_) store_.Save();
}

}  // namespace zelvo
