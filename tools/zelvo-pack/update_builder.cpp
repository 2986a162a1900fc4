/*
 * Compares two libraries entry by entry and packs the difference into an update archive. A Builder
 * first collects new or changed entries of the new library and deletions of old entries that the
 * new one lacks. It then carries a track for each album whose description changed without any
 * track, warns about carried tracks that do not decode, and finally writes the header entries, the
 * deletion list, the carried entries and a closing digest. BuildUpdate calls these steps in that
 * order; CarryTracksForDescriptions relies on the album sets that Carry fills while changes are
 * collected.
 */
#include "update_builder.h"

#include <map>
#include <set>

#include "archive_image.h"
#include "command_line.h"
#include "core/library/archive/name_rules.h"
#include "core/library/catalogue/library_tree.h"
#include "core/text/case_fold.h"
#include "core/text/cp1251.h"
#include "core/update/update_digest.h"
#include "core/update/update_file.h"
#include "track_encoding.h"

namespace zelvo::pack {
namespace {

using update::kRecordsPrefix;

enum class EntryKind { Skipped, Cover, AlbumDescription, Track, Other, Unsupported };

// Splits at every slash: "Text/a/" gives "Text", "a" and an empty part. An empty name gives one
// empty part, so parts[0] always exists.
std::vector<std::string_view> Parts(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t slash = name.find('/'); slash != std::string_view::npos; slash = name.find('/', start)) {
    parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  parts.push_back(name.substr(start));
  return parts;
}

// A file name that the folder listing gives back unchanged.
bool ListedAsIs(std::string_view file) {
  // "info", "list" and ".zelvo" names have other roles in the listing, so they are not taken as
  // cover files.
  return !file.empty() && file != "info" && file != "list" && !file.ends_with(".zelvo");
}

// How an entry of the new library travels in an update.
EntryKind KindOf(std::string_view name) {
  // The score entry and record entries are never carried; Bytes writes a fresh score of its own.
  if (name == update::kScoreEntry || name.starts_with(kRecordsPrefix)) return EntryKind::Skipped;
  const std::vector<std::string_view> parts = Parts(name);
  // Covers are Images/NAME or Images/Big/NAME only; any deeper or other path under Images cannot
  // travel.
  if (parts[0] == "Images") {
    const bool big = parts.size() == 3 && parts[1] == "Big";
    if ((parts.size() == 2 || big) && ListedAsIs(parts.back())) return EntryKind::Cover;
    return EntryKind::Unsupported;
  }
  if (parts[0] != "Text") return EntryKind::Unsupported;
  if (parts.size() == 2 && parts[1] == "info") return EntryKind::Other;
  if (parts.size() == 3 && (parts[2] == "info" || parts[2] == "zelvo_img")) return EntryKind::Other;
  if (parts.size() == 4 && (parts[3] == "info" || parts[3] == "list")) return EntryKind::AlbumDescription;
  // More than 6 characters means at least one character before ".zelvo", so a file named ".zelvo"
  // alone is unsupported.
  if (parts.size() == 4 && parts[3].size() > 6 && parts[3].ends_with(".zelvo")) return EntryKind::Track;
  return EntryKind::Unsupported;
}

// The folder part of the name with case folded, so "Text/A/B/x.zelvo" and "text/a/b/y.zelvo"
// belong to the same album.
std::string AlbumOf(std::string_view name) { return FoldCaseCp1251(name.substr(0, name.rfind('/'))); }

std::string Quoted(std::string_view cp1251) { return "\"" + Cp1251ToUtf8(cp1251) + "\""; }

class Builder {
 public:
  Builder(const TPAKFile& oldLibrary, const TPAKFile& newLibrary) : old_(oldLibrary), new_(newLibrary) {}

  void CollectChanges() {
    std::map<std::string, std::string> oldByName;  // exact name -> bytes
    // Old entries are looked up by exact name. An entry whose name changed only in case is
    // therefore carried again, while the folded set below keeps it from being deleted.
    for (int i = 0; i < old_.EntryCount(); ++i) oldByName.emplace(old_.Name(i), old_.ReadEntry(i));
    std::set<std::string> newFolded;
    for (int i = 0; i < new_.EntryCount(); ++i) {
      const std::string name = new_.Name(i);
      newFolded.insert(FoldCaseCp1251(name));
      const EntryKind kind = KindOf(name);
      if (kind == EntryKind::Skipped) continue;
      const std::string bytes = new_.ReadEntry(i);
      const auto old = oldByName.find(name);
      // An entry with the same name and the same bytes needs nothing in the update.
      if (old != oldByName.end() && old->second == bytes) continue;
      // This comes after the equality test, so only a "version" whose bytes differ throws.
      if (name == update::kVersionEntry) throw PackError("the libraries differ in \"version\", which an update cannot change");
      if (kind == EntryKind::Unsupported) throw PackError("an update cannot carry the entry " + Quoted(name));
      Carry(name, bytes, kind);
    }
    old_.ForEachName([&](int, std::string_view name) {
      if (name.starts_with(kRecordsPrefix) || newFolded.count(FoldCaseCp1251(name))) return;
      // The deletion list is separated by CR LF, so a name that holds either character cannot be
      // written into it.
      if (name.find_first_of("\r\n") != std::string::npos) throw PackError("an update cannot delete the entry " + Quoted(name));
      // The check refuses an update that leaves a library without them.
      if (EqualNoCaseCp1251(name, update::kVersionEntry) || EqualNoCaseCp1251(name, update::kRootInfoEntry))
        throw PackError("the new library has no " + Quoted(name) + ", which an update cannot take away");
      // Each deleted name is followed by CR LF, and together they form the text of the deletion
      // entry.
      deletions_.append(name).append("\r\n");
      ++deletionCount_;
    });
  }

