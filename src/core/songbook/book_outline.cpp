#include "core/songbook/book_outline.h"

#include <stdexcept>

#include "core/songbook/printed_title.h"

namespace zelvo::songbook {
namespace {

void CheckPages(const BookPlan& plan, const std::vector<int>& itemPages) {
  if (itemPages.size() != plan.Items.size()) throw std::invalid_argument("one page per item of the book is needed");
}

// The last child of `nodes` when its title is `title`, else a new one on `page`.
OutlineNode& GroupNode(std::vector<OutlineNode>& nodes, const std::string& title, int page) {
  if (nodes.empty() || nodes.back().Title != title) nodes.push_back({title, page, {}});
  return nodes.back();
}

}  // namespace

std::string SourceOf(const BookPlan& plan, const BookItem& item) {
  // "Исполнитель — Альбом": a search mixes artists; the dash is windows-1251's em dash.
  return plan.Kind == BookKind::Search ? item.Artist + " \x97 " + item.AlbumTitle : item.AlbumTitle;
}

std::vector<ContentsLine> BuildContents(const BookPlan& plan, const std::vector<int>& itemPages) {
  CheckPages(plan, itemPages);
  std::vector<ContentsLine> lines;
  lines.reserve(plan.Items.size());
  for (size_t i = 0; i < plan.Items.size(); ++i) {
    const BookItem& item = plan.Items[i];
    if (item.Kind == ItemKind::Heading) lines.push_back({true, item.Title, {}, itemPages[i]});
    else lines.push_back({false, PrintedTitle(item.Title), SourceOf(plan, item), itemPages[i]});
  }
  return lines;
}

std::vector<OutlineNode> BuildOutline(const BookPlan& plan, const std::vector<int>& itemPages) {
  CheckPages(plan, itemPages);
  std::vector<OutlineNode> artists;
  std::string lastAlbumFolder;
  for (size_t i = 0; i < plan.Items.size(); ++i) {
    const BookItem& item = plan.Items[i];
    if (item.Kind != ItemKind::Text) continue;
    const size_t artistsBefore = artists.size();
    OutlineNode& artist = GroupNode(artists, item.Artist, itemPages[i]);
    // Two albums may share a title: the folder tells them apart.
    if (artists.size() != artistsBefore || item.AlbumFolder != lastAlbumFolder) artist.Children.push_back({item.AlbumTitle, itemPages[i], {}});
    lastAlbumFolder = item.AlbumFolder;
    artist.Children.back().Children.push_back({PrintedTitle(item.Title), itemPages[i], {}});
  }
  return artists;
}

}  // namespace zelvo::songbook
