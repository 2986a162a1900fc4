#include "ui/print/songbook_job.h"

#include <QFile>

#include "core/io/atomic_file.h"
#include "ui/text/system_error_text.h"

namespace zelvo::print {
namespace {

QString NotSavedText(const std::filesystem::path& target) {
  return QStringLiteral("Не удалось сохранить файл \"%1\": ").arg(QFile::decodeName(target.c_str()));
}

}  // namespace

SongbookJob::SongbookJob(SongbookRequest request, std::filesystem::path target)
    : request_(std::move(request)), target_(std::move(target)) {
  total_ = 2 * static_cast<int>(request_.Plan.Items.size());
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
    return !stop_;
  };
  try {
    WriteSongbookPdf(request_, target_, progress);
    outcome_ = JobOutcome::Written;
  } catch (const BookCancelled&) {
    outcome_ = JobOutcome::Cancelled;
  } catch (const FileWriteError& e) {
    error_ = NotSavedText(target_) + SystemErrorText(e.SystemError()) + QLatin1Char('.');
    outcome_ = JobOutcome::Failed;
  } catch (const std::exception&) {
    error_ = NotSavedText(target_) + QStringLiteral("не удалось составить PDF-файл.");
    outcome_ = JobOutcome::Failed;
  }
}

}  // namespace zelvo::print
