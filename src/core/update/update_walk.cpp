/*
 * Walk runs an update's steps over a LibraryPlan in a fixed order, reading control entries through
 * ControlLines and placing update entries by offset and length; nothing is written to the library
 * here. A cancel request, polled at check points, throws Cancelled out to WalkUpdate and leaves
 * the steps already run in the plan. FinishPlan then adds the record and a recounted score.
 */
#include "core/update/update_walk.h"

#include "core/library/catalogue/library_tree.h"
#include "core/text/case_fold.h"
#include "core/text/cp1251.h"
#include "core/update/operation_line.h"
#include "core/update/update_file.h"

namespace zelvo::update {
namespace {

// Ends the walk from inside a step; caught by WalkUpdate.
struct Cancelled {};

class Walk {
 public:
  Walk(const TPAKFile& update, LibraryPlan& plan, const WalkCallbacks& callbacks)
      : update_(update), plan_(plan), callbacks_(callbacks) {}

  void Run() {
    Emit(UpdateEvent::Kind::Preparing);
    Deletions();
    Transfers(kCopyEntry, false);
    Transfers(kMoveEntry, true);
    Emit(UpdateEvent::Kind::Covers);
    Covers(kImagesFolder);
    Covers(kBigImagesFolder);
    if (update_.HasEntry(kRootInfoEntry)) {
      Replace(std::string(kRootInfoEntry));
      Advance();
    }
    Emit(UpdateEvent::Kind::Texts);
    for (const std::string& artist : ListArchiveDir(update_, kTextFolder, "dir")) Artist(artist);
  }

 private:
  void Deletions() {
    // An update with no "delete" entry yields no lines, so this step does nothing.
    for (const std::string& line : Lines(kDeleteEntry)) {
      plan_.Delete(line);
      Advance();
      Check();
    }
  }

  // Copies (and, for moves, removes the source afterwards). A target that is the source
  // itself, in any letter case, is left alone: removing the source would remove the only
  // copy.
  void Transfers(std::string_view entry, bool removeSource) {
    for (const std::string& text : Lines(entry)) {
      const OperationLine line = ParseOperationLine(text);
      // Whether or not the event is emitted, such a line copies and removes nothing.
      if (EqualNoCaseCp1251(line.Source, line.TargetEntry())) {
        if (plan_.Has(line.Source)) Emit(UpdateEvent::Kind::SameSourceAndTarget, {}, {}, {}, text);
        Check();
        continue;
      }
      // A copy happens only when the source exists and the target does not; an existing target
      // keeps its bytes.
      if (const DataRef* source = plan_.Find(line.Source); source && !plan_.Has(line.TargetEntry())) {
        plan_.Add(line.TargetName, line.TargetFolder + "/", *source);
      }
      // A move removes the source even when the copy was skipped.
      if (removeSource) plan_.Delete(line.Source);
      Check();
    }
  }

  void Covers(std::string_view folder) {
    for (const std::string& name : ListArchiveDir(update_, folder, "file")) {
      Replace(std::string(folder) + "/" + name);
      Advance();
      Check();
    }
  }

  void Artist(const std::string& artist) {
    const std::string folder = std::string(kTextFolder) + "/" + artist;
    const std::vector<std::string> albums = ListArchiveDir(update_, folder, "dir");
    ReplaceWhenPresent(folder + "/info");
    ReplaceWhenPresent(folder + "/zelvo_img");
    for (const std::string& album : albums) {
      const std::string albumFolder = folder + "/" + album;
      const std::vector<std::string> tracks = ListArchiveDir(update_, albumFolder, "file");
      Emit(UpdateEvent::Kind::ArtistTexts, artist);
      // An album without track files is still announced, but its info and list are not taken.
      if (tracks.empty()) continue;
      ReplaceWhenPresent(albumFolder + "/info");
      ReplaceWhenPresent(albumFolder + "/list");
      for (const std::string& track : tracks) {
        // The entry replaced is the listed name with ".zelvo" added; when the update lacks it,
        // Replace throws PlanError.
        Replace(albumFolder + "/" + track + ".zelvo");
        Emit(UpdateEvent::Kind::TrackAdded, artist, album, track);
        Advance();
        Check();
      }
    }
  }

  void ReplaceWhenPresent(const std::string& name) {
    if (update_.HasEntry(name)) Replace(name);
  }

  // The library ends with exactly one entry of that name, holding the update's bytes.
  void Replace(const std::string& name) {
    const std::optional<int> index = update_.IndexOf(name);
    if (!index) throw PlanError("the update lists \"" + Cp1251ToUtf8(name) + "\" but does not hold it");
    const EntryRecord record = update_.Record(*index);
    // Deleting first leaves exactly one entry of the name, however many there were.
    plan_.Delete(name);
    // "Images/Big/a.jpg" gives name "a.jpg" and folder "Images/Big/"; with no slash, npos plus one
    // wraps to 0, so the folder is "" and the name whole.
    const std::size_t slash = name.rfind('/');
    plan_.Add(name.substr(slash + 1), name.substr(0, slash + 1),
              {DataSource::Update, record.Offset, record.Length});
  }

  zelvo::Lines Lines(std::string_view entry) const {
    return ControlLines(update_, entry, static_cast<std::int64_t>(plan_.LibraryEntryCount())).value_or(zelvo::Lines{});
  }

  void Emit(UpdateEvent::Kind what, const std::string& artist = {}, const std::string& album = {},
            const std::string& track = {}, const std::string& line = {}) const {
    if (callbacks_.OnEvent) callbacks_.OnEvent({what, artist, album, track, line});
  }
  void Advance() {
    // Only deletions, covers, the welcome text and tracks advance the position; copies and moves
    // do not.
    ++position_;
    if (callbacks_.OnProgress) callbacks_.OnProgress(position_);
  }
  void Check() const {
    if (callbacks_.CancelRequested && callbacks_.CancelRequested()) throw Cancelled{};
  }

  const TPAKFile& update_;
  LibraryPlan& plan_;
  const WalkCallbacks& callbacks_;
  int position_ = 0;
};

}  // namespace

WalkEnd WalkUpdate(const TPAKFile& update, LibraryPlan& plan, const WalkCallbacks& callbacks) {
  try {
    Walk(update, plan, callbacks).Run();
  } catch (const Cancelled&) {
    return WalkEnd::Cancelled;
  }
  return WalkEnd::Completed;
}

void FinishPlan(LibraryPlan& plan, const std::string& date, bool completed) {
  const LibraryTree tree(plan.Names());
  int albums = 0;
  int texts = 0;
  for (const std::string& artist : tree.Artists()) {
    albums += static_cast<int>(tree.AlbumsOf(artist).size());
    texts += tree.TextCount(artist);
  }
  if (completed) plan.Add(date, kRecordsPrefix, plan.KeepInMemory(""));
  // The counts come from the plan's names after the steps, cancelled or not, and the old score is
  // deleted so only the recount remains.
  plan.Delete(kScoreEntry);
  plan.Add(kScoreEntry, "", plan.KeepInMemory(ScoreText(static_cast<int>(tree.Artists().size()), albums, texts)));
}

}  // namespace zelvo::update
