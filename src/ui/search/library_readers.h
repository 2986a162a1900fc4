#pragma once
// What reads the open library in the background for the search: the walk of every track,
// built ahead so that the first search finds it ready, and the phrase index. Whatever may
// replace the library file runs through AroundChange, so that no reading overlaps it.
#include <QObject>
#include <functional>

#include "core/app/app_state.h"

class QStatusBar;

namespace zelvo {

class PhraseIndexKeeper;

class LibraryReaders : public QObject {
  Q_OBJECT

 public:
  LibraryReaders(AppState& state, QStatusBar* status, QObject* parent);

  // After a library has been opened (and its first lists shown, so that nothing is taken
  // from them).
  void Start();
  // Runs `change` with the phrase index's reading stopped, then starts again on what the
  // change left.
  void AroundChange(const std::function<void()>& change);

 private:
  AppState& state_;
  PhraseIndexKeeper* indexKeeper_;  // a child
};

}  // namespace zelvo
