#include "ui/search/library_readers.h"

#include "ui/search/phrase_index_keeper.h"

namespace zelvo {

LibraryReaders::LibraryReaders(AppState& state, QStatusBar* status, QObject* parent)
    : QObject(parent), state_(state), indexKeeper_(new PhraseIndexKeeper(status, this)) {}

void LibraryReaders::Start() {
  state_.Search.BuildAhead(state_.PakFile);
  indexKeeper_->Start(state_.PakFile, state_.TextKey);
}

void LibraryReaders::AroundChange(const std::function<void()>& change) {
  indexKeeper_->Stop();  // it reads the library from a thread of its own
  change();
  if (state_.PakFile.IsOpen()) Start();
}

}  // namespace zelvo