  // An album's description and track list are applied only with a track of the album:
  // an album without a changed track gets one of its tracks carried as it is.
  void CarryTracksForDescriptions() {
    for (const std::string& album : describedAlbums_) {
      if (albumsWithTracks_.count(album)) continue;
      const std::optional<int> track = FirstTrackOf(album);
      if (!track) throw PackError("the album " + Quoted(album) + " has no track to carry its new description with");
      Carry(new_.Name(*track), new_.ReadEntry(*track), EntryKind::Track);
    }
  }

  void CheckTracks(std::string_view key, std::vector<std::string>& warnings) const {
    for (const auto& [name, bytes] : carried_) {
      if (KindOf(name) != EntryKind::Track) continue;
      // A zero byte in the decoded text only adds a warning; the update is still built.
      if (DecodeTrackText(bytes, key).find('\0') != std::string::npos) {
        warnings.push_back("the track " + Quoted(name) + " does not decode with the text key into text");
      }
    }
  }

  std::string Bytes(const std::string& date) const {
    std::vector<std::string> names;
    for (const auto& carried : carried_) names.push_back(carried.first);
    const LibraryTree tree(names);
    // These counts describe the carried entries alone and go into the score entry.
    int albums = 0;
    int texts = 0;
    for (const std::string& artist : tree.Artists()) {
      albums += static_cast<int>(tree.AlbumsOf(artist).size());
      texts += tree.TextCount(artist);
    }
    ArchiveImage image;
    update::EntryDigest digest;
    const auto add = [&](std::string_view name, std::string_view bytes) {
      image.Add(name, bytes);
      digest.Add(name, bytes);
    };
    // The update mark, version, date, score and deletion list come first, and the carried entries
    // follow in the order they were collected.
    add(update::kUpdateMarkEntry, "");
    add(update::kVersionEntry, std::string(update::kFormatVersion) + "\r\n");
    add(update::kDateEntry, date + "\r\n");
    add(update::kScoreEntry, update::ScoreText(static_cast<int>(tree.Artists().size()), albums, texts));
    add(update::kDeleteEntry, deletions_);
    for (const auto& [name, bytes] : carried_) add(name, bytes);
    // Last, so that the digest covers every entry before it.
    image.Add(update::kDigestEntry, digest.EntryText());
    return image.Bytes();
  }

  int DeletionCount() const { return deletionCount_; }
  int CarriedCount() const { return static_cast<int>(carried_.size()); }

 private:
  // The check of an update refuses a name that breaks the entry-name rules: such an update
  // is not made.
  void Carry(const std::string& name, const std::string& bytes, EntryKind kind) {
    if (const std::optional<std::string> problem = EntryNameProblem(name))
      throw PackError("an update cannot carry the entry " + Quoted(name) + ": " + *problem);
    // The album sets use folded names, so descriptions and tracks whose names differ only in case
    // still match up.
    if (kind == EntryKind::AlbumDescription) describedAlbums_.insert(AlbumOf(name));
    if (kind == EntryKind::Track) albumsWithTracks_.insert(AlbumOf(name));
    carried_.emplace_back(name, bytes);
  }

  // The first track of the album in the new library's entry order, found by folded album path.
  std::optional<int> FirstTrackOf(const std::string& album) const {
    for (int i = 0; i < new_.EntryCount(); ++i) {
      const std::string name = new_.Name(i);
      if (KindOf(name) == EntryKind::Track && AlbumOf(name) == album) return i;
    }
    return std::nullopt;
  }

  const TPAKFile& old_;
  const TPAKFile& new_;
  std::vector<std::pair<std::string, std::string>> carried_;
  std::set<std::string> describedAlbums_;
  std::set<std::string> albumsWithTracks_;
  std::string deletions_;
  int deletionCount_ = 0;
};

}  // namespace

BuiltUpdate BuildUpdate(const TPAKFile& oldLibrary, const TPAKFile& newLibrary, const std::string& date,
                        std::string_view textKey) {
  // The date is checked before either library is read, so a bad date costs no comparison.
  if (!update::IsAcceptableDate(date))
    throw PackError("the date \"" + Cp1251ToUtf8(date) + "\" must not be empty, \".\" or \"..\", nor hold \\ / : * ? \" < > | "
                    "or control characters");
  Builder builder(oldLibrary, newLibrary);
  builder.CollectChanges();
  builder.CarryTracksForDescriptions();
  BuiltUpdate built;
  builder.CheckTracks(textKey, built.Warnings);
  built.Bytes = builder.Bytes(date);
  built.Deletions = builder.DeletionCount();
  built.Carried = builder.CarriedCount();
  return built;
}

}  // namespace zelvo::pack
