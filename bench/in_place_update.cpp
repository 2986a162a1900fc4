/*
 * Applies an update archive to a library in a fixed order: deletions, then copies, then moves,
 * then image replacements, then the text entries of each artist and album. The step lists come
 * from the update's "delete", "copy" and "move" entries. After each change, a check callback runs,
 * and cancelAt can stop the work there by making it throw Stop, which ApplyUpdateInPlace catches.
 * Whether the steps finished or not, the "score" entry is then rewritten from the library's Text
 * folders as it stands.
 */
#include "bench/in_place_update.h"

#include "core/text/case_fold.h"
#include "core/text/lines.h"
#include "core/update/operation_line.h"

namespace zelvo::bench {
namespace {

// Thrown by the check to leave every nested loop of Steps at once.
struct Stop {};

Lines LinesOf(const TPAKFile& archive, std::string_view name) {
  const std::optional<std::string> bytes = archive.ReadEntry(name);
  // A missing entry gives no lines, so an update without a list simply skips that step.
  return bytes ? SplitLines(*bytes) : Lines{};
}

void Replace(TPAKFile& library, const TPAKFile& update, const std::string& name) {
  // value() throws if the update lacks the entry.
  const std::string bytes = update.ReadEntry(name).value();
  library.DeleteEntry(name);
  const std::size_t slash = name.rfind('/');
  // The name is split at the last slash: "Text/A/B/x.zelvo" becomes the name "x.zelvo" in the
  // folder "Text/A/B/".
  library.AddEntry(name.substr(slash + 1), name.substr(0, slash + 1), bytes);
}

void Steps(TPAKFile& library, const TPAKFile& update, const std::function<void()>& check) {
  for (const std::string& line : LinesOf(update, "delete")) {
    library.DeleteEntry(line);
    check();
  }
  // Every copy runs before any move.
  for (const bool move : {false, true}) {
    for (const std::string& text : LinesOf(update, move ? "move" : "copy")) {
      const update::OperationLine line = update::ParseOperationLine(text);
      // A copy or move onto its own source, ignoring case, is skipped. Without this, a move would
      // find the target present, add nothing, then delete the source, and the entry would be lost.
      if (!EqualNoCaseCp1251(line.Source, line.TargetEntry())) {
        // A copy needs an existing source and an absent target; a target that already exists is
        // kept as it is.
        if (const auto bytes = library.ReadEntry(line.Source); bytes && !library.HasEntry(line.TargetEntry())) {
          library.AddEntry(line.TargetName, line.TargetFolder + "/", *bytes);
        }
        if (move) library.DeleteEntry(line.Source);
      }
      check();
    }
  }
  for (const std::string folder : {"Images", "Images/Big"}) {
    for (const std::string& name : ListArchiveDir(update, folder, "file")) {
      Replace(library, update, folder + "/" + name);
      check();
    }
  }
  if (update.HasEntry("Text/info")) Replace(library, update, "Text/info");
  for (const std::string& artist : ListArchiveDir(update, "Text", "dir")) {
    const std::string folder = "Text/" + artist;
    const std::vector<std::string> albums = ListArchiveDir(update, folder, "dir");
    // The artist's own entries are replaced before any of its albums.
    for (const std::string name : {"/info", "/zelvo_img"}) {
      if (update.HasEntry(folder + name)) Replace(library, update, folder + name);
    }
    for (const std::string& album : albums) {
      const std::string albumFolder = folder + "/" + album;
      const std::vector<std::string> tracks = ListArchiveDir(update, albumFolder, "file");
      // An album folder with no files gets neither its info nor its list replaced.
      if (tracks.empty()) continue;
      for (const std::string name : {"/info", "/list"}) {
        if (update.HasEntry(albumFolder + name)) Replace(library, update, albumFolder + name);
      }
      for (const std::string& track : tracks) {
        // The listed names carry no extension, so ".zelvo" is added to reach the entry.
        Replace(library, update, albumFolder + "/" + track + ".zelvo");
        check();
      }
    }
  }
}

std::string CountsText(const TPAKFile& library) {
  const std::vector<std::string> artists = ListArchiveDir(library, "Text", "dir");
  std::size_t albums = 0;
  std::size_t texts = 0;
  for (const std::string& artist : artists) {
    for (const std::string& album : ListArchiveDir(library, "Text/" + artist, "dir")) {
      ++albums;
      texts += ListArchiveDir(library, "Text/" + artist + "/" + album, "file").size();
    }
  }
  // Three counts, each ending in CRLF, for example "3\r\n5\r\n40\r\n".
  return std::to_string(artists.size()) + "\r\n" + std::to_string(albums) + "\r\n" + std::to_string(texts) + "\r\n";
}

}  // namespace

void ApplyUpdateInPlace(TPAKFile& library, const TPAKFile& update, const std::function<bool()>& cancelAt) {
  bool cancelled = false;
  try {
    Steps(library, update, [&] {
      if (cancelAt && cancelAt()) throw Stop{};
    });
  } catch (const Stop&) {
    cancelled = true;
  }
  // The counts are taken even after a cancel, from whatever the steps had already changed.
  const std::string counts = CountsText(library);
  if (!cancelled) {
    const Lines date = LinesOf(update, "date");
    // The record is an empty entry in "update/", named by the first line of the update's "date"
    // entry; at(0) throws if that entry has no lines.
    library.AddEntry(date.at(0), "update/", "");
  }
  // Deleting first, then adding, replaces the old counts.
  library.DeleteEntry("score");
  library.AddEntry("score", "", counts);
}

}  // namespace zelvo::bench
