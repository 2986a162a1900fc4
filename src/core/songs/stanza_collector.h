#pragma once
// Collects lines into stanzas, as every reader of lyrics needs: an empty line closes the
// stanza in hand, and so does the start or end of a refrain; a stanza that follows the one
// before it with no empty line between is attached to it.
#include <vector>

#include "core/songs/song.h"

namespace zelvo::songs {

class StanzaCollector {
 public:
  void Line(std::string line);
  void Gap();                  // an empty line
  void Refrain(bool inside);   // the lines from here on are (or are no longer) a refrain
  bool InRefrain() const { return refrain_; }
  // The stanzas closed so far and the one in hand; the collector is empty afterwards.
  std::vector<Stanza> Finish();
  // The refrain stanzas closed last (for a ChordPro {chorus} that repeats them).
  const std::vector<Stanza>& LastRefrain() const { return lastRefrain_; }

 private:
  void Close();

  std::vector<Stanza> stanzas_;
  Stanza current_;
  std::vector<Stanza> lastRefrain_;
  bool refrain_ = false;
  bool gap_ = false;
  bool refrainOpen_ = false;  // lastRefrain_ is being collected anew
};

}  // namespace zelvo::songs
