/*
 * Adds the library commands to the File menu and carries them out. A chosen file is made absolute
 * and opened through SwitchLibrary inside AroundLibraryChange; creating a library first makes its
 * file, then opens it the same way. The import and export windows get their setup from this
 * object's setup and run modally. The recent list is read from the settings each time its submenu
 * opens. After a successful switch, both the library left and the one opened are remembered.
 * LibraryChanged runs after every switch attempt except a failure that leaves a library open.
 */
#include "ui/library/library_commands.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <filesystem>
#include <tuple>
#include <system_error>

#include "core/library/catalogue/library_open.h"
#include "core/library/edit/edit_failure_texts.h"
#include "core/library/edit/library_edit.h"
#include "platform/settings/library_list.h"
#include "platform/system/platform_error.h"
#include "ui/library/export_form.h"
#include "ui/library/import_form.h"
#include "ui/library/library_switch.h"

namespace zelvo::ui {
namespace {

const QString kLibraryFilter = "Библиотеки текстов (*.dat);;Все файлы (*)";

// When the path cannot be made absolute, it is returned as given; otherwise "." and ".." are
// dropped, so "/a/b/../c.dat" becomes "/a/c.dat" and one file is always named the same way in the
// recent list.
std::filesystem::path AbsolutePath(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  return error ? file : absolute.lexically_normal();
}

// A single & in a menu caption marks the next letter as a shortcut; doubled, it shows as a literal
// &, so "Rock & Roll.dat" appears as it is.
QString ShownAsIs(QString text) { return text.replace("&", "&&"); }

// "&1 Мои песни.dat — /home/user/Документы": the name first, where it lies after it.
QString RecentCaption(int number, const std::filesystem::path& file) {
  const QString name = QString::fromStdString(file.filename().string());
  const QString folder = QDir::toNativeSeparators(QString::fromStdString(file.parent_path().string()));
  return QString("&%1 %2 — %3").arg(number).arg(ShownAsIs(name), ShownAsIs(folder));
}

}  // namespace

LibraryCommands::LibraryCommands(LibraryCommandsSetup setup, QMenu* fileMenu)
    : QObject(fileMenu), setup_(std::move(setup)) {
  setObjectName("LibraryCommands");
  // Each command goes before the menu's first existing entry, in its own order; on an empty menu
  // `first` is null and insertAction appends instead.
  QAction* first = fileMenu->actions().isEmpty() ? nullptr : fileMenu->actions().front();
  OpenLibrary_Menu = new QAction("Открыть &библиотеку...", fileMenu);
  OpenLibrary_Menu->setShortcut(QKeySequence("Ctrl+O"));
  RecentLibraries_Menu = new QMenu("Не&давние библиотеки", fileMenu);
  RecentLibraries_Menu->setObjectName("RecentLibraries_Menu");
  CreateLibrary_Menu = new QAction("Со&здать библиотеку...", fileMenu);
  fileMenu->insertAction(first, OpenLibrary_Menu);
  fileMenu->insertMenu(first, RecentLibraries_Menu);
  fileMenu->insertAction(first, CreateLibrary_Menu);
  fileMenu->insertSeparator(first);
  ImportTexts_Menu = new QAction("&Импорт текстов...", fileMenu);
  ExportTexts_Menu = new QAction("&Экспорт текстов...", fileMenu);
  fileMenu->insertAction(first, ImportTexts_Menu);
  fileMenu->insertAction(first, ExportTexts_Menu);
  fileMenu->insertSeparator(first);
  connect(ImportTexts_Menu, &QAction::triggered, this, [this] { ImportTexts_MenuClick(); });
  connect(ExportTexts_Menu, &QAction::triggered, this, [this] { ExportTexts_MenuClick(); });
  // Import and export need an open library; this is checked on each opening of the menu, since the
  // library can change between showings.
  connect(fileMenu, &QMenu::aboutToShow, this, [this] {
    ImportTexts_Menu->setEnabled(setup_.State->LibraryOpen);
    ExportTexts_Menu->setEnabled(setup_.State->LibraryOpen);
  });
  connect(OpenLibrary_Menu, &QAction::triggered, this, [this] { OpenLibrary_MenuClick(); });
  connect(CreateLibrary_Menu, &QAction::triggered, this, [this] { CreateLibrary_MenuClick(); });
  // The list is read anew on every opening, and once here so the submenu is enabled or disabled
  // correctly before it is first shown.
  connect(RecentLibraries_Menu, &QMenu::aboutToShow, this, [this] { FillRecentMenu(); });
  FillRecentMenu();
}

void LibraryCommands::FillRecentMenu() {
  RecentLibraries_Menu->clear();
  int number = 0;
  for (const std::filesystem::path& file : ReadRecentLibraries(*setup_.Settings)) {
    // Numbering starts at 1, giving the shortcuts &1, &2 and so on.
    QAction* item = RecentLibraries_Menu->addAction(RecentCaption(++number, file));
    const QString path = QString::fromStdString(file.string());
    connect(item, &QAction::triggered, this, [this, path] { OpenLibraryFile(path); });
  }
  RecentLibraries_Menu->setEnabled(number > 0);
}

QString LibraryCommands::ChooseFile(const QString& title, bool forSaving) {
  const std::filesystem::path current = LibraryFileOf(*setup_.State);
  // The dialog starts in the folder of the library in use.
  QFileDialog dialog(setup_.Owner, title, QString::fromStdString(current.parent_path().string()), kLibraryFilter);
  dialog.setObjectName("LibraryFileDialog");
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (forSaving) dialog.setDefaultSuffix("dat");
  setup_.RunModal(dialog);
  // An empty string means the dialog was cancelled; both callers test for it.
  if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void LibraryCommands::OpenLibrary_MenuClick() {
  const QString file = ChooseFile("Открыть библиотеку", false);
  if (!file.isEmpty()) OpenLibraryFile(file);
}

void LibraryCommands::CreateLibrary_MenuClick() {
  const QString file = ChooseFile("Создать библиотеку", true);
  if (!file.isEmpty()) CreateLibraryFile(file);
}

bool LibraryCommands::CreateLibraryFile(const QString& file) {
  const edit::EditResult made = edit::CreateLibrary(AbsolutePath(file.toStdString()));
  if (!made.Succeeded()) {
    std::string message = "Не удалось создать библиотеку " + QuotedForUser(file.toStdString()) + ".\r\n";
    message += edit::FailureText(made.Failure);
    setup_.Messages->ShowMessageDialog("Ошибка!", message, MessageKind::Error);
    return false;
  }
  // The library is opened only after its file was made; the result is whether that opening left a
  // library open.
  return OpenLibraryFile(file);
}

void LibraryCommands::ImportTexts_MenuClick() {
  ImportFormSetup setup;
  setup.State = setup_.State;
  setup.Settings = setup_.Settings;
  setup.Messages = setup_.Messages;
  setup.RunModal = setup_.RunModal;
  setup.LibraryChanged = setup_.LibraryChanged;
  setup.AroundLibraryChange = setup_.AroundLibraryChange;
  TImportForm form(std::move(setup), setup_.Owner);
  setup_.RunModal(form);
}

void LibraryCommands::ExportTexts_MenuClick() {
  ExportFormSetup setup;
  setup.State = setup_.State;
  setup.Messages = setup_.Messages;
  setup.RunModal = setup_.RunModal;
  std::tie(setup.Artist, setup.Album) = setup_.AlbumInView();
  TExportForm form(std::move(setup), setup_.Owner);
  setup_.RunModal(form);
}

bool LibraryCommands::OpenLibraryFile(const QString& file) {
  const std::filesystem::path path = AbsolutePath(file.toStdString());
  // The library left goes into the list too (after the new one), so that the way back is
  // there; the settings are written only when the user changes the library.
  const std::filesystem::path previous = AbsolutePath(LibraryFileOf(*setup_.State));
  // Read before the switch, because afterwards LibraryOpen describes the new library; without a
  // library before, there is no previous file to remember.
  const bool hadLibrary = setup_.State->LibraryOpen;
  std::optional<QString> failure;
  // SwitchLibrary runs inside AroundLibraryChange, so background readers are stopped while the
  // state's library changes.
  setup_.AroundLibraryChange([&] { failure = SwitchLibrary(*setup_.State, path); });
  if (failure) {
    setup_.Messages->ShowMessageDialog("Ошибка!", failure->toStdString(), MessageKind::Error);
    // A library still open after a failure is the old one, untouched, so the views are not
    // rebuilt; with none open, they still are.
    if (setup_.State->LibraryOpen) return false;
  } else {
    if (hadLibrary) RememberRecentLibrary(*setup_.Settings, previous);
    RememberRecentLibrary(*setup_.Settings, path);
  }
  setup_.LibraryChanged();
  // False both on failure and whenever no library ends up open.
  return setup_.State->LibraryOpen;
}

}  // namespace zelvo::ui
