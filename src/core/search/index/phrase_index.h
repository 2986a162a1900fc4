#pragma once
// A phrase index file (index_format.h) read in place: its header and tables are checked
// once, each posting list when a query reads it. A query of a case-free letters-only form
// gives the texts whose form holds every trigram of it, a superset of the texts that hold
// the form; the caller tests those with the phrase matcher. Whatever the bytes, a query
// gives either such a superset or nothing (then the caller scans every text).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/index/index_format.h"

namespace zelvo::search {

class PhraseIndex {
 public:
  // `bytes` stay valid while `owner` is held. nullptr, with the reason in `why` (English,
  // for the log), for bytes that are not a well-formed index of this version.
  static std::unique_ptr<PhraseIndex> FromBytes(std::string_view bytes, std::shared_ptr<const void> owner,
                                                std::string& why);

  const index_format::Header& GetHeader() const { return header_; }

  // The candidate texts, ascending, for `caseFreeForm` (LettersForm without case) of at
  // least kTrigramLength letters; nullopt when a list it needs is damaged or the form is
  // too short to look up.
  std::optional<std::vector<std::uint32_t>> Candidates(std::string_view caseFreeForm) const;

 private:
  PhraseIndex(std::string_view bytes, std::shared_ptr<const void> owner, const index_format::Header& header,
              std::vector<index_format::SegmentRecord> segments);
  // False when the segment's lists are damaged.
  bool SegmentCandidates(const index_format::SegmentRecord& segment, const std::vector<std::uint32_t>& grams,
                         std::vector<std::uint32_t>& found) const;

  std::string_view bytes_;
  std::shared_ptr<const void> owner_;
  index_format::Header header_;
  std::vector<index_format::SegmentRecord> segments_;
};

}  // namespace zelvo::search
