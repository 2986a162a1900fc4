#pragma once
// Whether the library a plan describes would still open and serve as a library. An update
// that deletes or moves away "version" would leave a library the program refuses at its
// next start, with the update window out of reach to repair it; one that takes away the
// welcome text leaves a library without its first page. Both are refused before anything
// is written.
#include <optional>
#include <string>

#include "core/library/archive/pak_file.h"
#include "core/update/library_plan.h"

namespace zelvo::update {

class PlannedLibraryCheck {
 public:
  // `library` and `update` are the archives whose data the plan's entries point into.
  PlannedLibraryCheck(const TPAKFile& library, const TPAKFile& update);

  // Throws PlanError unless the planned library has a "version" whose first line is "2.1"
  // and, when the library has "Text/info" now, still has it; with `withScore`, also a
  // "score" of three numbers (an application writes "score" anew at its end).
  void Require(const LibraryPlan& plan, bool withScore);

 private:
  // The first line of a planned entry of at most a few KB; nullopt when it is larger.
  std::optional<std::string> FirstLineOf(const LibraryPlan& plan, const DataRef& data);
  std::string BytesOf(const LibraryPlan& plan, const DataRef& data) const;

  const TPAKFile& library_;
  const TPAKFile& update_;
  bool needsWelcomeText_ = false;
  // The "version" entry found sound last, so that a plan checked at every step reads it once.
  std::optional<DataRef> soundVersion_;
};

}  // namespace zelvo::update
