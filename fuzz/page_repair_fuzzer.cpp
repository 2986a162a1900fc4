// Feeds arbitrary bytes to the repair that every page of the library goes through before
// the text view shows it. Pages inside a library are written by whoever made it; the repair
// must take any bytes, and what it writes must itself be a page it can take again.
#include <cstdint>
#include <string_view>

#include "ui/pages/view/page_repair.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const zelvo::ui::RepairedPage repaired = zelvo::ui::RepairPage(page);
  zelvo::ui::RepairPage(repaired.html);
  return 0;
}
