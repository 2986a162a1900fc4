// Feeds arbitrary bytes to the settings-file reader, as a user's hand-edited or damaged file
// would. Whatever it reads must survive a save: writing the tree and reading it back gives
// the same text again, and no damage is found in what the program wrote itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry/registry_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zelvo::ParsedRegistry parsed = zelvo::ParseRegistryText(text);
  const std::string saved = zelvo::FormatRegistryText(parsed.Tree);
  const zelvo::ParsedRegistry reread = zelvo::ParseRegistryText(saved);
  if (reread.Damaged || zelvo::FormatRegistryText(reread.Tree) != saved) std::abort();
  return 0;
}
