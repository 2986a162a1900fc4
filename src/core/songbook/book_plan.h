#pragma once
// The composition of a songbook: which texts it holds and in which order, with the divider
// lines of the track lists as section headings and the data of its title page. Texts are
// windows-1251; nothing here draws.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/app_state.h"
#include "core/text/lines.h"

namespace zelvo::songbook {

enum class ItemKind { Heading, Text };

// One step of the book: a section heading (a divider line of a track list) or a text.
struct BookItem {
  ItemKind Kind = ItemKind::Text;
  std::string Artist;       // artist folder
  std::string AlbumFolder;  // album folder
  std::string AlbumTitle;   // line 1 of the album's info entry, or the folder
  std::string Title;        // the track-list item; the heading's words for a heading
  int Entry = -1;           // a text's entry: its index in the archive
};

enum class BookKind { Text, Album, Artist, Search };

struct BookPlan {
  BookKind Kind = BookKind::Text;
  std::string Heading;     // title page: the artist, the album or "Результаты поиска"
  std::string Subheading;  // the album's artist, the search query; may be empty
  std::vector<BookItem> Items;

  std::size_t TextCount() const;
};

// The archive entry name of a text item. Names are found without regard to case, so the
// text itself is read by its index, BookItem::Entry (see ReadItemLines).
std::string EntryOf(const BookItem& item);

// The lines of a text item's entry, by-product line dropped; nullopt when it is gone.
std::optional<Lines> ReadItemLines(const TPAKFile& archive, const BookItem& item, std::string_view key);

// The words of a divider line ("-- Диск 1 --" gives "Диск 1"); empty for a bare rule.
std::string DividerWords(std::string_view line);

// The first text of the book that does not decode with `key` into text (IsDecodedText):
// the key is not the library's. nullopt when every text does.
std::optional<BookItem> FirstUndecodedText(const TPAKFile& archive, const BookPlan& plan, std::string_view key);

// The album's texts in the order of its track list, its divider lines as headings. Texts
// whose entries are missing are left out; a hidden artist gives an empty book. Every stored
// text stands in a book at most once, under the album folder it is stored in, also where
// names differ only in letter case (which the name lookup takes for one).
BookPlan ComposeAlbumBook(const TPAKFile& archive, const SortedTextList& hidden, std::string_view artist,
                          std::string_view albumFolder);

// Every album of the artist in the order the album box shows them, each as ComposeAlbumBook.
BookPlan ComposeArtistBook(const TPAKFile& archive, const SortedTextList& hidden, std::string_view artist);

// The rows of a search, in their order, without hidden artists and missing texts.
BookPlan ComposeSearchBook(const TPAKFile& archive, const SortedTextList& hidden, const std::vector<tlist>& rows,
                           std::string_view query);

// One text alone: the text in view.
BookPlan ComposeSingleText(const TPAKFile& archive, std::string_view artist, std::string_view albumFolder,
                           std::string_view track);

}  // namespace zelvo::songbook
