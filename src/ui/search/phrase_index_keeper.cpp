/*
 * Finds or builds the phrase index of the open archive on a std::thread and hands it to the search
 * through one process-wide ReadyIndex, under its mutex and tagged with the archive generation it
 * was made for. Start stops any earlier thread, primes the archive's name index and maps the texts
 * on the calling thread, then launches Run. Run reads the library's identity and names under a
 * lease, opens the cached index or writes and reopens it, and publishes it. Stop signals the
 * thread, joins it and clears what was published. A 250 ms timer on the owner's thread polls
 * running_ and percent_ to show or hide the status-bar label.
 */
#include "ui/search/phrase_index_keeper.h"

#include <QDebug>
#include <QStatusBar>
#include <mutex>

#include "core/library/catalogue/library_layout.h"
#include "core/search/index/index_store.h"
#include "core/search/index/library_identity.h"
#include "platform/system/search_index_folder.h"

namespace zelvo {
namespace {

// The index the keeper has made ready, for the archive generation it belongs to.
struct ReadyIndex {
  std::mutex mutex;
  std::shared_ptr<const search::PhraseIndex> index;
  std::uint64_t generation = 0;
};

ReadyIndex& Ready() {
  static ReadyIndex ready;
  return ready;
}

void Publish(std::shared_ptr<const search::PhraseIndex> index, std::uint64_t generation) {
  const std::lock_guard lock(Ready().mutex);
  Ready().index = std::move(index);
  Ready().generation = generation;
}

void LogNoIndex(const std::string& why) { qInfo().noquote() << "zelvo: the phrase search scans every text:" << QString::fromStdString(why); }

}  // namespace

std::shared_ptr<const search::PhraseIndex> ReadyPhraseIndex(const TPAKFile& archive) {
  const std::lock_guard lock(Ready().mutex);
  // A generation other than the archive's present one yields nullptr, so an index made for an
  // earlier state is never handed out; after Stop the published index is nullptr in any case.
  return Ready().generation == archive.Generation() ? Ready().index : nullptr;
}

PhraseIndexKeeper::PhraseIndexKeeper(QStatusBar* status, QObject* parent) : QObject(parent), label_(new QLabel(status)) {
  label_->setObjectName("IndexingStatus");
  label_->hide();
  status->addPermanentWidget(label_);
  progressTimer_.setInterval(250);
  connect(&progressTimer_, &QTimer::timeout, this, &PhraseIndexKeeper::ShowProgress);
}

// Joining here keeps the thread, which captures `this`, from outliving the keeper.
PhraseIndexKeeper::~PhraseIndexKeeper() { Stop(); }

void PhraseIndexKeeper::Stop() {
  // The build's progress callback in Run returns false once this is set.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // Reset after the join so that the next Start's build is not stopped at once.
  stop_ = false;
  Publish(nullptr, 0);
  progressTimer_.stop();
  // label_ is a QPointer and is null once the status bar has destroyed it.
  if (label_) label_->hide();
}

void PhraseIndexKeeper::Start(const TPAKFile& archive, const std::string& key) {
  Stop();
  if (!archive.IsOpen()) return;
  std::shared_ptr<const ArchiveMapping> texts;
  try {
    archive.HasEntry(kVersionEntry);  // the first lookup builds the name index, here rather than there
    texts = archive.MapForReading();
  } catch (const std::exception& error) {
    LogNoIndex(error.what());
    return;
  }
  running_ = true;
  // The archive is captured by reference, so it must stay unchanged until Stop. The generation is
  // taken now, so the published index is tagged with the state it was read from.
  thread_ = std::thread([this, &archive, texts, key, generation = archive.Generation()] {
    Run(archive, texts, key, generation);
    // Cleared only after Run has returned; ShowProgress then stops the timer and hides the label.
    running_ = false;
  });
  progressTimer_.start();
}

void PhraseIndexKeeper::Run(const TPAKFile& archive, std::shared_ptr<const ArchiveMapping> texts, std::string key,
                            std::uint64_t generation) {
  try {
    std::optional<search::index_format::LibraryIdentity> identity;
    std::unique_ptr<search::SearchLibrary> library;
    {
      // Held while the archive's names are read: closing or compacting the archive waits.
      const ArchiveMapping::Lease lease(*texts);
      // A lease that cannot be had ends Run without publishing anything and without a log line.
      if (!lease) return;
      identity = search::LibraryIdentityOf(archive);
      if (!identity) return;
      library = std::make_unique<search::SearchLibrary>(archive);
      library->ResolveTextSlots(archive);
    }
    const std::filesystem::path folder = SearchIndexFolder();
    // The expectation also carries the number of candidates, so an index for a different track
    // count is not taken as a match.
    const search::IndexExpectation expected{*identity, key, static_cast<std::uint32_t>(library->Candidates().size())};
    std::string why;
    std::shared_ptr<const search::PhraseIndex> index = search::OpenPhraseIndex(folder, expected, why);
    if (!index) {
      search::IndexBuildJob job;
      job.library = library.get();
      job.texts = texts.get();
      job.key = key;
      job.identity = *identity;
      job.progress = [this](std::size_t done, std::size_t total) {
        // For example, 250 done of 1000 gives 25. A total of 0 gives 100 and avoids a division by
        // zero.
        percent_ = total == 0 ? 100 : static_cast<int>(done * 100 / total);
        return !stop_.load();
      };
      // An empty result from the write ends Run without publishing and without a log line.
      if (search::WritePhraseIndex(folder, job).empty()) return;
      index = search::OpenPhraseIndex(folder, expected, why);
    }
    if (!index) return LogNoIndex(why);
    Publish(std::move(index), generation);
  } catch (const std::exception& error) {
    LogNoIndex(error.what());
  }
}

void PhraseIndexKeeper::ShowProgress() {
  const int percent = percent_.load();
  if (!label_) return;
  if (!running_) {
    progressTimer_.stop();
    label_->hide();
    // Back to -1, so the next build shows nothing until its first progress call.
    percent_ = -1;
    return;
  }
  // Still -1 while the thread is running but the build has not reported progress, for example
  // while an existing index is being opened.
  if (percent < 0) return;
  label_->setText(QString::fromUtf8("Индексирование… %1 %").arg(percent));
  label_->show();
}

}  // namespace zelvo
