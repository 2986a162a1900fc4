#pragma once
// The update window: the user names an update file, the window checks it and writes its
// summary into the update log, and "Обновить" applies it to the library. The check and the
// application run on a worker thread, so the window keeps repainting and "Отмена" stays
// usable; the worker reports back to this thread. While it runs, AppState::UpdateRunning
// tells the rest of the program to leave the library alone.
#include <QDialog>
#include <QFont>
#include <QMargins>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/library/archive/pak_file.h"
#include "core/update/apply_update.h"
#include "platform/startup/platform_services.h"
#include "ui/windows/link_label.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zelvo {

struct AppState;
class ReadOnlyTextMenu;

// What the window needs from the program.
struct UpdateFormSetup {
  AppState* State = nullptr;  // PakFile is the library the update is applied to
  MessageDialog* Messages = nullptr;
  update::UpdateOptions Options;  // -allupdate, -allversionupdate
  // -updatefile[path]: the file checked when the window is first shown.
  std::optional<QString> CommandLineFile;
  // The texts of the main window's artist and album boxes.
  std::function<std::pair<QString, QString>()> CurrentSelection;
  // Reloads the main window and selects the artist and album again when they exist.
  std::function<void(const QString& artist, const QString& album)> ReloadLibrary;
  // The file chosen in the open dialog; empty when cancelled. Null: the real dialog.
  std::function<QString()> ChooseFile;
};

class TUpdateForm : public QDialog {
  Q_OBJECT
 public:
  enum class RunState { Idle, Checking, Running, CancelRequested, Finished };

  TUpdateForm(const UpdateFormSetup& setup, QWidget* owner);
  ~TUpdateForm() override;

  QGroupBox* Group1 = nullptr;
  QLineEdit* UDTEd = nullptr;
  QPushButton* Browse = nullptr;
  QLabel* Lbl = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QGroupBox* Group2 = nullptr;
  QPlainTextEdit* Stat = nullptr;
  LinkLabel* Label1 = nullptr;
  QPushButton* UpdateBT = nullptr;
  QPushButton* CancelUpdate = nullptr;
  QMenu* UDTEd_Menu = nullptr;
  QAction* Cut_EditMenu = nullptr;
  QAction* Copy_ArtistMenu = nullptr;
  QAction* Paste_ArtistMenu = nullptr;
  QAction* Delete_EditMenu = nullptr;
  ReadOnlyTextMenu* Stat_Menu = nullptr;

  RunState State() const { return runState_; }

  // Checks the named file with its summary on the worker; CheckEnded follows.
  void CheckUpdateFile();
  void LogUpdateMessage(const QString& text, MessageKind kind);

  // Handlers.
  void FormActivate();
  void UDTEdChange();
  void UDTEdKeyPress();
  void BrowseClick();
  void UDTEd_MenuPopup();
  void UpdateBTClick();
  void CancelUpdateClick();
  void Label1Click();
  void Stat_MenuPopup();

 signals:
  // The application has ended and the window is back to Idle.
  void UpdateFinished();
  // A check started by CheckUpdateFile has ended, its summary or message shown.
  void CheckEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateMenus();
  void SetStatisticsShown(bool shown);
  // The outer size for the statistics shown or hidden, with the frame as far as it is known.
  void ApplyWindowSize();
  void FollowFrame();
  void CheckFrameLater();
  void AddLogLine(const QString& line);
  // A long line broken into lines that show whole in the narrowest log.
  void AddWrappedLogLine(const QString& line);
  int LeastLogWidth() const;
  // Lbl's text, in a smaller bold font when the long ones would not fit its width.
  void SetStatusLine(const QString& text);
  void WriteSummary(const update::CheckResult& check);
  // The summary of a file that passed, or the message of its refusal.
  void ShowCheck(const update::CheckResult& check);
  void EnterState(RunState state);
  void StartApplication(bool checkFirst);
  void StartWorker(std::function<void()> work);
  void JoinWorker();
  // Runs `work` on this window's thread, after what is queued before it.
  void Later(std::function<void()> work);
  void ShowEvent(const update::UpdateEvent& event);
  void FinishUpdate(const update::ApplyResult& result);
  std::filesystem::path FilePath() const;

  UpdateFormSetup setup_;
  AppState& state_;
  TPAKFile updateArchive_;
  RunState runState_ = RunState::Idle;
  bool activated_ = false;
  QMargins appliedFrame_;  // the window manager's frame that the size was last set with
  int frameChecks_ = 0;    // checks of the frame still to come after the size was set
  bool summaryDone_ = false;
  std::string updateDate_;
  QString rememberedArtist_;
  QString rememberedAlbum_;
  std::atomic<bool> cancel_ = false;
  std::thread worker_;
  QFont statusFont_;
};

}  // namespace zelvo
