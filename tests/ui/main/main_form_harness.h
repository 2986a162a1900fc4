#pragma once
// One main window on a library and a settings store of its own in a temporary folder, with
// its message dialogs recorded and its modal windows closed as soon as they open.
#include <QDialog>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app_state.h"
#include "library_fixture.h"
#include "platform/settings/settings_store.h"
#include "ui/app/main_form.h"

namespace zelvo::test {

class MainFormHarness {
 public:
  MainFormHarness();

  std::filesystem::path Folder() const { return dir_.path().toStdString(); }
  std::filesystem::path LibraryFile() const { return Folder() / "zelvo.dat"; }
  void WriteStandardLibrary();

  // The command line the next window is started with.
  void SetCommandLine(const CommandLine* commands) { commands_ = commands; }

  // A setting written before the window exists, as an earlier run would have left it.
  void StoreFlag(const char* name, bool on);

  // Builds the window; the library is read from Folder(). Without save dialogs a save
  // would open the real ones.
  TMainForm& Open(bool trayAvailable = true, SaveDialogs* saveDialogs = nullptr);
  // Builds the window, shows it and runs the first activation's steps.
  TMainForm& OpenShown(bool trayAvailable = true);
  void Destroy() { form_.reset(); }

  TMainForm& Form() { return *form_; }
  AppState& State() { return *state_; }
  SettingsStore& Settings() { return *settings_; }
  RecordingDialogs& Messages() { return messages_; }
  // Window titles of the modal windows opened so far.
  const std::vector<QString>& ModalTitles() const { return modalTitles_; }
  // What the user does in the modal windows opened from now on, before they close.
  void SetModalScript(std::function<void(QDialog&)> script) { modalScript_ = std::move(script); }

  // Picks an item the way the user does: the box shows it and reports the choice.
  void ChooseArtist(const QString& name);
  void ChooseAlbum(const QString& name);
  // Clicks a row of the track list with the mouse.
  void PickTrack(int row);
  QStringList ArtistItems() const;
  QStringList AlbumItems() const;
  QStringList TrackItems() const;

 private:
  void ResetState();

  QTemporaryDir dir_;
  std::unique_ptr<AppState> state_;
  std::unique_ptr<SettingsStore> settings_;
  RecordingDialogs messages_;
  std::vector<QString> modalTitles_;
  std::function<void(QDialog&)> modalScript_;
  const CommandLine* commands_ = nullptr;
  std::unique_ptr<TMainForm> form_;
};

}  // namespace zelvo::test
