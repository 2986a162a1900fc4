#pragma once
// What the set list windows need from the program: the library to find texts in, the
// questions they ask and the messages they show, so that tests can answer them.
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "core/library/archive/pak_file.h"
#include "core/setlist/set_list.h"

namespace zelvo::ui {

struct SetListsHost {
  const TPAKFile* Library = nullptr;
  // A question answered by "Да" or "Нет".
  std::function<bool(const QString& title, const QString& question)> Ask;
  // A name typed by the user; nothing when the user cancels.
  std::function<std::optional<QString>(const QString& title, const QString& label, const QString& proposed)> AskName;
  std::function<void(const QString& text)> ShowError;
  // The file to import a list from, or to export one to; empty when the user cancels.
  std::function<QString()> ChooseImportFile;
  std::function<QString(const QString& proposedName)> ChooseExportFile;
  // The songbook window for the list's texts, in its order.
  std::function<void(const setlist::SetList& list)> PrintSongbook;
  // The system's reason for an error number, in words.
  std::function<std::string(int)> ReasonText;
};

}  // namespace zelvo::ui
