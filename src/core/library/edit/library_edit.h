#pragma once
// Changing the user's own library: new texts, changed and deleted texts, an album's
// information, and new empty libraries. Every change is planned over the library's directory
// and written once as a whole new library beside the old one, synced and renamed over it,
// under the library's exclusive lock (the writer of updates does the same): a crash, a killed
// process or a full disk leaves the library exactly as it was before, or with the whole change;
// never half a text. The texts are stored scrambled with the library's text key, as the reader
// expects them; the album's "list" and "info" and the library's "score" follow every change.
//
// How a program uses it: make one LibraryEdit (or call one of the one-shot functions below)
// while nothing else reads the library object; queue the changes; Commit. Commit may take a
// while on a large library: run it off the user-interface thread with the library's windows
// disabled, and reread the catalogue afterwards (the library object is open again on the new
// file, with a new Generation()). Failures come back as an EditResult: a kind the program says
// in its own words (core/library/edit/edit_failure_texts.h) and an English text for the tool.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/archive/pak_file.h"
#include "core/songs/song.h"
#include "core/songs/song_problem.h"
#include "core/text/lines.h"

namespace zelvo::edit {

// A track by its folders and name, windows-1251, as the catalogue lists them
// ("Text/<Artist>/<Album>/<Track>.zelvo").
struct TrackPlace {
  std::string Artist;
  std::string Album;
  std::string Track;

  bool operator==(const TrackPlace&) const = default;
};

// An album's "info" entry: the shown artist and album, the year ("-" for none), the cover's
// name under "Images/" ("not_image" for none) and the description.
struct AlbumDetails {
  std::string Artist;
  std::string Album;
  std::string Year = "-";
  std::string Cover = "not_image";
  Lines Description;

  bool operator==(const AlbumDetails&) const = default;
};

enum class EditFailure {
  None,
  InUse,         // another process has the library open, or is changing it
  ReadOnly,      // the library may only be read (opened so, or this user may not write it)
  NoSpace,       // the library's folder lacks room for the new library: nothing written
  ForeignOwner,  // the library belongs to another user; only its owner (or root) may change it
  Damaged,       // the library's file breaks its format
  NotFound,      // the text or album to change is not in the library (any more)
  Unstorable,    // a text holds a character the library cannot store (TextError says which, where)
  TooLarge,      // the library would outgrow what its format can address (2 GB)
  Exists,        // a new library would replace an existing file
  System,        // reading or writing failed (SystemError, Error say why)
  NotDurable,    // the change is in place, but its folder could not be synced
  OutOfMemory,
};

struct EditResult {
  EditFailure Failure = EditFailure::None;
  std::string Error;   // English, naming the file; empty on success
  int SystemError = 0; // errno of the failed call, when one failed
  std::int64_t SpaceNeeded = 0;     // NoSpace: bytes
  std::int64_t SpaceAvailable = 0;
  std::optional<songs::SongFileError> TextError;  // Unstorable: the character and the line
  // The failure came after the new library was put in place (NotDurable, or it could not be
  // opened again): the change is in the library. Otherwise a failure left it as it was.
  bool LibraryReplaced = false;
  bool LibraryOpen = true;  // false: the library object could not be opened again
  std::vector<TrackPlace> Saved;  // where each text added or changed was put, in order

  bool Succeeded() const { return Failure == EditFailure::None; }
};

// An edit that cannot be queued: the place is missing, the text cannot be stored.
class EditError : public std::runtime_error {
 public:
  EditError(EditFailure failure, const std::string& message, std::optional<songs::SongFileError> textError = {})
      : std::runtime_error(message), Failure(failure), TextError(std::move(textError)) {}
  EditFailure Failure;
  std::optional<songs::SongFileError> TextError;
};

// A batch of changes to one library, written at Commit.
class LibraryEdit {
 public:
  // Takes the library's exclusive lock (held until Commit ends or this object goes) and
  // reads its directory. Throws ArchiveError: InUse when another process has the library
  // open, Refused when it was opened read-only. The fallbacks name the artist and the album
  // for songs that name neither (windows-1251; empty: "Неизвестный исполнитель" and
  // "Неизвестный", the album the catalogue shows last).
  LibraryEdit(TPAKFile& library, std::string textKey, std::string fallbackArtist = {}, std::string fallbackAlbum = {});
  ~LibraryEdit();
  LibraryEdit(const LibraryEdit&) = delete;
  LibraryEdit& operator=(const LibraryEdit&) = delete;

  // Adds the song as a new track of its album (the album's folder, "info" and "list" are made
  // when the album is new; the track is appended to an existing "list"). The track's name is
  // made from the title (core/songs/entry_naming.h). Throws EditError (Unstorable,
  // TooLarge) and leaves the batch as it was.
  TrackPlace Add(const songs::Song& song);
  // Changes the text at `place`. The song's artist and album (when not empty and other than
  // the place's shown ones) move it to that album; a changed title renames the track (its
  // line in the album's "list" is changed where it stands). Throws EditError (NotFound, ...).
  TrackPlace Replace(const TrackPlace& place, const songs::Song& song);
  // Deletes the text and its line of the album's "list"; an album left without texts loses
  // its folder (its "info" and "list" too). Throws EditError (NotFound).
  void Remove(const TrackPlace& place);
  // Writes the album's "info" anew. Throws EditError (NotFound when the album has no folder).
  void SetAlbumDetails(std::string_view artist, std::string_view album, const AlbumDetails& details);

  // Writes the library with every change queued and "score" counted anew, then opens the
  // library object again on it. OnWrite reports bytes written of the total.
  EditResult Commit(const std::function<void(std::int64_t written, std::int64_t total)>& onWrite = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A new library file holding an empty library: the version, a score of nothing and the welcome
// page. Refuses a file that exists (Exists). Does not open it.
EditResult CreateLibrary(const std::filesystem::path& file);

// One change, committed at once (see LibraryEdit): `replacing` empty adds a new text.
EditResult SaveSong(TPAKFile& library, std::string_view textKey, const std::optional<TrackPlace>& replacing,
                    const songs::Song& song);
EditResult DeleteSong(TPAKFile& library, std::string_view textKey, const TrackPlace& place);
EditResult SaveAlbumDetails(TPAKFile& library, std::string_view artist, std::string_view album,
                            const AlbumDetails& details);

// The song at a place, for an editor (artist and album are the album's shown names);
// nullopt when there is no such text.
std::optional<songs::Song> LoadSong(const TPAKFile& library, std::string_view textKey, const TrackPlace& place);
// The album's info; nullopt when the album has no "info" entry.
std::optional<AlbumDetails> LoadAlbumDetails(const TPAKFile& library, std::string_view artist, std::string_view album);

}  // namespace zelvo::edit
