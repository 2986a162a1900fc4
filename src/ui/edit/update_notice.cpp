/*
 * Shows the updates warning at most once per library file. A library counts as updated when its
 * archive holds any entry in the folder where update records lie, and the settings remember, per
 * library file, that the message was shown.
 */
#include "ui/edit/update_notice.h"

#include "core/library/catalogue/library_open.h"
#include "core/update/update_file.h"
#include "platform/settings/library_list.h"

namespace zelvo::ui {
namespace {

constexpr char kUpdatesNotice[] =
    "В эту библиотеку устанавливались обновления. Следующее обновление может заменить "
    "тексты, которые вы измените, своими.";

bool HasHadUpdates(const TPAKFile& library) {
  std::string_view folder = update::kRecordsPrefix;
  folder.remove_suffix(1);  // "update/" names the folder the records lie in
  return CountArchiveDir(library, folder, "file") > 0;
}

}  // namespace

void TellAboutUpdatesOnce(const AppState& state, SettingsStore& settings, MessageDialog& messages) {
  const std::filesystem::path library = LibraryFileOf(state);
  if (!HasHadUpdates(state.PakFile) || EditWarningShown(settings, library)) return;
  messages.ShowMessageDialog("Внимание", kUpdatesNotice, MessageKind::Information);
  // The shown flag is written only after the message, so a library without updates is never marked
  // and is checked again at its next edit.
  RememberEditWarningShown(settings, library);
}

}  // namespace zelvo::ui
