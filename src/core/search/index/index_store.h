#pragma once
// The phrase index files in the user's cache folder: found by the library's identity,
// memory-mapped, and written atomically. The folder must be the user's own real folder
// (not a link, not writable by others) and each file a regular file of the user's, opened
// without following a link; anything else means no index, never a read or a write
// through another user's file.
#include <filesystem>
#include <memory>
#include <string>

#include "core/search/index/index_builder.h"
#include "core/search/index/phrase_index.h"

namespace zelvo::search {

// What a search needs to use an index: that it was built for this library, key and walk.
struct IndexExpectation {
  index_format::LibraryIdentity library;
  std::string_view key;
  std::uint32_t textCount = 0;
};

// The index of the library in `folder`; nullptr, with the reason in `why` (English, for
// the log), when there is none that may be used.
std::unique_ptr<PhraseIndex> OpenPhraseIndex(const std::filesystem::path& folder, const IndexExpectation& expected,
                                             std::string& why);

// True when the index holds `expected`'s library, key and walk.
bool IndexMatches(const PhraseIndex& index, const IndexExpectation& expected);

// Builds the index of `job` into its file in `folder`, replacing the files of earlier
// states of the same library. The file written; an empty path when the build was stopped.
// Throws FileWriteError when the folder or the file cannot be written.
std::filesystem::path WritePhraseIndex(const std::filesystem::path& folder, const IndexBuildJob& job);

// Empty when `folder` may hold the user's index files, else why not.
std::string CacheFolderProblem(const std::filesystem::path& folder);

}  // namespace zelvo::search
