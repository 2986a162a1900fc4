/*
 * Drives the main window in tests from a temporary folder of its own. It creates the settings
 * store and the program state there, and opens a fresh TMainForm through Open or OpenShown.
 * Recorded dialogs, commands and an optional modal script are passed in through MainFormSetup. The
 * choose and pick helpers then act on the artist box, album box and track list as a user would.
 */
#include "main_form_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "core/app/constants.h"
#include "ui/app/text_list_box.h"

namespace zelvo::test {

MainFormHarness::MainFormHarness() {
  // The window builds the library's phrase index in the cache folder: this test's own.
  qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((Folder() / "cache").string()));
  // Settings live in the test folder's "config" subfolder, so no test reads or changes the user's
  // own settings.
  settings_ = std::make_unique<SettingsStore>(SettingsLocation{Folder() / "config", Folder()});
  ResetState();
}

// Paths end with "/" because the temporary image name is appended directly to TempPath.
void MainFormHarness::ResetState() {
  state_ = std::make_unique<AppState>();
  state_->ProgramInfo.Path = Folder().string() + "/";
  state_->ProgramInfo.TempPath = (Folder() / "temp").string() + "/";
  state_->TempImageFile = state_->ProgramInfo.TempPath + std::string(kTempImageName);
  state_->DataFileName = std::string(kDataFileName);
  state_->FontInfo.DefFontName = std::string(kDefFontName);
  state_->FontInfo.DefFontSize = kDefFontSize;
}

void MainFormHarness::WriteStandardLibrary() { WriteLibrary(LibraryFile(), StandardLibrary(), kDefaultTextKey); }

void MainFormHarness::StoreFlag(const char* name, bool on) { WriteSettingInt(*settings_, "", name, on ? 1 : 0); }

// The old window is destroyed before its state is replaced, because it was built with a pointer to
// that state and must not outlive it.
TMainForm& MainFormHarness::Open(bool trayAvailable, SaveDialogs* saveDialogs) {
  form_.reset();
  ResetState();
  MainFormSetup setup;
  setup.State = state_.get();
  setup.Settings = settings_.get();
  setup.Messages = &messages_;
  setup.TrayAvailable = trayAvailable;
  setup.TextSaveDialogs = saveDialogs;
  setup.Commands = commands_;
  // Each modal dialog only has its title recorded and is passed to modalScript_ when one is set.
  setup.RunModal = [this](QDialog& dialog) {
    modalTitles_.push_back(dialog.windowTitle());
    if (modalScript_) modalScript_(dialog);
  };
  form_ = std::make_unique<TMainForm>(setup);
  return *form_;
}

// Events are processed after the first activation, so whatever the window queued while starting up
// has run before the test inspects it.
TMainForm& MainFormHarness::OpenShown(bool trayAvailable) {
  Open(trayAvailable);
  form_->show();
  form_->FirstActivation();
  QCoreApplication::processEvents();
  return *form_;
}

// setCurrentIndex does not emit activated, so the signal a user's choice would send is emitted
// here. A name that is missing fails the test and returns from this helper only.
void MainFormHarness::ChooseArtist(const QString& name) {
  const int index = form_->Artist->findText(name);
  QVERIFY2(index >= 0, qPrintable(name));
  form_->Artist->setCurrentIndex(index);
  emit form_->Artist->activated(index);
}

void MainFormHarness::ChooseAlbum(const QString& name) {
  const int index = form_->Album->findText(name);
  QVERIFY2(index >= 0, qPrintable(name));
  form_->Album->setCurrentIndex(index);
  emit form_->Album->activated(index);
}

// The item is scrolled into view first, because the click lands on its visual rectangle, which
// must lie inside the viewport.
void MainFormHarness::PickTrack(int row) {
  QListWidgetItem* item = form_->Track->item(row);
  QVERIFY2(item != nullptr, qPrintable(QString::number(row)));
  form_->Track->scrollToItem(item);
  QTest::mouseClick(form_->Track->viewport(), Qt::LeftButton, {}, form_->Track->visualItemRect(item).center());
}

namespace {

QStringList ItemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

}  // namespace

QStringList MainFormHarness::ArtistItems() const { return ItemsOf(form_->Artist); }
QStringList MainFormHarness::AlbumItems() const { return ItemsOf(form_->Album); }

// Reads the track list's texts in row order, separator rows included.
QStringList MainFormHarness::TrackItems() const {
  QStringList items;
  for (int i = 0; i < form_->Track->count(); ++i) items << form_->Track->item(i)->text();
  return items;
}

}  // namespace zelvo::test
