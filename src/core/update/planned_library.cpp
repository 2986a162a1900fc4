/*
 * Require reads only the small entries it needs, through FirstLineOf and BytesOf, which take a
 * planned entry's bytes from the plan's memory pieces or straight from the library or update file
 * at its planned offset. The last "version" reference found sound is kept, so a plan checked after
 * every step reads that entry only when the reference moves.
 */
#include "core/update/planned_library.h"

#include "core/library/archive/file_io.h"
#include "core/text/lines.h"
#include "core/update/update_file.h"

namespace zelvo::update {
namespace {

// Only the place is compared, never the bytes: the same source, offset and length stand for the
// same data.
bool SameData(const DataRef& a, const DataRef& b) {
  return a.Source == b.Source && a.Offset == b.Offset && a.Length == b.Length;
}

}  // namespace

PlannedLibraryCheck::PlannedLibraryCheck(const TPAKFile& library, const TPAKFile& update)
    : library_(library), update_(update), needsWelcomeText_(library.HasEntry(kRootInfoEntry)) {}

void PlannedLibraryCheck::Require(const LibraryPlan& plan, bool withScore) {
  const DataRef* version = plan.Find(kVersionEntry);
  if (!version) throw PlanError("the updated library would have no \"version\" and could not be opened");
  if (!soundVersion_ || !SameData(*soundVersion_, *version)) {
    // A "version" larger than kSmallControlEntryLimit gives nullopt, which never equals the format
    // text, so it is refused.
    if (FirstLineOf(plan, *version) != std::string(kFormatVersion))
      throw PlanError("the updated library's \"version\" would not be " + std::string(kFormatVersion) +
                      " and it could not be opened");
    soundVersion_ = *version;
  }
  if (needsWelcomeText_ && !plan.Has(kRootInfoEntry))
    throw PlanError("the updated library would have no \"" + std::string(kRootInfoEntry) + "\"");
  if (!withScore) return;
  const DataRef* score = plan.Find(kScoreEntry);
  // The size limit is tested first, so an oversized "score" is refused without being read.
  if (!score || score->Length > kSmallControlEntryLimit || !ParseScore(SplitLines(BytesOf(plan, *score))))
    throw PlanError("the updated library would have no \"score\" of three numbers");
}

std::optional<std::string> PlannedLibraryCheck::FirstLineOf(const LibraryPlan& plan, const DataRef& data) {
  if (data.Length > kSmallControlEntryLimit) return std::nullopt;
  const Lines lines = SplitLines(BytesOf(plan, data));
  return lines.empty() ? std::string() : lines.front();
}

std::string PlannedLibraryCheck::BytesOf(const LibraryPlan& plan, const DataRef& data) const {
  // For memory data, Offset is an index into MemoryPieces; at() throws on an index out of range.
  if (data.Source == DataSource::Memory) return plan.MemoryPieces().at(static_cast<std::size_t>(data.Offset));
  // Only entries of a few KB are read here: read alone, not through a map of the whole file.
  const TPAKFile& archive = data.Source == DataSource::Library ? library_ : update_;
  return archive.ActiveFile().ReadAt(data.Offset, static_cast<std::size_t>(data.Length));
}

}  // namespace zelvo::update
