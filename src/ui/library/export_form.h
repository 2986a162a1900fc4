#pragma once
// The export window: the texts of the artist or album in view, or the rows of the last
// search, written into a folder as ChordPro, OpenLyrics or plain text files
// (<folder>/<artist>/<album>/<title>), with progress, "Отмена" and a report.
#include <QDialog>
#include <atomic>
#include <functional>
#include <string>

#include "core/app/app_state.h"
#include "platform/startup/platform_services.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zelvo::ui {

struct ExportFormSetup {
  AppState* State = nullptr;
  MessageDialog* Messages = nullptr;  // the system's reasons for failed writes
  std::function<void(QDialog&)> RunModal;
  std::string Artist;  // in view, windows-1251
  std::string Album;
};

class TExportForm : public QDialog {
  Q_OBJECT

 public:
  TExportForm(ExportFormSetup setup, QWidget* parent = nullptr);

  QRadioButton* ArtistRb = nullptr;
  QRadioButton* AlbumRb = nullptr;
  QRadioButton* SearchRb = nullptr;
  QComboBox* FormatBox = nullptr;
  QLineEdit* FolderEd = nullptr;
  QPushButton* BrowseBt = nullptr;
  QProgressBar* Progress = nullptr;
  QPlainTextEdit* ReportEd = nullptr;
  QPushButton* StartBt = nullptr;
  QPushButton* CancelBt = nullptr;

  // Writes the chosen texts; returns when the report is shown.
  void StartExport();

  void reject() override;

 private:
  void SetRunning(bool running);

  ExportFormSetup setup_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
};

}  // namespace zelvo::ui
