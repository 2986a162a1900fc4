#pragma once
// The news file of the program's web site ("news.txt") and the three pages of the news
// window: loading, news (or no news) and error. Pages are lists of windows-1251 lines.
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

// The items of a news file, every line after the first one being an item (empty lines
// too); nothing when the first line is not exactly "NEWS". A zero byte ends the file.
std::optional<std::vector<NewsItem>> ReadNewsFile(std::string_view text);

// The news page: the items with their headlines as links in `linkColour`, or the no-news
// page when there are no items to show (`items` empty).
Lines BuildNewsPage(const std::optional<std::vector<NewsItem>>& items, TColor linkColour);

// The page shown while the file downloads, with a link to the web site.
Lines BuildNewsLoadingPage(std::string_view webSite);

// The page shown when the download failed.
Lines BuildNewsErrorPage();

}  // namespace zelvo
