// The update window's application of a file: the states of its buttons, the worker thread
// that runs the engine, and the end of a run.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include "core/app/app_state.h"
#include "platform/system/user_library_update.h"
#include "ui/update/user_copy_notice.h"
#include "ui/text/qt_cp1251.h"
#include "ui/update/update_form.h"
#include "ui/update/update_messages.h"

namespace zelvo {
namespace {

constexpr int kStatisticsTop = 132;
constexpr int kStatisticsBottomMargin = 35;

}  // namespace

void TUpdateForm::EnterState(RunState state) {
  runState_ = state;
  const bool idle = state == RunState::Idle;
  UDTEd->setEnabled(idle);
  Browse->setEnabled(idle);
  UpdateBT->setEnabled(idle && !UDTEd->text().isEmpty());
  CancelUpdate->setText(idle ? "Закрыть" : "Отмена");
  CancelUpdate->setEnabled(state != RunState::CancelRequested);
}

void TUpdateForm::UpdateBTClick() {
  if (runState_ != RunState::Idle) return;
  EnterState(RunState::Running);
  cancel_ = false;
  if (!summaryDone_) CheckUpdateFile(true);
  StartApplication();
}

void TUpdateForm::CancelUpdateClick() {
  if (runState_ == RunState::Idle) {
    updateArchive_.CloseAll();
    done(1);
    return;
  }
  if (runState_ != RunState::Running) return;
  cancel_ = true;
  EnterState(RunState::CancelRequested);
}

// The engine runs on a worker thread; each of its reports comes back to this thread as a
// queued call, so the controls are only touched here.
void TUpdateForm::StartApplication() {
  if (setup_.CurrentSelection) std::tie(rememberedArtist_, rememberedAlbum_) = setup_.CurrentSelection();
  const auto later = [this](auto work) { QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection); };
  update::ApplyCallbacks callbacks;
  callbacks.Steps.OnEvent = [later, this](const update::UpdateEvent& event) {
    later([this, event] { ShowEvent(event); });
  };
  callbacks.Steps.OnProgress = [later, this](int position) {
    later([this, position] { ProgressBar->setValue(std::min(position, ProgressBar->maximum())); });
  };
  callbacks.Steps.CancelRequested = [this] { return cancel_.load(); };
  callbacks.OnWriting = [later, this](bool cancelled) {
    later([this, cancelled] {
      SetStatusLine(cancelled ? "Отмена..." : "Завершение...");
      CancelUpdate->setEnabled(false);  // the library is being written now
    });
  };
  const std::filesystem::path file = FilePath();
  if (!state_.LibraryUserCopy.empty()) AddLogLine(TimePrefix() + UserCopyNotice(state_));
  worker_ = std::thread([this, file, callbacks, later] {
    const update::ApplyResult result = ApplyUpdateForUser(state_, updateArchive_, file, setup_.Options, callbacks);
    later([this, result] { FinishUpdate(result); });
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
  if (worker_.joinable()) worker_.join();
  runState_ = RunState::Finished;
  using update::ApplyStatus;
  switch (result.Status) {
    case ApplyStatus::Refused: {
      const UpdateMessage message = CheckMessage(result.Check);
      LogUpdateMessage(message.Text, message.Kind);
      break;
    }
    case ApplyStatus::Failed:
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
      LogUpdateMessage(cancelled ? outcome + ".\r\nПрограмма обновлена не полностью и может работать некорректно"
                                 : outcome,
                       MessageKind::Information);
      SetStatusLine(outcome);
      break;
    }
  }
  EnterState(RunState::Idle);
  emit UpdateFinished();
}

void TUpdateForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The statistics fill the window below the buttons when it is made larger.
  Group2->setGeometry(11, kStatisticsTop, width() - 22, height() - kStatisticsTop - kStatisticsBottomMargin);
  Stat->setGeometry(6, 18, Group2->width() - 12, Group2->height() - 24);
}

}  // namespace zelvo
