// The update window's application of a file: the states of its buttons, the worker thread
// that runs the engine, and the end of a run.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/app/app_state.h"
#include "platform/system/user_library_update.h"
#include "ui/update/user_copy_notice.h"
#include "ui/text/qt_cp1251.h"
#include "ui/update/update_form.h"
#include "ui/update/update_messages.h"

namespace zelvo {

// The button states follow each state. The name box, Browse and Update work only in Idle. The last
// button reads "Закрыть" in Idle and Checking, and "Отмена" otherwise.
void TUpdateForm::EnterState(RunState state) {
  runState_ = state;
  const bool idle = state == RunState::Idle;
  UDTEd->setEnabled(idle);
  Browse->setEnabled(idle);
  UpdateBT->setEnabled(idle && !UDTEd->text().isEmpty());
  const bool closes = idle || state == RunState::Checking;
  CancelUpdate->setText(closes ? "Закрыть" : "Отмена");
  // Disabled while checking and after a cancel has been requested. A second click would have no
  // effect.
  CancelUpdate->setEnabled(state != RunState::CancelRequested && state != RunState::Checking);
}

void TUpdateForm::UpdateBTClick() {
  if (runState_ != RunState::Idle) return;
  EnterState(RunState::Running);
  // Cleared before each run, because the destructor or an earlier cancel may have left it set.
  cancel_ = false;
  StartApplication(!summaryDone_);
}

void TUpdateForm::StartWorker(std::function<void()> work) {
  // Assigning to a std::thread that is still joinable calls std::terminate, so any earlier worker
  // is joined first.
  JoinWorker();
  // Set before the thread starts, so the rest of the program sees it for the whole run.
  state_.UpdateRunning = true;
  worker_ = std::thread(std::move(work));
}

void TUpdateForm::JoinWorker() {
  if (worker_.joinable()) worker_.join();
  state_.UpdateRunning = false;
}

void TUpdateForm::Later(std::function<void()> work) {
  // The queued call runs in this window's event loop, after calls posted before it, whatever
  // thread posts it.
  QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void TUpdateForm::CancelUpdateClick() {
  // In Idle the button reads "Закрыть" and closes the window.
  if (runState_ == RunState::Idle) {
    updateArchive_.CloseAll();
    done(1);
    return;
  }
  // Checking, CancelRequested and Finished ignore the click.
  if (runState_ != RunState::Running) return;
  cancel_ = true;
  EnterState(RunState::CancelRequested);
}

// The engine runs on a worker thread; each of its reports comes back to this thread as a
// queued call, so the controls are only touched here. A file not yet summarised is checked
// first, with its summary, as Enter in the file name would.
void TUpdateForm::StartApplication(bool checkFirst) {
  // The selection is taken before the run, so that ReloadLibrary can select it again afterwards.
  if (setup_.CurrentSelection) std::tie(rememberedArtist_, rememberedAlbum_) = setup_.CurrentSelection();
  update::ApplyCallbacks callbacks;
  callbacks.Steps.OnEvent = [this](const update::UpdateEvent& event) { Later([this, event] { ShowEvent(event); }); };
  callbacks.Steps.OnProgress = [this](int position) {
    Later([this, position] { ProgressBar->setValue(std::min(position, ProgressBar->maximum())); });
  };
  // Polled by the engine on the worker thread, which is why cancel_ is atomic.
  callbacks.Steps.CancelRequested = [this] { return cancel_.load(); };
  callbacks.OnWriting = [this](bool cancelled) {
    Later([this, cancelled] {
      SetStatusLine(cancelled ? "Отмена..." : "Завершение...");
      // Cancelling is no longer offered once the library is being written.
      CancelUpdate->setEnabled(false);  // the library is being written now
    });
  };
  const std::filesystem::path file = FilePath();
  if (!state_.LibraryUserCopy.empty()) AddWrappedLogLine(TimePrefix() + UserCopyNotice(state_));
  StartWorker([this, file, callbacks, checkFirst] {
    if (checkFirst) {
      const update::CheckResult check = update::CheckUpdateFile(updateArchive_, state_.PakFile, file, setup_.Options);
      // The check's summary is posted ahead of the application's events, so it appears in the log
      // first.
      Later([this, check] { ShowCheck(check); });
    }
    const update::ApplyResult result =
        ApplyUpdateForUser(state_, updateArchive_, file, setup_.Options, callbacks);
    Later([this, result] { FinishUpdate(result); });
  });
}

void TUpdateForm::ShowEvent(const update::UpdateEvent& event) {
  using Kind = update::UpdateEvent::Kind;
  switch (event.What) {
    case Kind::Preparing:
      AddLogLine(TimePrefix() + "Подготовка к обновлению...");
      SetStatusLine("Подготовка к обновлению...");
      break;
    case Kind::Covers:
      AddLogLine(TimePrefix() + "Добавление/Обновление обложек...");
      SetStatusLine("Добавление/Обновление обложек...");
      break;
    case Kind::Texts:
      AddLogLine(TimePrefix() + "Добавление/Обновление текстов...");
      SetStatusLine("Добавление/Обновление текстов...");
      break;
    case Kind::ArtistTexts: SetStatusLine("Добавление/Обновление: " + FromCp1251(event.Artist) + "..."); break;
    case Kind::TrackAdded:
      AddLogLine(TimePrefix() + "Добавлено: " + FromCp1251(event.Artist) + " - " + FromCp1251(event.Track) + " (" +
                 FromCp1251(event.Album) + ")");
      break;
    case Kind::SameSourceAndTarget:
      AddLogLine(TimePrefix() + "Пропущено (запись копируется в саму себя): " + FromCp1251(event.Line));
      break;
  }
}

void TUpdateForm::FinishUpdate(const update::ApplyResult& result) {
  // The worker posted this call as its last act, so the join is brief and clears UpdateRunning.
  JoinWorker();
  runState_ = RunState::Finished;
  using update::ApplyStatus;
  switch (result.Status) {
    case ApplyStatus::Refused: {
      const UpdateMessage message = CheckMessage(result.Check);
      LogUpdateMessage(message.Text, message.Kind);
      break;
    }
    case ApplyStatus::Failed:
      // After a failure, the main window is reloaded only when the library file was replaced and
      // is open.
      if (result.LibraryReplaced && result.LibraryOpen && setup_.ReloadLibrary) {
        setup_.ReloadLibrary(rememberedArtist_, rememberedAlbum_);
      }
      SetStatusLine("Обновление не выполнено");
      LogUpdateMessage(ApplyFailureText(result), MessageKind::Error);
      break;
    case ApplyStatus::Completed:
    case ApplyStatus::Cancelled: {
      const bool cancelled = result.Status == ApplyStatus::Cancelled;
      ProgressBar->setValue(ProgressBar->maximum());
      if (setup_.ReloadLibrary) setup_.ReloadLibrary(rememberedArtist_, rememberedAlbum_);
      const QString outcome = cancelled ? "Обновление отменено пользователем" : "Программа успешно обновлена!";
      // A cancelled run also warns that the program is only partly updated.
      LogUpdateMessage(cancelled ? outcome + ".\r\nПрограмма обновлена не полностью и может работать некорректно"
                                 : outcome,
                       MessageKind::Information);
      SetStatusLine(outcome);
      if (result.OtherNamesKeepingOld > 0) AddLogLine(TimePrefix() + OtherNamesText(result.OtherNamesKeepingOld));
      break;
    }
  }
  // Returns to Idle so that UpdateFinished's receivers see a usable window.
  EnterState(RunState::Idle);
  emit UpdateFinished();
}

}  // namespace zelvo
