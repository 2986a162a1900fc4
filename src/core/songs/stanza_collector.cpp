/*
 * Line adds to the stanza in hand, while Gap, Refrain and Finish close it through Close. Close
 * ignores an empty stanza, marks refrain and attachment, and gathers the latest run of refrain
 * stanzas.
 */
#include "core/songs/stanza_collector.h"

namespace zelvo::songs {

void StanzaCollector::Line(std::string line) { current_.Text.push_back(std::move(line)); }

void StanzaCollector::Gap() {
  Close();
  gap_ = true;
}

void StanzaCollector::Refrain(bool inside) {
  Close();
  // Entering a refrain makes its first closed stanza start a new LastRefrain run.
  if (inside && !refrain_) refrainOpen_ = false;
  refrain_ = inside;
}

std::vector<Stanza> StanzaCollector::Finish() {
  Close();
  std::vector<Stanza> stanzas = std::move(stanzas_);
  *this = {};
  return stanzas;
}

void StanzaCollector::Close() {
  if (current_.Text.empty()) return;
  current_.Refrain = refrain_;
  current_.Attached = !stanzas_.empty() && !gap_;
  if (refrain_) {
    if (!refrainOpen_) lastRefrain_.clear();
    refrainOpen_ = true;
    lastRefrain_.push_back(current_);
  }
  stanzas_.push_back(std::move(current_));
  current_ = {};
  gap_ = false;
}

}  // namespace zelvo::songs
