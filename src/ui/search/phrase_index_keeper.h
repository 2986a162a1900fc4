#pragma once
// Keeps the phrase index of the open library ready for the search window: once the library
// is open, a thread of its own reads the index from the user's cache folder, or builds it
// there, while the window stays free; a label in the status bar says "Индексирование…" with
// the share done. Until the index is ready (and whenever it cannot be had: no usable cache
// folder, a full disk, a damaged file) the phrase search scans every text, and a line in
// the log says why; no message box.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "core/library/archive/pak_file.h"
#include "core/search/index/phrase_index.h"

#include <QLabel>
class QStatusBar;

namespace zelvo {

class PhraseIndexKeeper : public QObject {
  Q_OBJECT

 public:
  PhraseIndexKeeper(QStatusBar* status, QObject* parent);
  ~PhraseIndexKeeper() override;

  // On the archive's thread, each time the library has been opened: forgets the index of
  // the earlier state and gets the present one's. The archive may change only after Stop.
  void Start(const TPAKFile& archive, const std::string& key);
  // Stops the build (the file half written is removed) and forgets the index.
  void Stop();

 private:
  void Run(const TPAKFile& archive, std::shared_ptr<const ArchiveMapping> texts, std::string key,
           std::uint64_t generation);
  void ShowProgress();

  QPointer<QLabel> label_;  // the status bar may go first
  QTimer progressTimer_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::atomic<int> percent_{-1};  // -1: not building
  std::thread thread_;
};

// The index of the archive's present state, when it is ready; nullptr otherwise.
std::shared_ptr<const search::PhraseIndex> ReadyPhraseIndex(const TPAKFile& archive);

}  // namespace zelvo
