// Feeds arbitrary bytes to the readers of the web site's files, as a broken or hostile server
// would send them: as a version file (with and without applied updates, by hand and
// automatically) and as a news file. What they make of it must keep its own rules.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/online/news_page.h"
#include "core/online/version_file.h"

namespace {

void CheckVersionFile(std::string_view text) {
  const zelvo::VersionFileSections file = zelvo::ReadVersionFile(text);
  for (const bool manual : {false, true}) {
    for (const std::vector<std::string>& applied : {std::vector<std::string>{}, std::vector<std::string>{file.Update}}) {
      const zelvo::VersionCheckOutcome outcome = zelvo::DecideAnnouncements(file, applied, manual);
      if (outcome.Announcements.size() > 2) std::abort();
      if (file.Version.empty() && (!outcome.Announcements.empty() || outcome.NothingNew)) std::abort();
      if (outcome.NothingNew && (!manual || !outcome.Announcements.empty())) std::abort();
      for (const zelvo::NewItemTP& item : outcome.Announcements) {
        if (item.IsUpdate && (item.NewName.empty() || !applied.empty())) std::abort();
      }
    }
  }
}

void CheckNewsFile(std::string_view text) {
  const auto news = zelvo::ReadNewsFile(text);
  const zelvo::Lines page = zelvo::BuildNewsPage(news, 0x123456);
  if (news && news->Items.size() > zelvo::kMaxNewsItemsShown) std::abort();
  if (news && news->LeftOut > 0 && news->Items.size() != zelvo::kMaxNewsItemsShown) std::abort();
  const std::size_t itemLines = news ? 9 * news->Items.size() + (news->LeftOut > 0 ? 1 : 0) : 1;
  if (page.size() != 24 + 1 + itemLines + 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckVersionFile(text);
  CheckNewsFile(text);
  return 0;
}
