/*
 * Runs WriteSongbookPdf on a thread of its own, started by the constructor, and turns refusals and
 * failures into Russian messages. The thread publishes progress in the atomics done_ and total_,
 * and reads stop_ inside the progress callback. It ends by storing outcome_, which the window
 * polls from its own thread. The destructor sets stop_ and joins, so destroying a running job
 * waits until the write has stopped.
 */
#include "ui/print/songbook_job.h"

#include <QFile>
#include <cerrno>

#include "core/io/atomic_file.h"
#include "ui/text/system_error_text.h"

namespace zelvo::print {
namespace {

QString NotSavedText(const std::filesystem::path& target) {
  return QStringLiteral("Не удалось сохранить файл \"%1\": ").arg(QFile::decodeName(target.c_str()));
}

QString KindText(FileKind kind) {
  switch (kind) {
    case FileKind::Folder:
      return QStringLiteral("папка");
    case FileKind::CharacterDevice:
    case FileKind::BlockDevice:
      return QStringLiteral("устройство");
    case FileKind::Fifo:
      return QStringLiteral("именованный канал");
    case FileKind::Socket:
      return QStringLiteral("сокет");
    case FileKind::Regular:
    case FileKind::Other:
      break;
  }
  return QStringLiteral("особый файл");
}

// Missing rights on the folder are named with that folder. Every other case, including other
// FolderDenied errors, falls back to the system's text for the error number.
QString ReasonText(const OutputCheck& check) {
  switch (check.Problem) {
    case OutputProblem::IsKeptFile:
      return QStringLiteral("это файл библиотеки");
    case OutputProblem::NotRegularFile:
      return QStringLiteral("это не обычный файл, а %1").arg(KindText(check.Kind));
    case OutputProblem::FolderDenied:
      if (check.SystemError == EACCES || check.SystemError == EPERM)
        return QStringLiteral("нет прав на запись в папку \"%1\"").arg(QFile::decodeName(check.Folder.c_str()));
      break;
    case OutputProblem::TargetDenied:
    case OutputProblem::None:
      break;
  }
  return SystemErrorText(check.SystemError);
}

}  // namespace

QString OutputRefusalText(const std::filesystem::path& target, const OutputCheck& check) {
  return NotSavedText(target) + ReasonText(check) + QLatin1Char('.');
}

SongbookJob::SongbookJob(SongbookRequest request, std::filesystem::path target)
    : request_(std::move(request)), target_(std::move(target)) {
  // A first estimate of two steps per item. It stands until the first progress call replaces it
  // with the drawer's own total.
  total_ = 2 * static_cast<int>(request_.Plan.Items.size());
  // Started last, once request_ and target_ are set, because Run reads both.
  thread_ = std::thread([this] { Run(); });
}

SongbookJob::~SongbookJob() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void SongbookJob::Run() {
  const BookProgress progress = [this](int done, int total) {
    done_ = done;
    total_ = total;
    // Returning false asks the drawer to stop; it then throws BookCancelled.
    return !stop_;
  };
  try {
    WriteSongbookPdf(request_, target_, progress);
    // In every branch, error_ is written before outcome_ is stored. Reading Error after seeing
    // Failed therefore finds the message already complete.
    outcome_ = JobOutcome::Written;
  } catch (const BookCancelled&) {
    outcome_ = JobOutcome::Cancelled;
  } catch (const OutputRefusedError& e) {
    error_ = OutputRefusalText(target_, e.Check());
    outcome_ = JobOutcome::Failed;
  } catch (const FileWriteError& e) {
    error_ = NotSavedText(target_) + SystemErrorText(e.SystemError()) + QLatin1Char('.');
    outcome_ = JobOutcome::Failed;
  } catch (const std::exception&) {
    error_ = NotSavedText(target_) + QStringLiteral("не удалось составить PDF-файл.");
    outcome_ = JobOutcome::Failed;
  }
}

}  // namespace zelvo::print
