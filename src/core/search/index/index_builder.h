#pragma once
// Builds the phrase index of a library's texts (index_format.h) in segments of consecutive
// texts, one segment per thread at a time, so that memory stays bounded whatever the size
// of the library: only the segments being built are held, each written out once done.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/library/archive/archive_mapping.h"
#include "core/search/index/index_format.h"
#include "core/search/search_library.h"

namespace zelvo::search {

inline constexpr std::uint32_t kSegmentTexts = 16384;

struct IndexBuildJob {
  const SearchLibrary* library = nullptr;  // with its text slots resolved
  const ArchiveMapping* texts = nullptr;   // a map of the archive the library was built from
  std::string_view key;                    // the texts are decoded with it
  index_format::LibraryIdentity identity;
  unsigned threads = 0;  // 0: one per core
  std::uint32_t segmentTexts = kSegmentTexts;
  // Asked between segments with the texts indexed so far; false stops the build.
  std::function<bool(std::size_t done, std::size_t total)> progress;
};

// Writes the whole index file through `fd` (a new, empty file). False when stopped by the
// progress call or because the archive is about to change; throws FileWriteError when a
// write fails.
bool BuildPhraseIndex(const IndexBuildJob& job, int fd);

index_format::Digest KeyDigest(std::string_view key);

}  // namespace zelvo::search
