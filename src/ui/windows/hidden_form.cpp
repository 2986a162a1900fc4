/*
 * Lets the user bring hidden artists back into the library view. The form copies the hidden list
 * twice: into names_, which keeps the stored windows-1251 names, and into a string list model for
 * display. The two copies are kept row for row. Button1Click deletes the selected rows from both,
 * rebuilds state.HiddenArtists from names_ and saves it at once through SaveHiddenList. reject
 * turns every way of closing into a result that tells the caller whether anything was restored.
 */
#include "ui/windows/hidden_form.h"

#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/app_state.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"
#include "ui/access/accessible_names.h"
#include "ui/look/caption_room.h"
#include "ui/text/qt_cp1251.h"

namespace zelvo {

void SaveHiddenList(const SortedTextList& hiddenArtists, SettingsStore& settings, MessageDialog& messages) {
  // A failure value is present only when saving fails; its message turns the error code into words
  // through `messages`.
  if (const std::optional<UserFailure> failure = settings.SaveHiddenArtists(hiddenArtists)) {
    const std::string text = failure->Message([&messages](int error) { return messages.ReasonText(error); });
    messages.ShowMessageDialog("Ошибка!", text, MessageKind::Error);
  }
}

THiddenForm::THiddenForm(AppState& state, SettingsStore& settings, MessageDialog& messages, QWidget* owner)
    : QDialog(owner), state_(state), settings_(settings), messages_(messages) {
  setWindowTitle(QStringLiteral("Скрытые исполнители"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // The names keep the order of the hidden list, which sorts them in the user's locale.
  names_ = state_.HiddenArtists.Items();
  QStringList names;
  for (const std::string& name : names_) names << FromCp1251(name);
  RemovedItems = new QStringListModel(names, this);
  RemovedList = new QListView(this);
  RemovedList->setModel(RemovedItems);
  RemovedList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RemovedList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RemovedList->setUniformItemSizes(true);
  RemovedList->setMinimumSize(193, 209);
  ui::SetAccessibleText(RemovedList, QStringLiteral("Скрытые исполнители"),
                        QStringLiteral("Выбранных исполнителей кнопка «Восстановить» вернёт в библиотеку"));
  Button1 = new QPushButton(QStringLiteral("Восстановить"), this);
  // An empty list starts with the restore button switched off.
  Button1->setEnabled(!names.isEmpty());
  Button2 = new QPushButton(QStringLiteral("Закрыть"), this);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &THiddenForm::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(RemovedList, 1);
  layout->addWidget(Button1);
  layout->addWidget(Button2);
  resize(193, 258);
  MakeRoomForCaption(*this);
}

void THiddenForm::Button1Click() {
  // selectedRows gives one index for each selected row.
  QModelIndexList selected = RemovedList->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  // From the last row up, so that the rows still to remove keep their numbers.
  std::sort(selected.begin(), selected.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() > b.row(); });
  for (const QModelIndex& index : selected) {
    RemovedItems->removeRows(index.row(), 1);
    // names_ and the model hold the same rows, so the same row number removes the same name from
    // both. With rows 1 and 3 selected, row 3 goes first and row 1 does not move.
    names_.erase(names_.begin() + index.row());
  }

  // The list keeps the names exactly as stored, whatever the screen shows of them.
  state_.HiddenArtists.Clear();
  for (const std::string& name : names_) state_.HiddenArtists.Add(name);
  // Set even if the save below fails, because the list in memory has already changed.
  restored_ = true;
  Button1->setEnabled(RemovedItems->rowCount() > 0);
  SaveHiddenList(state_.HiddenArtists, settings_, messages_);
}

// Any restore makes the result Accepted, even when the user closes the window with "Закрыть" or
// Escape.
void THiddenForm::reject() { done(restored_ ? QDialog::Accepted : QDialog::Rejected); }

}  // namespace zelvo
