#pragma once
// The window "Песенник" that writes a PDF file: of the text in view, or a songbook of the
// album, the artist or the search results. It offers the paper, the body's font size (each
// paper proposes the size it reads well in), the choice of a page of its own for every text
// and black on white, asks for the file, then writes it on a thread of its own with a
// progress bar; "Отмена" stops it and leaves no file. A file that may not be written (the
// library itself, a device, a folder) is refused when it is chosen. Once written, the
// window says where, and "Открыть" and "Открыть папку" show it.
#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/app/app_state.h"
#include "core/songbook/book_plan.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace zelvo {

class SaveDialogs;

namespace print {
class SongbookJob;
}

class TSongbookForm : public QDialog {
  Q_OBJECT
 public:
  // `dialogs` choose the file and report errors; `state` gives the library and the font.
  TSongbookForm(const AppState& state, songbook::BookPlan plan, SaveDialogs& dialogs, QWidget* parent = nullptr);
  ~TSongbookForm() override;

  QLabel* BookLabel = nullptr;
  QComboBox* PaperBox = nullptr;
  QSpinBox* FontSizeBox = nullptr;  // the body's size in points
  QCheckBox* NewPageCheck = nullptr;
  QCheckBox* BlackCheck = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* StatusLabel = nullptr;
  QPushButton* SaveBt = nullptr;
  QPushButton* CancelBt = nullptr;
  QPushButton* OpenBt = nullptr;
  QPushButton* OpenFolderBt = nullptr;
  // Shows a file or folder with the desktop's program; tests put their own here.
  std::function<bool(const std::filesystem::path&)> OpenPath;

  void SaveBtClick();
  void CancelBtClick();
  void OpenBtClick();
  void OpenFolderBtClick();
  bool Running() const { return job_ != nullptr; }

 signals:
  // The job has ended: written, cancelled or failed.
  void JobEnded();

 protected:
  void reject() override;

 private:
  void CreateControls();
  void Poll();
  void SetRunning(bool running);
  void ShowWritten();
  void Open(const std::filesystem::path& path);

  const AppState& state_;
  songbook::BookPlan plan_;
  SaveDialogs& dialogs_;
  std::unique_ptr<print::SongbookJob> job_;
  std::filesystem::path target_;   // of the job running or last written
  bool written_ = false;
  QTimer poll_;
};

}  // namespace zelvo
