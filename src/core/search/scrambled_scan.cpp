#include "core/search/scrambled_scan.h"

#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "core/library/catalogue/text_entries.h"
#include "core/search/scrambled_marks.h"
#include "core/search/search_text.h"

namespace zelvo::search {
namespace {

constexpr unsigned char kSpecial = 1;  // below every letter; 0 means "dropped"
constexpr unsigned char kYoLower = 0xB8;
constexpr unsigned char kCaseBit = 0x20;  // tells a-z from A-Z and а-я from А-Я

// A stored line break or zero changes how the bytes are split and joined before decoding,
// and a decoded zero ends the text: both are left to the exact, slower decoding.
bool NeedsSlowPath(unsigned char stored, unsigned char decoded) {
  return stored == '\r' || stored == '\n' || stored == '\0' || decoded == '\0';
}

// How often a letter comes in song texts, per thousand letters; the fewer places the scan
// stops at, the less it reads letter by letter. Prose tables put й among the rarer letters,
// but in verse it ends most possessives and adjectives (мой, твой, новый): it counts as
// common here. Latin letters count as rare.
int LetterFrequency(unsigned char letter) {
  static constexpr std::array<int, 32> kCyrillic = {80, 16, 45, 17, 30, 85, 9,  16, 74, 25, 35, 44, 32, 67, 110, 28,
                                                    47, 55, 63, 26, 3,  10, 5,  14, 7,  4,  1,  19, 17, 3,  6,   20};
  if (letter >= 0xC0) return kCyrillic[(letter | kCaseBit) - 0xE0];
  return 5;
}

}  // namespace

ScrambledTextScanner::ScrambledTextScanner(std::string_view key, bool caseSensitive)
    : key_(key), caseSensitive_(caseSensitive), rows_(key.empty() ? 1 : key.size()) {
  const LetterTable& fold = LetterFold(caseSensitive);
  tables_.resize(rows_ * 256);
  for (std::size_t row = 0; row < rows_; ++row) {
    const auto keyByte = static_cast<unsigned char>(key.empty() ? 0 : key[row]);
    for (int stored = 0; stored < 256; ++stored) {
      const auto decoded = static_cast<unsigned char>(stored - keyByte);
      tables_[row * 256 + static_cast<std::size_t>(stored)] =
          NeedsSlowPath(static_cast<unsigned char>(stored), decoded) ? kSpecial : fold[decoded];
    }
  }
  keyStream_.resize(rows_ + kMarkStreamSlack);
  rowWrap_.resize(keyStream_.size());
  for (std::size_t at = 0; at < keyStream_.size(); ++at) {
    keyStream_[at] = static_cast<unsigned char>(key.empty() ? 0 : key[at % rows_]);
    rowWrap_[at] = static_cast<std::uint32_t>(at % rows_);
  }
}

bool ScrambledTextScanner::Contains(std::string_view stored, std::string_view phraseForm, std::string& scratch) const {
  if (phraseForm.empty()) return false;
  // The anchor is the rarest letter whose every spelling is one byte or its other case:
  // all but the one Ё and ё fold into.
  const unsigned char yoForm = LetterFold(caseSensitive_)[kYoLower];
  std::optional<std::size_t> anchor;
  for (std::size_t at = 0; at < phraseForm.size(); ++at) {
    const auto letter = static_cast<unsigned char>(phraseForm[at]);
    if (letter == yoForm) continue;
    if (!anchor || LetterFrequency(letter) < LetterFrequency(static_cast<unsigned char>(phraseForm[*anchor]))) {
      anchor = at;
    }
  }
  if (!anchor) return ContainsByTables(stored, phraseForm, scratch);
  switch (ScanFromAnchor(stored, phraseForm, *anchor)) {
    case Verdict::Found:
      return true;
    case Verdict::Absent:
      return false;
    case Verdict::Slow:
      break;
  }
  return ContainsSlowly(stored, phraseForm);
}

ScrambledTextScanner::Verdict ScrambledTextScanner::ScanFromAnchor(std::string_view stored,
                                                                   std::string_view phraseForm,
                                                                   std::size_t anchor) const {
  const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
  MarkQuery query;
  query.keyStream = keyStream_.data();
  query.keyLength = rows_;
  query.rowWrap = rowWrap_.data();
  // Without case, the letter and its other case differ in one bit only: set it on both sides.
  query.foldMask = caseSensitive_ ? 0 : kCaseBit;
  query.target = static_cast<unsigned char>(static_cast<unsigned char>(phraseForm[anchor]) | query.foldMask);
  for (MarkedRun run{0, 0, 0, 0, 1 % rows_};;) {
    run = NextMarkedRun(in, run.end, stored.size(), query, run.rowOfEnd);
    if (run.marks == 0) return Verdict::Absent;
    for (std::uint64_t marks = run.marks; marks != 0; marks &= marks - 1) {
      const auto offset = static_cast<std::size_t>(std::countr_zero(marks));
      const Verdict verdict = MatchesAround(stored, run.begin + offset, rowWrap_[run.rowOfBegin + offset],
                                            phraseForm, anchor);
      if (verdict == Verdict::Slow) return verdict;
      if (verdict == Verdict::Found) {
        // Found, unless something after it sends the whole text the slow way. Looking for a
        // decoded zero marks exactly those bytes.
        MarkQuery slowOnly = query;
        slowOnly.foldMask = 0;
        slowOnly.target = 0;
        const std::size_t next = run.begin + offset + 1;
        return NextMarkedRun(in, next, stored.size(), slowOnly, rowWrap_[run.rowOfBegin + offset + 1]).marks == 0
                   ? Verdict::Found
                   : Verdict::Slow;
      }
    }
  }
}

// Reads the letters from the marked byte on, then back from it, against the phrase's form
// from its anchor letter on, then back from it.
ScrambledTextScanner::Verdict ScrambledTextScanner::MatchesAround(std::string_view stored, std::size_t at,
                                                                  const std::size_t anchorRow,
                                                                  std::string_view phraseForm,
                                                                  std::size_t anchor) const {
  std::size_t row = anchorRow;
  for (std::size_t letter = anchor, from = at; letter < phraseForm.size(); ++from) {
    if (from == stored.size()) return Verdict::Absent;
    const unsigned char value = Letter(stored, from, row);
    if (value == kSpecial) return Verdict::Slow;
    if (value != 0) {
      if (value != static_cast<unsigned char>(phraseForm[letter])) return Verdict::Absent;
      ++letter;
    }
    if (++row == rows_) row = 0;
  }
  row = anchorRow;
  for (std::size_t letter = anchor, from = at; letter > 0;) {
    if (from == 0) return Verdict::Absent;
    --from;
    row = row == 0 ? rows_ - 1 : row - 1;
    const unsigned char value = Letter(stored, from, row);
    if (value == kSpecial) return Verdict::Slow;
    if (value != 0) {
      if (value != static_cast<unsigned char>(phraseForm[letter - 1])) return Verdict::Absent;
      --letter;
    }
  }
  return Verdict::Found;
}

bool ScrambledTextScanner::ContainsByTables(std::string_view stored, std::string_view phraseForm,
                                            std::string& scratch) const {
  if (scratch.size() < stored.size()) scratch.resize(stored.size());
  const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
  auto* out = reinterpret_cast<unsigned char*>(scratch.data());
  const unsigned char* tables = tables_.data();
  const std::size_t size = stored.size();
  std::size_t letters = 0;
  unsigned special = 0;
  // Every byte is written, and the count moves on only for letters: no branch per byte.
  const auto step = [&](std::size_t at, std::size_t row) {
    const unsigned char value = tables[row * 256 + in[at]];
    out[letters] = value;
    letters += value > kSpecial;
    special |= value == kSpecial;
  };
  std::size_t at = 0;
  std::size_t row = 1 % rows_;
  for (; at < size && row != 0; ++at) {
    step(at, row);
    if (++row == rows_) row = 0;
  }
  // Whole turns of the key from its first byte.
  for (; at + rows_ <= size; at += rows_) {
    for (std::size_t r = 0; r < rows_; ++r) step(at + r, r);
  }
  for (std::size_t r = 0; at < size; ++at, ++r) step(at, r);
  if (special != 0) return ContainsSlowly(stored, phraseForm);
  return letters >= phraseForm.size() &&
         memmem(out, letters, phraseForm.data(), phraseForm.size()) != nullptr;
}

bool ScrambledTextScanner::ContainsSlowly(std::string_view stored, std::string_view phraseForm) const {
  return LinesContainForm(DropByProductLine(DecodeScrambledBytes(stored, key_)), phraseForm, caseSensitive_);
}

}  // namespace zelvo::search
