#pragma once
// The import window: song files and folders (read recursively) taken into the open library,
// with progress and "Отмена". Artists and albums come from the files; for files that name
// none, the window asks once for the whole import. At the end it reports how many texts were
// added and each file refused, with its line and reason.
#include <QDialog>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

#include "core/app/app_state.h"
#include "core/songs/song_problem.h"
#include "platform/settings/settings_store.h"
#include "platform/startup/platform_services.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zelvo::ui {

struct ImportFormSetup {
  AppState* State = nullptr;
  SettingsStore* Settings = nullptr;
  MessageDialog* Messages = nullptr;
  std::function<void(QDialog&)> RunModal;  // the question for the artist and album
  std::function<void()> LibraryChanged;   // texts were added: every view anew
  // Runs a change of the library file: whatever reads the library in the background stops
  // first and starts again on what the change left.
  std::function<void(const std::function<void()>&)> AroundLibraryChange;
};

class TImportForm : public QDialog {
  Q_OBJECT

 public:
  TImportForm(ImportFormSetup setup, QWidget* parent = nullptr);

  QListWidget* SourceList = nullptr;
  QPushButton* AddFilesBt = nullptr;
  QPushButton* AddFolderBt = nullptr;
  QPushButton* RemoveBt = nullptr;
  QProgressBar* Progress = nullptr;
  QLabel* StatusLabel = nullptr;
  QPlainTextEdit* ReportEd = nullptr;
  QPushButton* StartBt = nullptr;
  QPushButton* CancelBt = nullptr;

  void AddSources(const QStringList& paths);
  // Imports the listed files and folders; returns when the report is shown.
  void StartImport();
  bool Running() const { return running_; }

  void reject() override;

 private:
  void ChooseSources(bool folders);
  void SetRunning(bool running);
  void ShowProgress(std::size_t done, std::size_t total, const QString& what);
  // The artist and album for songs whose files name none; false when the user cancels.
  bool AskDefaults(bool artistMissing, bool albumMissing, std::string& artist, std::string& album);
  void ShowReport(std::size_t added, const QString& outcome, const std::vector<songs::SongRefusal>& refused);

  ImportFormSetup setup_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
};

}  // namespace zelvo::ui
