#pragma once
// The news file of the program's web site ("news.txt") and the three pages of the news
// window: loading, news (or no news) and error. Pages are lists of windows-1251 lines.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/colour_text.h"
#include "core/text/lines.h"

namespace zelvo {

// One line of the news file after the first: the parts between "[link]" and "[/link]",
// "[news]" and "[/news]", "[date]" and "[/date]", in any order; a missing part is empty.
struct NewsItem {
  std::string Link;
  std::string Headline;  // may carry markup; it goes into the page as it stands
  std::string Date;
};

// The news page shows at most this many items: a file of a million empty lines must not
// become a million items.
inline constexpr std::size_t kMaxNewsItemsShown = 100;

struct NewsFile {
  std::vector<NewsItem> Items;  // the items shown, in file order
  std::size_t LeftOut = 0;      // the items after them, not shown
};

// The items of a news file, every line after the first one being an item (empty lines
// too); nothing when the first line is not exactly "NEWS". A zero byte ends the file.
std::optional<NewsFile> ReadNewsFile(std::string_view text);

// The news page: the items with their headlines as links in `linkColour` and a note of the
// items left out, or the no-news page when the file is not a news file (`file` empty).
Lines BuildNewsPage(const std::optional<NewsFile>& file, TColor linkColour);

// The page shown while the file downloads, with a link to the web site.
Lines BuildNewsLoadingPage(std::string_view webSite);

// The page shown when the download failed; `reason` (windows-1251, the program's own
// words) is added below the message when there is one.
Lines BuildNewsErrorPage(std::string_view reason = {});

}  // namespace zelvo
