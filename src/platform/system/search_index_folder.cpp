#include "platform/system/search_index_folder.h"

#include "platform/system/folders.h"

namespace zelvo {

std::filesystem::path SearchIndexFolder() {
  const std::filesystem::path cache(UserCacheFolder());
  std::error_code ignored;  // a cache folder that cannot be made shows in the check below
  std::filesystem::create_directories(cache, ignored);
  const std::filesystem::path folder = cache / "zelvo";
  EnsurePrivateFolder(folder);
  return folder;
}

}  // namespace zelvo
