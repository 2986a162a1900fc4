/*
 * Turns a source folder tree into one archive image held in memory. LibraryBuilder reads
 * welcome.html, then each artist folder and its albums in byte order of names, checking every file
 * and collecting name and data pairs through AddEntry, which applies the name rules and refuses
 * case-insensitive duplicates. Album descriptions record which covers they use, and those covers
 * are added only after all artists, once each. Assemble puts "version" and "score" first and packs
 * everything. BuildLibrary checks the key first and reports filesystem errors as PackError.
 */
#include "library_builder.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "archive_image.h"
#include "command_line.h"
#include "core/app/constants.h"
#include "core/io/atomic_file.h"
#include "core/library/archive/name_rules.h"
#include "core/text/case_fold.h"
#include "core/text/cp1251.h"
#include "core/text/lines.h"
#include "source_text.h"
#include "track_encoding.h"

namespace zelvo::pack {
namespace fs = std::filesystem;
namespace {

// A fourth line of album.txt holding this word means the album has no cover, so no cover file is
// checked or added.
constexpr std::string_view kNoCover = "not_image";

// Children of a folder in byte order of their names, so that a build is reproducible;
// names beginning with a dot (editor and version-control files) are left out.
std::vector<fs::directory_entry> SortedChildren(const fs::path& dir) {
  std::vector<fs::directory_entry> children;
  for (const auto& child : fs::directory_iterator(dir)) {
    if (child.path().filename().string().front() != '.') children.push_back(child);
  }
  // Names are compared as raw UTF-8 bytes, not by locale, so "Zed" sorts before "apple".
  std::sort(children.begin(), children.end(),
            [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
  return children;
}

// Pictures are shown and saved as JPEG files; another format under a .jpg name would be
// saved by the program as a broken JPEG.
std::string ReadJpeg(const fs::path& file) {
  std::string bytes;
  try {
    // A read failure comes as FileWriteError and is passed on as PackError with the same message.
    bytes = ReadWholeFile(file);
  } catch (const FileWriteError& e) {
    throw PackError(e.what());
  }
  // Only the first three bytes are compared with the JPEG signature; a file shorter than three
  // bytes fails the comparison and is refused.
  if (bytes.compare(0, 3, "\xFF\xD8\xFF") != 0) throw PackError(file.string() + ": not a JPEG picture");
  return bytes;
}

// Read through ReadSourceLines and joined again with JoinLines, the same path that album.txt and
// list.txt take.
std::string PlainText(const fs::path& file) { return JoinLines(ReadSourceLines(file)); }

bool IsYear(std::string_view text) {
  // Accepts "-" or one or more ASCII digits: "1998" and "0" pass, while "" and "19a8" fail. The
  // number itself is not range-checked.
  return text == "-" || (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// Each builder is used for one build only. A second Build call would add "Text/info" again, and
// AddEntry would refuse it as a duplicate.
class LibraryBuilder {
 public:
  LibraryBuilder(fs::path sourceDir, std::string_view key, const ProgressFn& progress)
      : source_(std::move(sourceDir)), key_(key), progress_(progress) {}

  BuiltLibrary Build() {
    // Existence is tested before kind so that the message says which of the two is wrong.
    if (!fs::exists(source_)) throw PackError(source_.string() + ": no such folder");
    if (!fs::is_directory(source_)) throw PackError(source_.string() + ": not a folder");
    const fs::path artistsDir = source_ / "artists";
    if (!fs::is_directory(artistsDir)) throw PackError(artistsDir.string() + ": no such folder");
    AddEntry("Text/info", PlainText(source_ / "welcome.html"), source_ / "welcome.html");
    const auto artists = SortedChildren(artistsDir);
    for (std::size_t i = 0; i < artists.size(); ++i) {
      // The count is 1-based, for example "[2/5] Some Artist" for the second of five artist
      // folders.
      progress_("[" + std::to_string(i + 1) + "/" + std::to_string(artists.size()) + "] " +
                artists[i].path().filename().string());
      // A stray file directly under artists/ stops the build instead of being skipped.
      if (!artists[i].is_directory()) throw PackError(artists[i].path().string() + ": an artist must be a folder");
      AddArtist(artists[i].path());
    }
    // Covers come last because covers_ is filled by AlbumInfo while the artists are read. Being a
    // set, it adds each cover once and in byte order, however many albums name it.
    for (const std::string& cover : covers_) AddCover(cover);
    return Assemble();
  }

 private:
  void AddArtist(const fs::path& dir) {
    const std::string folder = "Text/" + SourceNameToCp1251(dir.filename().string(), dir) + "/";
    const std::size_t entriesBefore = entries_.size();
    for (const auto& child : SortedChildren(dir)) {
      const fs::path& path = child.path();
      const std::string name = path.filename().string();
      // Any subfolder is taken as an album; besides albums, only the two known file names are
      // accepted.
      if (child.is_directory())
        AddAlbum(folder, path);
      else if (name == "info.html")
        AddEntry(folder + "info", PlainText(path), path);
      else if (name == "picture.jpg")
        AddEntry(folder + "zelvo_img", ReadJpeg(path), path);
      else
        throw PackError(path.string() + ": unexpected file (an artist folder holds info.html, picture.jpg and album folders)");
    }
    // An artist is empty only when nothing at all was added for it. Every album adds at least its
    // info entry or throws, so a single album is enough.
    if (entries_.size() == entriesBefore) throw PackError(dir.string() + ": the artist folder is empty");
    ++totals_.Artists;
  }

  void AddAlbum(const std::string& artistFolder, const fs::path& dir) {
    const std::string folder = artistFolder + SourceNameToCp1251(dir.filename().string(), dir) + "/";
    // The info entry is added before any track, so a bad album.txt is reported before the tracks
    // are read.
    AddEntry(folder + "info", AlbumInfo(dir / "album.txt"), dir / "album.txt");
    std::vector<std::string> tracks;
    for (const auto& child : SortedChildren(dir)) {
      const fs::path& path = child.path();
      const std::string name = path.filename().string();
      // album.txt and list.txt are handled outside the loop; skipping them here keeps them from
      // being taken as tracks.
      if (name == "album.txt" || name == "list.txt") continue;
      if (child.is_directory() || path.extension() != ".txt")
        throw PackError(path.string() + ": unexpected file (an album folder holds album.txt, list.txt and <track>.txt files)");
      tracks.push_back(TrackName(path));
      AddEntry(folder + tracks.back() + ".zelvo", EncodeTrackText(CheckedTrackLines(path), key_, path), path);
    }
    if (tracks.empty()) throw PackError(dir.string() + ": the album holds no track");
    // list.txt is optional and is read only once all track names are known, because TrackOrder
    // checks it against them.
    if (fs::exists(dir / "list.txt")) AddEntry(folder + "list", TrackOrder(dir / "list.txt", tracks), dir / "list.txt");
    totals_.Texts += static_cast<int>(tracks.size());
    ++totals_.Albums;
  }

  // Lines: artist, album title, year or "-", cover name or "not_image", description.
  std::string AlbumInfo(const fs::path& file) {
    const Lines lines = ReadSourceLines(file);
    const std::string where = file.string() + ":";
    // A fifth line and any further lines (the description) are optional and are not checked.
    if (lines.size() < 4)
      throw PackError(where + " needs at least 4 lines: artist, title, year or \"-\", cover name or \"not_image\"");
    if (!IsYear(lines[2])) throw PackError(where + "3: the year must be digits or \"-\"");
    if (lines[3].empty()) throw PackError(where + "4: the cover name is empty (write \"not_image\" for none)");
    if (lines[3] != kNoCover) {
      // Cover names are held in windows-1251 but looked up on disk in covers/ under their UTF-8
      // form.
      if (!fs::is_regular_file(source_ / "covers" / Cp1251ToUtf8(lines[3])))
        throw PackError(where + "4: no cover file covers/" + Cp1251ToUtf8(lines[3]));
      covers_.insert(lines[3]);
    }
    // The lines are returned as read, so the entry keeps every line, the description included.
    return JoinLines(lines);
  }

  std::string TrackName(const fs::path& file) {
    const std::string name = SourceNameToCp1251(file.stem().string(), file);
    // The comparison ignores case, so "Info.txt" and "LIST.txt" are refused too.
    for (const std::string_view reserved : {"list", "info"}) {
      if (EqualNoCaseCp1251(name, reserved))
        throw PackError(file.string() + ": a track cannot be named \"" + std::string(reserved) + "\"");
    }
    return name;
  }

  // Track markup: "[title]", the title, "[/title]", "[info]", info lines, "[/info]", body.
  static Lines CheckedTrackLines(const fs::path& file) {
    Lines lines = ReadSourceLines(file);
    const std::vector<std::pair<std::size_t, std::string_view>> fixed = {{0, "[title]"}, {2, "[/title]"}, {3, "[info]"}};
    for (const auto& [index, marker] : fixed) {
      if (index >= lines.size() || lines[index] != marker)
        throw PackError(file.string() + ":" + std::to_string(index + 1) + ": expected \"" + std::string(marker) +
                        "\" (a track begins with [title], the title, [/title], [info])");
    }
    // begin()+4 lies within range because the loop above has proved there are at least four lines.
    // "[/info]" may stand anywhere after "[info]".
    if (std::find(lines.begin() + 4, lines.end(), "[/info]") == lines.end())
      throw PackError(file.string() + ": no \"[/info]\" line");
    return lines;
  }

  // Every line of list.txt is a track name (with or without the text file's ".txt") or a
  // separator beginning with "--", and every track is listed, so that the shown list and
  // the entries agree. Blank lines are left out.
  static std::string TrackOrder(const fs::path& file, const std::vector<std::string>& tracks) {
    const Lines lines = ReadSourceLines(file);
    const auto isTrack = [&](std::string_view name) { return std::find(tracks.begin(), tracks.end(), name) != tracks.end(); };
    std::set<std::string> unlisted(tracks.begin(), tracks.end());
    Lines order;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      // Lines of only spaces and tabs are dropped. Other lines are compared exactly as written,
      // without trimming.
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      // A line starting with "--" is a separator and is kept as it is, with no check.
      if (line.compare(0, 2, "--") != 0) {
        // ".txt" is removed only when the whole line names no track but the shortened line does.
        // "Song.txt" becomes "Song", unless a track is itself named "Song.txt".
        if (!isTrack(line) && line.ends_with(".txt") && isTrack(std::string_view(line).substr(0, line.size() - 4)))
          line.resize(line.size() - 4);
        if (!isTrack(line))
          throw PackError(file.string() + ":" + std::to_string(i + 1) + ": no track named \"" + Cp1251ToUtf8(line) + "\"");
        // Erasing an already-listed track does nothing, so a track may be listed more than once.
        unlisted.erase(line);
      }
      order.push_back(std::move(line));
    }
    // Only the first unlisted track in byte order is named.
    if (!unlisted.empty())
      throw PackError(file.string() + ": track \"" + Cp1251ToUtf8(*unlisted.begin()) + "\" is not listed");
    return JoinLines(order);
  }

  void AddCover(const std::string& cover) {
    // The entry name stays in windows-1251; the UTF-8 form is used only to find the files on disk.
    const std::string utf8 = Cp1251ToUtf8(cover);
    AddEntry("Images/" + cover, ReadJpeg(source_ / "covers" / utf8), source_ / "covers" / utf8);
    const fs::path big = source_ / "covers" / "big" / utf8;
    // The large picture is optional, but when it is present it must be a JPEG too.
    if (fs::is_regular_file(big)) AddEntry("Images/Big/" + cover, ReadJpeg(big), big);
  }

  // Names are found without regard to case, so two names that differ only in case would
  // hide one of the entries.
  void AddEntry(std::string name, std::string data, const fs::path& from) {
    // The checks run in this order: storable name, length in windows-1251 bytes, then
    // case-insensitive duplicate. Each failure names the source file the entry came from.
    if (const std::optional<std::string> problem = EntryNameProblem(name))
      throw PackError(from.string() + ": entry name \"" + Cp1251ToUtf8(name) + "\" cannot be stored: " + *problem);
    if (name.size() > kMaxNameLength)
      throw PackError(from.string() + ": entry name \"" + Cp1251ToUtf8(name) + "\" is " + std::to_string(name.size()) +
                      " bytes in windows-1251, at most " + std::to_string(kMaxNameLength) + " fit");
    // foldedNames_ keeps only the folded form for this check, while entries_ keeps each name in
    // its own case.
    if (!foldedNames_.insert(FoldCaseCp1251(name)).second)
      throw PackError(from.string() + ": entry \"" + Cp1251ToUtf8(name) + "\" exists already (names ignore letter case)");
    entries_.emplace_back(std::move(name), std::move(data));
  }

  BuiltLibrary Assemble() const {
    ArchiveImage image;
    // "version" and "score" do not go through AddEntry. Every other name begins with "Text/" or
    // "Images/", so none can collide with them.
    image.Add("version", JoinLines({std::string(kVersionText)}));
    // score holds three lines: the artist, album and text counts, for example 2, 5 and 37.
    image.Add("score", JoinLines({std::to_string(totals_.Artists), std::to_string(totals_.Albums),
                                  std::to_string(totals_.Texts)}));
    for (const auto& [name, data] : entries_) image.Add(name, data);
    return {image.Bytes(), totals_, image.EntryCount()};
  }

  fs::path source_;
  std::string key_;
  // Held by reference: the ProgressFn given to BuildLibrary must outlive the builder, which it
  // does because the builder exists only inside that call.
  const ProgressFn& progress_;
  std::vector<std::pair<std::string, std::string>> entries_;
  std::set<std::string> foldedNames_;
  // Holds the windows-1251 cover names gathered from album.txt files.
  std::set<std::string> covers_;
  LibraryTotals totals_;
};

}  // namespace

BuiltLibrary BuildLibrary(const fs::path& sourceDir, std::string_view textKey, const ProgressFn& progress) {
  // The key is checked before any file is read, so a bad key fails at once.
  CheckTextKey(textKey);
  try {
    return LibraryBuilder(sourceDir, textKey, progress).Build();
  } catch (const fs::filesystem_error& e) {
    // Filesystem errors thrown while walking or testing folders, such as an unreadable directory,
    // are turned into PackError.
    throw PackError(e.what());
  }
}

}  // namespace zelvo::pack
