#pragma once
// A songbook written on a thread of its own, so the window keeps answering: the window
// reads the progress on its timer and may ask the job to stop; a stopped or failed job
// leaves no file.
#include <QString>
#include <atomic>
#include <filesystem>
#include <thread>

#include "ui/print/songbook_pdf.h"

namespace zelvo::print {

// Why a book may not be written at `target`, in Russian: "Не удалось сохранить файл ...: ...".
QString OutputRefusalText(const std::filesystem::path& target, const OutputCheck& check);

enum class JobOutcome { Running, Written, Cancelled, Failed };

class SongbookJob {
 public:
  // The archive the request names must stay as it is until the job has finished.
  SongbookJob(SongbookRequest request, std::filesystem::path target);
  ~SongbookJob();  // stops the job and waits for it
  SongbookJob(const SongbookJob&) = delete;
  SongbookJob& operator=(const SongbookJob&) = delete;

  void RequestStop() { stop_ = true; }
  JobOutcome Outcome() const { return outcome_; }
  int Done() const { return done_; }
  int Total() const { return total_; }
  // Why a failed job failed, in Russian; read once Outcome is Failed.
  const QString& Error() const { return error_; }

 private:
  void Run();

  SongbookRequest request_;
  std::filesystem::path target_;
  std::atomic<bool> stop_{false};
  std::atomic<int> done_{0};
  std::atomic<int> total_{0};
  std::atomic<JobOutcome> outcome_{JobOutcome::Running};
  QString error_;  // written before outcome_ becomes Failed
  std::thread thread_;
};

}  // namespace zelvo::print
