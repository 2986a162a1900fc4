#include "core/songbook/book_plan.h"

#include <map>
#include <utility>

#include "core/library/catalogue/album_view.h"
#include "core/library/catalogue/artist_catalogue.h"
#include "core/library/catalogue/library_layout.h"

namespace zelvo::songbook {
namespace {

// "Результаты поиска" in windows-1251.
constexpr std::string_view kSearchHeading =
    "\xD0\xE5\xE7\xF3\xEB\xFC\xF2\xE0\xF2\xFB \xEF\xEE\xE8\xF1\xEA\xE0";

bool IsBlankOrDash(char c) { return c == ' ' || c == '\t' || c == '-'; }

std::string AlbumTitleOf(const TPAKFile& archive, std::string_view artist, std::string_view album) {
  return ReadAlbumInfo(archive, artist, album).Album;
}

// Adds the album's texts and headings to the book.
void AppendAlbum(const TPAKFile& archive, std::string_view artist, std::string_view album, BookPlan& plan) {
  const std::optional<AlbumTracks> tracks = ReadAlbumTracks(archive, artist, album);
  if (!tracks) return;
  const std::string albumTitle = AlbumTitleOf(archive, artist, album);
  for (const std::string& line : tracks->Items) {
    BookItem item{ItemKind::Text, std::string(artist), std::string(album), albumTitle, line};
    if (IsSeparatorLine(line)) {
      item.Kind = ItemKind::Heading;
      item.Title = DividerWords(line);
      if (!item.Title.empty()) plan.Items.push_back(std::move(item));
      continue;
    }
    if (archive.HasEntry(EntryOf(item))) plan.Items.push_back(std::move(item));
  }
  // A heading that no text follows heads nothing.
  while (!plan.Items.empty() && plan.Items.back().Kind == ItemKind::Heading) plan.Items.pop_back();
}

}  // namespace

std::size_t BookPlan::TextCount() const {
  std::size_t count = 0;
  for (const BookItem& item : Items) count += item.Kind == ItemKind::Text;
  return count;
}

std::string EntryOf(const BookItem& item) { return TrackEntryName(item.Artist, item.AlbumFolder, item.Title); }

std::string DividerWords(std::string_view line) {
  size_t begin = 0;
  size_t end = line.size();
  while (begin < end && IsBlankOrDash(line[begin])) ++begin;
  while (end > begin && IsBlankOrDash(line[end - 1])) --end;
  return std::string(line.substr(begin, end - begin));
}

BookPlan ComposeAlbumBook(const TPAKFile& archive, const SortedTextList& hidden, std::string_view artist,
                          std::string_view albumFolder) {
  BookPlan plan;
  plan.Kind = BookKind::Album;
  const InfoAlbumTP info = ReadAlbumInfo(archive, artist, albumFolder);
  plan.Heading = info.Album;
  plan.Subheading = info.Artist;
  if (!HiddenArtistSet(hidden).Hides(artist)) AppendAlbum(archive, artist, albumFolder, plan);
  return plan;
}

BookPlan ComposeArtistBook(const TPAKFile& archive, const SortedTextList& hidden, std::string_view artist) {
  BookPlan plan;
  plan.Kind = BookKind::Artist;
  plan.Heading = std::string(artist);
  if (HiddenArtistSet(hidden).Hides(artist)) return plan;
  for (const std::string& album : OrderAlbumNames(ReadAlbumKeys(archive, artist)))
    AppendAlbum(archive, artist, album, plan);
  return plan;
}

BookPlan ComposeSearchBook(const TPAKFile& archive, const SortedTextList& hidden, const std::vector<tlist>& rows,
                           std::string_view query) {
  BookPlan plan;
  plan.Kind = BookKind::Search;
  plan.Heading = std::string(kSearchHeading);
  plan.Subheading = std::string(query);
  const HiddenArtistSet hiddenArtists(hidden);
  std::map<std::pair<std::string, std::string>, std::string> albumTitles;
  for (const tlist& row : rows) {
    if (hiddenArtists.Hides(row.Artist)) continue;
    BookItem item{ItemKind::Text, row.Artist, row.Album, {}, row.Title};
    if (!archive.HasEntry(EntryOf(item))) continue;
    auto [title, added] = albumTitles.try_emplace({row.Artist, row.Album});
    if (added) title->second = AlbumTitleOf(archive, row.Artist, row.Album);
    item.AlbumTitle = title->second;
    plan.Items.push_back(std::move(item));
  }
  return plan;
}

BookPlan ComposeSingleText(const TPAKFile& archive, std::string_view artist, std::string_view albumFolder,
                           std::string_view track) {
  BookPlan plan;
  plan.Kind = BookKind::Text;
  BookItem item{ItemKind::Text, std::string(artist), std::string(albumFolder),
                AlbumTitleOf(archive, artist, albumFolder), std::string(track)};
  plan.Heading = item.Title;
  plan.Subheading = item.Artist;
  if (archive.HasEntry(EntryOf(item))) plan.Items.push_back(std::move(item));
  return plan;
}

}  // namespace zelvo::songbook
