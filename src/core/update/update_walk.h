#pragma once
// The steps of an application in their fixed order: deletions, copies, moves, covers,
// large covers, the welcome text, then each artist's description and picture and each
// album's description, track list and track texts. Here they change a LibraryPlan; the
// library itself is written afterwards, in one go.
#include <functional>
#include <string>

#include "core/library/archive/pak_file.h"
#include "core/update/library_plan.h"

namespace zelvo::update {

// What the update window logs or shows while the steps run. Texts are windows-1251.
struct UpdateEvent {
  enum class Kind {
    Preparing,            // "Подготовка к обновлению..."
    Covers,               // "Добавление/Обновление обложек..."
    Texts,                // "Добавление/Обновление текстов..."
    ArtistTexts,          // the status line names Artist
    TrackAdded,           // Artist - Track (Album)
    SameSourceAndTarget,  // a copy or move onto its own source (Line), left alone
  };
  Kind What = Kind::Preparing;
  std::string Artist;
  std::string Album;
  std::string Track;
  std::string Line;
};

struct WalkCallbacks {
  std::function<void(const UpdateEvent&)> OnEvent;
  // The progress position after a step that advances it.
  std::function<void(int)> OnProgress;
  // Read at every check point; true ends the steps there.
  std::function<bool()> CancelRequested;
};

enum class WalkEnd { Completed, Cancelled };

// Runs the steps of the update archive `update` over `plan`. Throws PlanError when the
// update names an entry it does not hold, a name that breaks the entry-name rules or does
// not fit, or has a control entry larger than its limit; ArchiveError when the update
// cannot be read.
WalkEnd WalkUpdate(const TPAKFile& update, LibraryPlan& plan, const WalkCallbacks& callbacks);

// What a completed or cancelled application adds at the end: the record "update/" + date
// (only when completed) and a new "score" with the library's counts after the steps.
void FinishPlan(LibraryPlan& plan, const std::string& date, bool completed);

}  // namespace zelvo::update
