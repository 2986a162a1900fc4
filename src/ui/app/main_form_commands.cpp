// The commands of the menus, the buttons and the popup menus.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

#include "core/app/app_state.h"
#include "platform/system/shell_open.h"
#include "ui/app/cover_label.h"
#include "ui/app/main_form.h"
#include "ui/app/message_dialog.h"
#include "ui/app/text_list_box.h"
#include "ui/pages/view/text_view.h"
#include "ui/text/archive_error_text.h"
#include "ui/text/qt_cp1251.h"
#include "ui/online/news_form.h"
#include "ui/online/version_check.h"
#include "ui/windows/about_form.h"
#include "ui/windows/detail_form.h"
#include "ui/windows/license_form.h"
#include "ui/windows/view_image_form.h"

namespace zelvo {

// Tests supply setup_.RunModal to close dialogs at once. Otherwise exec blocks until the dialog is
// closed.
void TMainForm::RunModal(QDialog& dialog) {
  if (setup_.RunModal) {
    setup_.RunModal(dialog);
  } else {
    dialog.exec();
  }
}

void TMainForm::Statistic_MenuClick() {
  // For example, totals of 3, 10 and 150 give three lines, "Исполнителей: 3", "Альбомов: 10" and
  // "Текстов: 150", separated by CR LF.
  const QString text = QString("Исполнителей: %1\r\nАльбомов: %2\r\nТекстов: %3")
                           .arg(state_.ArtistsTotal)
                           .arg(state_.AlbumsTotal)
                           .arg(state_.TextsTotal);
  ShowInformation("Статистика", text);
}

// The check is started with true here; the automatic check from FirstActivation passes false.
void TMainForm::CheckVer_MenuClick() { VersionChecker->StartVersionCheck(true); }

void TMainForm::NewsSiteClick() {
  TNewsForm news(state_, this);
  // The news download acts only while the window is shown, however its display ends.
  struct ClearWhenClosed {
    bool& open;
    ~ClearWhenClosed() { open = false; }
  };
  state_.NewsWindowOpen = true;
  // The guard holds a reference to the state's flag, and its destructor clears the flag when this
  // function leaves, also when RunModal throws.
  const ClearWhenClosed clear{state_.NewsWindowOpen};
  RunModal(news);
}

void TMainForm::Site_MenuClick() { ShellOpen(state_.WebSite); }

void TMainForm::License_MenuClick() {
  TLicenseForm license(state_, this);
  RunModal(license);
}

void TMainForm::About_MenuClick() {
  TAboutForm about(state_, this);
  RunModal(about);
}

void TMainForm::ViewTextHotSpotClick(const QString& target) {
  // "read_license" opens the licence window inside the program. Any other target goes to ShellOpen
  // converted to windows-1251.
  if (target == "read_license") {
    License_MenuClick();
  } else {
    // Link targets come from the library: the shell opens web and mail addresses only.
    ShellOpen(ToCp1251(target));
  }
}

void TMainForm::InfoArBtClick() {
  // CurrentTrackIndex -1 marks that no track is shown once the artist page replaces it. Without a
  // page, the text view is left as it was and only the message appears.
  if (ShowArtistPage()) {
    state_.CurrentTrackIndex = -1;
  } else {
    ShowInformation("Информация", "Нет информации об этом исполнителе!");
  }
}

void TMainForm::DetailBtClick() {
  TDetailForm detail(state_, this);
  RunModal(detail);
}

void TMainForm::ImageAlbumClick() {
  TViewImageForm viewer(state_, this);
  RunModal(viewer);
}

// Copy is offered only while the text view holds a selection.
void TMainForm::Text_MenuPopup() { Copy_TextMenu->setEnabled(ViewText->HasSelection()); }

namespace {

// A combo box gives its line edit. Any other widget gives null, which disables cut, copy and
// delete and makes RunEditCommand do nothing.
QLineEdit* EditFieldOf(QWidget* source) {
  if (auto* edit = qobject_cast<QLineEdit*>(source)) return edit;
  if (auto* box = qobject_cast<QComboBox*>(source)) return box->lineEdit();
  return nullptr;
}

}  // namespace

void TMainForm::Edit_MenuPopup(QWidget* source) {
  // The source is remembered so that RunEditCommand later acts on the field the menu was opened
  // for.
  editMenuSource_ = source;
  QLineEdit* edit = EditFieldOf(source);
  const bool hasSelection = edit != nullptr && edit->hasSelectedText();
  Cut_EditMenu->setEnabled(hasSelection);
  Copy_ArtistMenu->setEnabled(hasSelection);
  Delete_EditMenu->setEnabled(hasSelection);
  // Paste depends on the clipboard holding text, not on the field.
  Paste_ArtistMenu->setEnabled(!QApplication::clipboard()->text().isEmpty());
}

void TMainForm::RunEditCommand(QAction* action) {
  QLineEdit* edit = EditFieldOf(editMenuSource_);
  // editMenuSource_ is null until the first popup, so a command before any popup does nothing.
  if (edit == nullptr) return;
  // These count as the user's edits: the field reports them with textEdited itself.
  if (action == Cut_EditMenu) edit->cut();
  if (action == Copy_ArtistMenu) edit->copy();
  if (action == Paste_ArtistMenu) edit->paste();
  if (action == Delete_EditMenu) edit->del();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Each resize of the central widget places the controls again for the new size.
  if (watched == centralWidget() && event->type() == QEvent::Resize) PlaceControls();
  if (watched == FindEd && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return and Enter are consumed even while FindBt is disabled, so the key never reaches the
    // field.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (FindBt->isEnabled()) FindBt->click();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelvo

namespace zelvo {

void TMainForm::ShowError(const QString& title, const QString& text) {
  setup_.Messages->ShowMessageDialog(title.toStdString(), text.toStdString(), MessageKind::Error);
}

// Any std::exception is caught, not only archive errors. The step stops where it threw, so its
// later parts do not run.
void TMainForm::RunReadingLibrary(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& error) {
    ShowError("Ошибка!", LibraryReadFailureText(error, FromCp1251(state_.DataFileName)));
  }
}

std::function<std::string(int)> TMainForm::ReasonText() const {
  const MessageDialog* messages = setup_.Messages;
  // The lambda holds the dialog pointer, so it works only while setup_.Messages exists.
  return [messages](int errorNumber) { return messages->ReasonText(errorNumber); };
}

void TMainForm::ShowInformation(const QString& title, const QString& text) {
  setup_.Messages->ShowMessageDialog(title.toStdString(), text.toStdString(), MessageKind::Information);
}

}  // namespace zelvo
