/*
 * Builds the ordered list of section headings and texts for a songbook from a library archive: one
 * album, every album of an artist, the rows of a search, or a single text. Each Compose function
 * fills the title-page fields and then adds items through AppendAlbum or AppendText. A `used` set
 * of entry indexes, local to each call, keeps a stored text from entering a book twice.
 * StoredEntry resolves each name to an archive index, which ReadItemLines later uses to read the
 * text. FirstUndecodedText tries a key against the finished plan.
 */
#include "core/songbook/book_plan.h"

#include <map>
#include <set>
#include <utility>

#include "core/library/catalogue/album_view.h"
#include "core/library/catalogue/artist_catalogue.h"
#include "core/library/catalogue/library_layout.h"
#include "core/library/catalogue/text_entries.h"
#include "core/text/case_fold.h"

namespace zelvo::songbook {
namespace {

// "Результаты поиска" in windows-1251.
constexpr std::string_view kSearchHeading =
    "\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2\xFB \xEF\xEE\xE8\xF1\xEA\xE0";

// Only blank, tab and dash are trimmed, so other rule characters such as '=' stay in a heading's
// words.
bool IsBlankOrDash(char c) { return c == ' ' || c == '\t' || c == '-'; }

std::string AlbumTitleOf(const TPAKFile& archive, std::string_view artist, std::string_view album) {
  return ReadAlbumInfo(archive, artist, album).Album;
}

// Everything up to and including the last '/'. A name without '/' gives an empty folder, because
// npos + 1 wraps to 0: "a/b/c" gives "a/b/", "c" gives "".
std::string_view FolderPart(std::string_view name) { return name.substr(0, name.rfind('/') + 1); }

// The entry of `name`: the one stored under exactly that name, else one in exactly the
// same folder whose name differs only in letter case (a track list may spell a name its
// own way). The lookup by name finds the first entry equal without regard to case, which
// may belong to another spelling of the folder or of the name; only then are all names
// looked through.
std::optional<int> StoredEntry(const TPAKFile& archive, const std::string& name) {
  const std::optional<int> first = archive.IndexOf(name);
  if (!first) return std::nullopt;
  const std::string firstName = archive.Name(*first);
  // This is the common case: the lookup's hit is spelled exactly as asked, so the walk over all
  // names is skipped.
  if (firstName == name) return first;
  std::optional<int> sameFolder;
  std::optional<int> exact;
  archive.ForEachName([&](int index, std::string_view stored) {
    // Only names of the requested length are compared, and once an exact name is found the rest of
    // the walk returns at once.
    if (exact || stored.size() != name.size()) return;
    if (stored == name) exact = index;
    else if (!sameFolder && FolderPart(stored) == FolderPart(name) && EqualNoCaseCp1251(stored, name)) sameFolder = index;
  });
  // An exact spelling wins over a same-folder case variant, even one met earlier. The result is
  // nullopt, although the lookup hit something, when the only match lies in a folder spelled
  // otherwise.
  return exact ? exact : sameFolder;
}

// Sets the item's entry and adds it to the book, unless its text is missing or already in it.
void AppendText(const TPAKFile& archive, BookItem item, std::set<int>& used, BookPlan& plan) {
  const std::optional<int> entry = StoredEntry(archive, EntryOf(item));
  // Duplicates are judged by entry index, not by name, so two track-list lines that resolve to one
  // entry add it once. A missing entry is skipped without error.
  if (!entry || !used.insert(*entry).second) return;
  item.Entry = *entry;
  plan.Items.push_back(std::move(item));
}

// Adds the album's texts and headings to the book.
void AppendAlbum(const TPAKFile& archive, std::string_view artist, std::string_view album, std::set<int>& used,
                 BookPlan& plan) {
  const std::optional<AlbumTracks> tracks = ReadAlbumTracks(archive, artist, album);
  // An album without a readable track list adds nothing, not even its headings.
  if (!tracks) return;
  // The title is read once per album and shared by every item built from its list.
  const std::string albumTitle = AlbumTitleOf(archive, artist, album);
  for (const std::string& line : tracks->Items) {
    BookItem item{ItemKind::Text, std::string(artist), std::string(album), albumTitle, line};
    // A divider line becomes a heading whose Title is its trimmed words. A bare rule such as
    // "-----" gives empty words and is dropped.
    if (IsSeparatorLine(line)) {
      item.Kind = ItemKind::Heading;
      item.Title = DividerWords(line);
      if (!item.Title.empty()) plan.Items.push_back(std::move(item));
      continue;
    }
    AppendText(archive, std::move(item), used, plan);
  }
  // A heading that no text follows heads nothing.
  while (!plan.Items.empty() && plan.Items.back().Kind == ItemKind::Heading) plan.Items.pop_back();
}

}  // namespace

// Headings are not counted; each bool adds 0 or 1.
std::size_t BookPlan::TextCount() const {
  std::size_t count = 0;
  for (const BookItem& item : Items) count += item.Kind == ItemKind::Text;
  return count;
}

std::string EntryOf(const BookItem& item) { return TrackEntryName(item.Artist, item.AlbumFolder, item.Title); }

std::optional<Lines> ReadItemLines(const TPAKFile& archive, const BookItem& item, std::string_view key) {
  // An item never resolved keeps Entry -1 and gives nullopt, as does an index at or past
  // EntryCount.
  if (item.Entry < 0 || item.Entry >= archive.EntryCount()) return std::nullopt;
  return DropByProductLine(DecodeScrambledBytes(archive.ReadEntry(item.Entry), key));
}

std::string DividerWords(std::string_view line) {
  size_t begin = 0;
  size_t end = line.size();
  while (begin < end && IsBlankOrDash(line[begin])) ++begin;
  while (end > begin && IsBlankOrDash(line[end - 1])) --end;
  return std::string(line.substr(begin, end - begin));
}

// Headings are skipped. A text whose entry cannot be read is not reported, so only a text that
// reads but fails IsDecodedText is returned, and the scan stops there.
std::optional<BookItem> FirstUndecodedText(const TPAKFile& archive, const BookPlan& plan, std::string_view key) {
  for (const BookItem& item : plan.Items) {
    if (item.Kind != ItemKind::Text) continue;
    const std::optional<Lines> lines = ReadItemLines(archive, item, key);
    if (lines && !IsDecodedText(*lines)) return item;
  }
  return std::nullopt;
}

BookPlan ComposeAlbumBook(const TPAKFile& archive, const SortedTextList& hidden, std::string_view artist,
                          std::string_view albumFolder) {
  BookPlan plan;
  plan.Kind = BookKind::Album;
  // The title page comes from the album's info entry, not from the folder names passed in.
  const InfoAlbumTP info = ReadAlbumInfo(archive, artist, albumFolder);
  plan.Heading = info.Album;
  plan.Subheading = info.Artist;
  std::set<int> used;
  // For a hidden artist the title page is kept and the item list stays empty.
  if (!HiddenArtistSet(hidden).Hides(artist)) AppendAlbum(archive, artist, albumFolder, used, plan);
  return plan;
}

BookPlan ComposeArtistBook(const TPAKFile& archive, const SortedTextList& hidden, std::string_view artist) {
  BookPlan plan;
  plan.Kind = BookKind::Artist;
  plan.Heading = std::string(artist);
  // The artist's name stays as the heading even when the book is empty.
  if (HiddenArtistSet(hidden).Hides(artist)) return plan;
  // One set spans every album, so no entry index appears twice in the whole book.
  std::set<int> used;
  for (const std::string& album : OrderAlbumNames(ReadAlbumKeys(archive, artist)))
    AppendAlbum(archive, artist, album, used, plan);
  return plan;
}

BookPlan ComposeSearchBook(const TPAKFile& archive, const SortedTextList& hidden, const std::vector<tlist>& rows,
                           std::string_view query) {
  BookPlan plan;
  plan.Kind = BookKind::Search;
  plan.Heading = std::string(kSearchHeading);
  plan.Subheading = std::string(query);
  // The hidden set is built once here rather than for every row.
  const HiddenArtistSet hiddenArtists(hidden);
  // Caches album titles by (artist, album folder), so ten rows from one album read its info entry
  // once.
  std::map<std::pair<std::string, std::string>, std::string> albumTitles;
  std::set<int> used;
  for (const tlist& row : rows) {
    if (hiddenArtists.Hides(row.Artist)) continue;
    BookItem item{ItemKind::Text, row.Artist, row.Album, {}, row.Title};
    // try_emplace inserts an empty title; `added` is true only for the pair's first row, which
    // then fills it.
    auto [title, added] = albumTitles.try_emplace({row.Artist, row.Album});
    if (added) title->second = AlbumTitleOf(archive, row.Artist, row.Album);
    item.AlbumTitle = title->second;
    AppendText(archive, std::move(item), used, plan);
  }
  return plan;
}

BookPlan ComposeSingleText(const TPAKFile& archive, std::string_view artist, std::string_view albumFolder,
                           std::string_view track) {
  BookPlan plan;
  plan.Kind = BookKind::Text;
  BookItem item{ItemKind::Text, std::string(artist), std::string(albumFolder),
                AlbumTitleOf(archive, artist, albumFolder), std::string(track)};
  // Title-page fields are copied before the item is moved; if the text is missing the plan keeps
  // them with no items.
  plan.Heading = item.Title;
  plan.Subheading = item.Artist;
  std::set<int> used;
  AppendText(archive, std::move(item), used, plan);
  return plan;
}

}  // namespace zelvo::songbook
